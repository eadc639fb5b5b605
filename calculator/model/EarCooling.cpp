#include "EarCooling.h"

#include <climits>
#include <cmath>
#include <exception>

#include "EarConsts.h"
#include "EarFuncs.h"
#include "WynError.h"
#include "WynFormat.h"

namespace {

// 2^63: the first value a 64-bit sum cannot hold.
constexpr long double Int64Limit = 9223372036854775808.0L;

}  // namespace

void TCoolingSum::AddHour(std::string_view temperature) {
    long double t = StrToFloat(temperature);
    if (t == EarMissingTemperature) return;  // missing hour: neither summed nor counted
    // The sum is held in ten-thousandths of a degree; a value it cannot hold is no
    // temperature, and the calculation stops at it as at a value that is not a number.
    const long double scaled = std::nearbyint(t * 10000);
    std::int64_t sum = 0;
    if (!(scaled > -Int64Limit && scaled < Int64Limit) ||
        __builtin_add_overflow(sum_, static_cast<std::int64_t>(scaled), &sum))
        throw EWynError(Format("気温 '%s' は大きすぎて計算できません", {std::string(temperature)}));
    sum_ = sum;
    ++count_;
}

void TCoolingSum::CloseDay(double day) {
    int mean = 0;
    if (count_ >= 1) {
        const long double m = std::trunc((static_cast<long double>(sum_) / count_ + 5000) / 10000);
        // The mean and the running total are whole numbers of 32 bits.
        const long double x = m < 20 ? x_ + (20 - m) : x_;
        if (!(m >= INT_MIN && m <= INT_MAX && x <= INT_MAX))
            throw EWynError(Format("%s の平均気温 %s ℃ は大きすぎて計算できません",
                                   {FormatDateTime("yyyy/mm/dd", day), FloatToStr(m)}));
        mean = static_cast<int>(m);
        x_ = static_cast<int>(x);
    }
    std::string total = FormatFloat("#.0", static_cast<long double>(sum_) / 10000);
    lines_.push_back(
        Format("%s %5s/%2d %2d.%d", {FormatDateTime("yyyy/mm/dd", day), total, count_, mean, x_}));
    sum_ = 0;
    count_ = 0;
}

TCoolingResult CalcCoefficient(const std::vector<TAMeDASRecord>& records, std::string_view fromDate,
                               int period, std::string_view keisu) {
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
        if (current <= last) sum.CloseDay(current);  // the data ended inside the period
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
