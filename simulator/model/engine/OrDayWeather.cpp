#include "OrDayWeather.h"

#include <cmath>

#include "OrWeath.h"

TDayWeather MakeDayWeather(TWeather& weather, double runStart, double date) {
    TDayWeather day;
    day.Date = date;
    weather.SetCurrentDate(date);
    for (int p = 0; p < 8; ++p) {
        const std::size_t k = static_cast<std::size_t>(p);
        day.Temperature[k] = weather.GetTemperature(p);
        day.Wetness[k] = weather.GetWetness(p);
        day.TemperatureResponse[k] = weather.TemperatureResponse(p);
        // 21, 24 and 3 o'clock add 0.3 (the night).
        const long double night = (p >= 3 && p <= 5) ? 0.3L : 0.0L;
        long double ratio = weather.WindRootFactor(p) + weather.WetnessFactor(p) + night + 0.001L;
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
    // Rain: the intensity over the wet-and-rainy hours, at least 2 mm in a period.
    long double x = 3 * weather.RainIntensity();
    if (x < 2) x = 2;
    const long double washOff = 1.658L * std::pow(x, -0.73L);
    for (std::size_t k = 0; k < 8; ++k)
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
