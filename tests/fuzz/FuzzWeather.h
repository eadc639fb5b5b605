#pragma once
// What the weather targets check of a filled weather set: one record per day from
// StartDate to EndDate, and every day shown in the editor's table and read through the
// day cursor as a run reads it.
#include <cmath>

#include "FuzzSupport.h"
#include "OrWeath.h"
#include "WynFormat.h"

namespace kevfuzz {

// shown(day): whether the day is looked at (table and cursor); all days when not given.
template <typename Shown>
void CheckWeather(TWeather& weather, Shown shown) {
    if (weather.Days.empty()) return;
    const double span = std::trunc(weather.EndDate) - std::trunc(weather.StartDate);
    if (span + 1 != static_cast<double>(weather.Days.size()))
        Fail("days from start to end and records differ in number");
    for (std::size_t i = 0; i < weather.Days.size(); ++i)
        if (weather.Days[i].Date != weather.StartDate + static_cast<double>(i))
            Fail("record of the wrong day");
    for (const TWeatherDay& day : weather.Days) {
        if (!shown(day)) continue;
        for (const std::string& text : WeatherDayTexts(day)) CheckText(text, "table cell");
        weather.SetCurrentDate(day.Date);
        for (int p = 0; p < WeatherPeriodCount; ++p) {
            weather.TemperatureResponse(p);
            weather.WetnessFactor(p);
            weather.WindReductionFactor(p);
            weather.WindRootFactor(p);
        }
        weather.DailyMeanTemperature();
        weather.SunshineSum5();
        weather.SunshineMean3();
        weather.LaggedSunshineMean();
        weather.WetnessCodeSum();
        weather.RainIntensity();
    }
    weather.MeanTemperature(weather.StartDate, weather.EndDate);
}

inline void CheckWeather(TWeather& weather) {
    CheckWeather(weather, [](const TWeatherDay&) { return true; });
}

}  // namespace kevfuzz
