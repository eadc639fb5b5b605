#include "EarCooling.h"

#include <cmath>
#include <exception>

#include "EarConsts.h"
#include "EarFuncs.h"
#include "WynError.h"
#include "WynFormat.h"

void TCoolingSum::AddHour(std::string_view temperature)
{
    long double t = StrToFloat(temperature);
    if (t == EarMissingTemperature) return;   // missing hour: neither summed nor counted
    sum_ += static_cast<std::int64_t>(std::nearbyint(t * 10000));
    ++count_;
}

void TCoolingSum::CloseDay(double day)
{
    int mean = 0;
    if (count_ >= 1) {
        long double m = (static_cast<long double>(sum_) / count_ + 5000) / 10000;
        mean = static_cast<int>(std::trunc(m));
        if (mean < 20) x_ += 20 - mean;
    }
    std::string total = FormatFloat("#.0", static_cast<long double>(sum_) / 10000);
    lines_.push_back(Format("%s %5s/%2d %2d.%d",
                            {FormatDateTime("yyyy/mm/dd", day), total, count_, mean, x_}));
    sum_ = 0;
    count_ = 0;
}

TCoolingResult CalcCoefficient(const std::vector<TAMeDASRecord>& records,
                               std::string_view fromDate, int period,
                               std::string_view keisu)
{
    TCoolingResult result;
    TCoolingSum sum;
    auto add = [&sum](const TAMeDASRecord& r) {
        if (!r.TempMissing) sum.AddHour(r.Temp);
    };
    try {
        double current = StrToDate(fromDate);
        const double last = current + period - 1;
        for (const TAMeDASRecord& r : records) {
            const double d = StrToDate(r.Date);
            const int hour = StrToIntDef(r.Hour, -1);
            if (d == current) {
                if (hour > 0) add(r);
            } else if (d > current) {
                // The midnight value closes the day before its own date, and only that
                // day: after a gap it belongs to none of the empty days being closed.
                if (hour == 0 && d == current + 1) add(r);
                sum.CloseDay(current);
                current += 1;
                if (current > last) break;
                if (d == current && hour > 0) add(r);
            }
        }
        if (current <= last) sum.CloseDay(current);   // the data ended inside the period
    } catch (const std::exception& e) {
        result.Lines = sum.Lines();
        result.Error = e.what();
        result.X = sum.X();
        return result;
    }
    result.Lines = sum.Lines();
    result.X = sum.X();
    const long double k = StrToFloatDefault(keisu, 0.01L);
    result.Coefficient = k * result.X + 1;
    result.CoefficientText = FloatToStr(result.Coefficient);
    return result;
}
