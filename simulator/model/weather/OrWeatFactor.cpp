// The quantities of the current day that the epidemic model reads from the weather:
// mean temperatures and the temperature response, sunshine sums and means, wetness and
// rain intensity, the wind factors, and the wetness codes worked out from the dew
// times and rain flags of a day.
#include "OrWeath.h"

#include <cmath>

#include "OrWeatLine.h"

namespace {

using orweather::DayOffset;

}  // namespace

long double TWeather::DailyMeanTemperature() const {
    long double sum = 0;
    for (int p = 0; p < WeatherPeriodCount; ++p) sum += GetTemperature(p);
    return sum / 8;
}

long double TWeather::MeanTemperature(double from, double to) const {
    const int a = IndexOfDate(from);
    const int b = IndexOfDate(to);
    long double sum = 0;
    for (int i = a; i <= b; ++i) {
        const TWeatherDay day = GetDay(i);
        for (long double t : day.Temperature) sum += t;
    }
    const auto days = DayOffset(to, from);
    // No day in the range (to before from): there is nothing to average.
    if (!days || *days + 1 <= 0) return 0;
    return sum / (static_cast<long double>(*days + 1) * 8);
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
    long double sum = 0;
    for (int k = i - 4; k <= i; ++k) sum += GetDay(k).Sunshine;
    return sum;
}

long double TWeather::SunshineMean3() const {
    const int i = CurrentIndex;
    if (i < 2) return 0;
    long double sum = 0;
    for (int k = i - 2; k <= i; ++k) sum += GetDay(k).Sunshine;
    return sum / 3;
}

long double TWeather::LaggedSunshineMean() const {
    const int i = CurrentIndex;
    if (i < 9) return 0;
    long double sum = 0;
    for (int k = i - 9; k <= i - 3; ++k) sum += GetDay(k).Sunshine;
    return sum / 7;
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
