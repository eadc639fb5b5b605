#pragma once
// The weather of one simulated day as the steps of the engine read it: the day's own
// values and the quantities the weather set derives from them, worked out once before
// the run, so that every step is given the day it computes and nothing moves the
// weather set's cursor during the run.
#include <array>
#include <cstdint>
#include <vector>

#include "OrCoefficients.h"

class TWeather;

struct TDayWeather {
    double Date = 0;
    std::array<long double, PeriodCount> Temperature{};
    std::array<std::uint8_t, PeriodCount>
        Wetness{};  // 0 dry, 1 dew, 2 heavy dew, 3 heavy dew with rain
    std::array<long double, PeriodCount> TemperatureResponse{};
    long double DailyMeanTemperature = 0;
    int WetnessCodeSum = 0;
    long double SunshineSum5 = 0;
    long double SunshineMean3 = 0;
    long double LaggedSunshineMean = 0;
    std::uint8_t Copied = 0;
    // Per period: the fraction of the pools released, the exponent of the dispersal
    // law, and in rain periods (wetness 3) the share of the spores the rain leaves.
    std::array<long double, PeriodCount> ReleaseRatio{};
    std::array<long double, PeriodCount> DispersalFactor{};
    std::array<long double, PeriodCount> WashOff{};
    // The mean temperatures of the temperature index of the infection model: of the
    // days 9 to 5 before (the first days: from the first day), and of the days since.
    long double IndexMeanBefore = 0;
    long double IndexMeanAfter = 0;
};

// The day `date` of a run starting on `runStart`, from the weather set (whose cursor it
// moves). A date the set does not hold reads as 0 throughout, as the set's readers do.
TDayWeather MakeDayWeather(TWeather& weather, double runStart, double date);

// The days of a run, day d at index d.
std::vector<TDayWeather> MakeRunWeather(TWeather& weather, double runStart, int days);
