#pragma once
// The hours of a station file as every import layout gives them to the weather set
// (TWeather::FillFromHours): one line per hour with its date, the year the file gives
// it and its four values. Shared by the imports; not part of the weather set's
// interface.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orweather {

// One value of an hour as the import takes it.
struct THourValue {
    enum TKind : std::uint8_t { Number, Missing, Bad };
    TKind Kind = Number;
    std::int64_t Value = 0;         // ten-thousandths, when a Number
    std::string Error;              // when Bad: the message raised if the value is used
    bool ErrorIsConversion = true;  // EConvertError (a text that is no number) or EWynError
};

// The quantities of an hour, in the order of THour::Values.
enum TQuantity : std::size_t { QPrecipitation, QWind, QTemperature, QSunshine, QuantityCount };

// One hourly line of a station file, whichever its layout.
struct THour {
    int Row = 0;      // line in the file, from 1
    std::string Key;  // the day closes when it changes
    int Hour = 0;
    double Date = 0;  // day of the line in the season year, unless DateError
    int Year = 0;     // the year the file gives the line (0 when its date is unreadable)
    std::string DateError;
    bool DateErrorIsConversion = true;
    std::array<THourValue, QuantityCount> Values;
};

}  // namespace orweather
