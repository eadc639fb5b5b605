#pragma once
// The cooling-degree sum below 20 °C over the period after heading and the
// low-temperature coefficient c = 1 + k * x.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EarAMeDAS.h"

// The sum of one day and the running total x; each closed day gives one panel line.
class TCoolingSum {
public:
    // One hourly value (text of the temperature column). The station files' missing
    // mark 999 is left out; a text that is not a number raises EConvertError.
    void AddHour(std::string_view temperature);
    // Ends the day: mean M = Trunc((S / N + 5000) / 10000) of the day's N values;
    // a day with values and M < 20 adds 20 - M to x; appends the panel line
    // Format("%s %5s/%2d %2d.%d", day "yyyy/mm/dd", S/10000 as "#.0", N, M, x)
    // and starts a new day.
    void CloseDay(double day);

    int X() const { return x_; }
    std::int64_t DaySum() const { return sum_; }  // 1/10000 °C
    int DayCount() const { return count_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    int x_ = 0;
    std::int64_t sum_ = 0;
    int count_ = 0;
    std::vector<std::string> lines_;
};

struct TCoolingResult {
    std::vector<std::string> Lines;  // ListBoxCalc, one line per closed day
    // Empty on success. Otherwise the conversion message; Lines then holds the
    // lines written so far and EditTeion must stay unchanged.
    std::string Error;
    int X = 0;                    // cooling degrees
    long double Coefficient = 1;  // c = k * x + 1
    std::string CoefficientText;  // c in general format, for EditTeion ("1.12")
};

// "計算": fromDate is the text of MaskEditFromYMD, period the spin position,
// keisu the text of EditKeisu (0.01 when not a number).
TCoolingResult CalcCoefficient(const std::vector<TAMeDASRecord>& records, std::string_view fromDate,
                               int period, std::string_view keisu);

// What a coefficient is computed from: the file, the two dates and the period shown,
// and the factor k. "係数を取りこむ" hands a coefficient over only while the window
// still shows the basis it was computed from.
struct TCoefficientBasis {
    std::string FileName;
    std::string HeadingDate;
    std::string FromDate;
    int Period = 0;
    std::string Keisu;
    bool operator==(const TCoefficientBasis&) const = default;
};
