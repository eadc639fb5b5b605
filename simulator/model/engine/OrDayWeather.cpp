#include "OrDayWeather.h"

#include <cmath>

#include "OrWeath.h"

TDayWeather MakeDayWeather(TWeather& weather, double runStart, double date) {
    TDayWeather day;
    day.Date = date;
    weather.SetCurrentDate(date);
    for (int p = 0; p < PeriodCount; ++p) {
        const std::size_t k = static_cast<std::size_t>(p);
        day.Temperature[k] = weather.GetTemperature(p);
        day.Wetness[k] = weather.GetWetness(p);
        day.TemperatureResponse[k] = weather.TemperatureResponse(p);
        // 21, 24 and 3 o'clock add the night's share.
        const long double night =
            (p >= SporeRelease::FirstNightPeriod && p <= SporeRelease::LastNightPeriod)
                ? SporeRelease::NightShare
                : 0.0L;
        long double ratio =
            weather.WindRootFactor(p) + weather.WetnessFactor(p) + night + SporeRelease::Floor;
        if (ratio > 1) ratio = 1;
        day.ReleaseRatio[k] = ratio;
        day.DispersalFactor[k] = weather.WindReductionFactor(p);
    }
    day.DailyMeanTemperature = weather.DailyMeanTemperature();
    day.WetnessCodeSum = weather.WetnessCodeSum();
    day.SunshineSum5 = weather.SunshineSum5();
    day.SunshineMean3 = weather.SunshineMean3();
    day.LaggedSunshineMean = weather.LaggedSunshineMean();
    day.Copied = weather.GetCopied();
    // Rain: the intensity over the wet-and-rainy hours, at least MinRain in a period.
    long double x = RainWash::PeriodHours * weather.RainIntensity();
    if (x < RainWash::MinRain) x = RainWash::MinRain;
    const long double washOff = RainWash::Scale * std::pow(x, RainWash::Exponent);
    for (std::size_t k = 0; k < PeriodCount; ++k)
        if (day.Wetness[k] == 3) day.WashOff[k] = washOff;

    // The temperature index reads the days 9 to 5 before and the five since; in the
    // first ten days the first five days, in the first five the days so far.
    const double n = std::trunc(date) - std::trunc(runStart);
    double from;
    double to;
    if (n >= 10) {
        from = date - 9;
        to = date - 5;
    } else if (n >= 5) {
        from = runStart;
        to = runStart + 4;
    } else {
        from = runStart;
        to = date;
    }
    day.IndexMeanBefore = weather.MeanTemperature(from, to);
    if (n >= 5) day.IndexMeanAfter = weather.MeanTemperature(to + 1, date);
    return day;
}

std::vector<TDayWeather> MakeRunWeather(TWeather& weather, double runStart, int days) {
    std::vector<TDayWeather> run;
    run.reserve(static_cast<std::size_t>(days > 0 ? days : 0));
    for (int d = 0; d < days; ++d) run.push_back(MakeDayWeather(weather, runStart, runStart + d));
    return run;
}
