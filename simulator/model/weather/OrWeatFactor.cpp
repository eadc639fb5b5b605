// The quantities of the current day that the epidemic model reads from the weather:
// mean temperatures and the temperature response, sunshine sums and means, wetness and
// rain intensity, the wind factors, and the wetness codes worked out from the dew
// times and rain flags of a day.
#include "OrWeath.h"

#include <cmath>
#include <cstdint>

#include "OrWeatLine.h"
#include "WynFormat.h"

namespace {

using orweather::DayOffset;

// A sum of weather values as their decimal sum: each value in exact ten-thousandths, as
// the imports keep them, added as whole numbers. The model compares such sums and means
// with thresholds (five days of sunshine with 30 hours, a mean of 6 hours, 22 degrees):
// a sum that is the threshold in decimal then reaches it, whatever binary neighbours the
// values are. A value too large for the units (none a field has) makes it a plain sum.
class TDecimalSum {
public:
    void Add(long double value) {
        plain_ += value;
        if (exact_ && std::fabs(value) < 1e9L)
            units_ += static_cast<std::int64_t>(std::llroundl(value * 10000));
        else
            exact_ = false;
    }
    long double Value() const { return exact_ ? Fixed4ToFloat(units_) : plain_; }

private:
    std::int64_t units_ = 0;
    long double plain_ = 0;
    bool exact_ = true;
};

}  // namespace

long double TWeather::DailyMeanTemperature() const {
    TDecimalSum sum;
    for (int p = 0; p < WeatherPeriodCount; ++p) sum.Add(GetTemperature(p));
    return sum.Value() / 8;
}

long double TWeather::MeanTemperature(double from, double to) const {
    const int a = IndexOfDate(from);
    const int b = IndexOfDate(to);
    TDecimalSum sum;
    for (int i = a; i <= b; ++i) {
        const TWeatherDay day = GetDay(i);
        for (long double t : day.Temperature) sum.Add(t);
    }
    const auto days = DayOffset(to, from);
    // No day in the range (to before from): there is nothing to average.
    if (!days || *days + 1 <= 0) return 0;
    return sum.Value() / (static_cast<long double>(*days + 1) * 8);
}

long double TWeather::TemperatureResponse(int period) const {
    if (period >= WeatherPeriodCount) return 0;
    const long double t = GetTemperature(period);
    if (t > 33) return 0.1L;
    long double r = 0;
    if (t > 28)
        r = 34.25L - 2.0625L * t + 0.03125L * t * t;
    else
        r = 0.0625L * t - 0.75L;
    return r < 0 ? 0 : r;
}

long double TWeather::SunshineSum5() const {
    const int i = CurrentIndex;
    if (i < 3) return 0;
    TDecimalSum sum;
    for (int k = i - 4; k <= i; ++k) sum.Add(GetDay(k).Sunshine);
    return sum.Value();
}

long double TWeather::SunshineMean3() const {
    const int i = CurrentIndex;
    if (i < 2) return 0;
    TDecimalSum sum;
    for (int k = i - 2; k <= i; ++k) sum.Add(GetDay(k).Sunshine);
    return sum.Value() / 3;
}

long double TWeather::LaggedSunshineMean() const {
    const int i = CurrentIndex;
    if (i < 9) return 0;
    TDecimalSum sum;
    for (int k = i - 9; k <= i - 3; ++k) sum.Add(GetDay(k).Sunshine);
    return sum.Value() / 7;
}

int TWeather::WetnessCodeSum() const {
    int sum = 0;
    for (int p = 0; p < WeatherPeriodCount; ++p) sum += GetWetness(p);
    return sum;
}

long double TWeather::WetnessFactor(int period) const {
    const int code = GetWetness(period);
    if (code == 3) return 0.7L;
    if (GetRain(period) != 0) return 0.5L;
    if (code == 1) return 0.3L;
    if (code == 2) return 0.5L;
    return 0;
}

long double TWeather::RainIntensity() const {
    const long double precipitation = GetPrecipitation();
    if (precipitation <= 0) return 0;
    int hours = 0;
    for (int p = 0; p < WeatherPeriodCount; ++p)
        if (GetWetness(p) == 3) hours += 3;
    return hours > 0 ? precipitation / hours : precipitation;
}

long double TWeather::WindReductionFactor(int period) const {
    const long double w = GetWind(period);
    return 1 - w * w * 0.01L;
}

long double TWeather::WindRootFactor(int period) const {
    const std::int32_t w = GetWind(period);
    // A negative class (only by hand) has no root; it counts as calm.
    const long double root = w > 0 ? std::sqrt(static_cast<long double>(w)) : 0;
    return w < 3 ? root * 0.01L + 0.001L : root * 0.1L + 0.6L;
}

void TWeather::ComputeWetness(int index) {
    if (index < 0 || index >= DayCount()) return;
    TWeatherDay& day = Days[static_cast<std::size_t>(index)];
    std::uint8_t rainRemembered = 0;
    long double heavyRemembered = 0;
    for (std::size_t s = 0; s < 3; ++s) {
        const long double onsetClock = day.DewOnset[s];
        const long double heavyClock = day.DewHeavy[s];
        const long double endClock = day.DewEnd[s];
        if (onsetClock <= 0 && endClock <= 0) break;
        // Hours after 12:00.
        const long double on = onsetClock < 12 ? onsetClock + 12 : onsetClock - 12;
        long double heavy = 0;
        if (heavyClock < 0.1L)
            heavy = heavyClock;
        else if (heavyClock < 12)
            heavy = heavyClock + 12;
        else
            heavy = heavyClock - 12;
        long double off = 0;
        if (endClock < 0.1L)
            off = endClock;
        else if (endClock <= 12)
            off = endClock + 12;
        else
            off = endClock - 12;
        for (std::size_t p = 0; p < WeatherPeriodCount; ++p) {
            const long double h = 3.0L * static_cast<long double>(p);
            if (on <= h && h <= off) day.Wetness[p] = 1;
            if (heavy >= 0.1L && heavy <= h && h <= off) day.Wetness[p] = 2;
            if (heavy >= 0.1L && heavy <= h && h <= off && day.Rain[p] != 0) day.Wetness[p] = 3;
        }
        rainRemembered = day.Rain[0];
        heavyRemembered = heavy;
    }
    if (rainRemembered != 0 && heavyRemembered > 0 && heavyRemembered < 0.2L) day.Wetness[0] = 3;
}
