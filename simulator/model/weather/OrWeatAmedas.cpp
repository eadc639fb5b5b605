// Import of AMeDAS hourly station files into a weather set, in the table layout and in
// the layout of the weather service's download site (read through WynStation), and of
// the hourly files of any station or grid cell (the plain hourly CSV and the NASA
// POWER hourly file, read through WynHourly): day totals, three-hour periods, wind
// classes and the filling of isolated gaps, the same for every layout; the dew of the
// hourly layouts from their relative humidity.
#include "OrWeath.h"

#include <array>
#include <cmath>
#include <optional>

#include "OrWeatLine.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynHourly.h"
#include "WynStation.h"
#include "WynText.h"

namespace {

using orweather::DayOffset;
using orweather::TLineItems;

constexpr const char* MsgAveraged = "結束値を平均にて設定しました";
constexpr const char* MsgMissing = "欠測値で設定した値がありました";
constexpr const char* AmedasTitleSuffix = "アメダスファイル";
constexpr const char* HourlyTitleSuffix = "時別値ファイル";
constexpr const char* PowerTitleSuffix = "POWERファイル";
// Item 0 of the line that ends a station file; nothing after it is read.
constexpr const char* EndKey = "9999999999";

// Missing value of a station file, in ten-thousandths.
constexpr std::int64_t Missing4 = 9990000;

// num / den rounded to the nearest whole number, ties to the even one (den > 0).
std::int64_t DivRoundHalfEven(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {  // make the remainder non-negative (floor division)
        r += den;
        q -= 1;
    }
    const std::int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0))) q += 1;
    return q;
}

}  // namespace

TAmedasFormat DetectAmedasFormat(const std::vector<std::string>& lines) {
    if (!lines.empty() && IsStationDownloadLine(lines[0])) return TAmedasFormat::Download;
    if (IsPowerHourlyFile(lines)) return TAmedasFormat::Power;
    if (IsGenericHourlyFile(lines)) return TAmedasFormat::Generic;
    return TAmedasFormat::Table;
}

namespace {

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
    double Date = 0;      // day of the line in the season year, unless DateError
    double FileDate = 0;  // the day as the file gives it, its year kept (0: not known)
    std::string DateError;
    bool DateErrorIsConversion = true;
    std::array<THourValue, QuantityCount> Values;
};

[[noreturn]] void Raise(const std::string& message, bool conversion) {
    if (conversion) throw EConvertError(message);
    throw EWynError(message);
}

// A value of 999 is the missing value of the weather set, whatever the layout said.
void MarkMissing999(THourValue& v) {
    if (v.Kind == THourValue::Number && v.Value == Missing4) v.Kind = THourValue::Missing;
}

// The table layout: a heading line, then one line per hour with the date and the hour
// in columns of their own. Data lines have six items or more and a whole number as the
// hour; titles, headings, comments and footers take no part. Nothing after the end-key
// line is read. What is wrong with a line is kept and raised only where it is used, so
// that lines outside the span cannot stop the import.
std::vector<THour> TableHours(const std::vector<std::string>& lines, const std::string& path,
                              const TWeather& weather, int dateColumn, int hourColumn,
                              const std::array<int, QuantityCount>& columns) {
    std::vector<THour> hours;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::vector<std::string> items = SplitCommaText(lines[n]);
        const bool endLine = !items.empty() && items[0] == EndKey;
        int hour = 0;
        if (items.size() >= 6 && static_cast<std::size_t>(hourColumn) < items.size() &&
            TryStrToInt(items[static_cast<std::size_t>(hourColumn)], hour)) {
            const TLineItems line(path, static_cast<int>(n + 1), std::move(items));
            THour h;
            h.Row = line.LineNo();
            h.Key = line.Items()[0];
            h.Hour = hour;
            try {
                h.Date = line.Date(weather, dateColumn);
            } catch (const EConvertError& e) {
                h.DateError = e.what();
            } catch (const EWynError& e) {
                h.DateError = e.what();
                h.DateErrorIsConversion = false;
            }
            for (std::size_t q = 0; q < QuantityCount; ++q) {
                THourValue& v = h.Values[q];
                try {
                    v.Value = line.Fixed4(columns[q]);
                } catch (const EConvertError& e) {
                    v.Kind = THourValue::Bad;
                    v.Error = e.what();
                } catch (const EWynError& e) {
                    v.Kind = THourValue::Bad;
                    v.Error = e.what();
                    v.ErrorIsConversion = false;
                }
                MarkMissing999(v);
            }
            hours.push_back(std::move(h));
        }
        if (endLine) break;
    }
    return hours;
}

// The download layout: the records of the file, each hour on the day it belongs to
// (midnight is hour 24 of the day before), a missing value as 999.
std::vector<THour> DownloadHours(const TStationFile& file, const TWeather& weather,
                                 const std::array<int, QuantityCount>& items) {
    std::vector<THour> hours;
    hours.reserve(file.Records.size());
    for (const TStationRecord& r : file.Records) {
        THour h;
        h.Row = r.Row;
        h.Hour = r.DayHour();
        h.Key = DateToText(r.Day());
        try {
            h.Date = ReplaceYear(weather.CurrentYear(), r.Day());
        } catch (const EConvertError& e) {
            h.DateError = file.Where(r.Row, 0) + ": " + e.what();
        }
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            const auto item = static_cast<std::size_t>(items[q]);
            const TStationValue& sv = r.Values[item];
            THourValue& v = h.Values[q];
            if (sv.Missing) {
                v.Kind = THourValue::Missing;
            } else if (!TryStrToFixed4(sv.Text, v.Value)) {
                v.Kind = THourValue::Bad;
                v.Error = file.Where(r.Row, file.Items[item].Column) + ": '" + sv.Text +
                          "' は正しい数値ではありません";
            }
            MarkMissing999(v);
        }
        hours.push_back(std::move(h));
    }
    return hours;
}

// The hourly layouts: the records of the year chosen, each hour on the day it belongs
// to (hour 24 closes the day), a missing value as 999; a sunshine column of direct
// normal irradiance becomes one sunshine hour at or above 120 W/m², else none.
std::vector<THour> HourlyHours(const THourlyFile& file, const TWeather& weather,
                               const std::array<int, QuantityCount>& columns, bool sunFromDni,
                               int year) {
    const std::int64_t dniLimit = static_cast<std::int64_t>(SunshineDniThreshold) * 10000;
    std::vector<THour> hours;
    hours.reserve(file.Records.size());
    for (const THourlyRecord& r : file.Records) {
        if (YearOfDate(r.Day) != year) continue;
        THour h;
        h.Row = r.Row;
        h.Hour = r.Hour;
        h.Key = DateToText(r.Day);
        h.FileDate = r.Day;
        try {
            h.Date = ReplaceYear(weather.CurrentYear(), r.Day);
        } catch (const EConvertError& e) {
            h.DateError = file.Where(r.Row, file.TimeColumn) + ": " + e.what();
        }
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            const std::string& cell = file.Cell(r, columns[q]);
            THourValue& v = h.Values[q];
            if (file.IsMissing(cell)) {
                v.Kind = THourValue::Missing;
            } else if (!TryStrToFixed4(cell, v.Value)) {
                v.Kind = THourValue::Bad;
                v.Error =
                    file.Where(r.Row, columns[q]) + ": '" + cell + "' は正しい数値ではありません";
            } else if (q == QSunshine && sunFromDni) {
                v.Value = v.Value >= dniLimit ? 10000 : 0;
                continue;  // a DNI of 999 W/m² is a value, not the missing mark
            }
            MarkMissing999(v);
        }
        hours.push_back(std::move(h));
    }
    return hours;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Checks the columns given for an hourly file; true when the sunshine column holds
// the direct normal irradiance (to be turned into sunshine hours).
bool CheckHourlyColumns(const THourlyFile& file, int dateColumn, int hourColumn,
                        const std::array<int, QuantityCount>& columns,
                        const TAmedasOptions& options) {
    const bool power = file.Layout == THourlyLayout::Power;
    const int expectedHour = power ? file.HourColumn : file.TimeColumn;
    if (dateColumn != file.TimeColumn || hourColumn != expectedHour)
        throw EWynError(
            file.Path + ": " +
            (power ? Format("NASA POWER のファイルでは 年月日 は YEAR の列（%d 列目）、時 は HR "
                            "の列（%d 列目）です",
                            {file.TimeColumn + 1, file.HourColumn + 1})
                   : Format("時別値の CSV では 年月日 と 時 はどちらも時刻の列（%d 列目）です",
                            {file.TimeColumn + 1})));
    const char* names[] = {"降水量", "風速", "気温", "日照時間"};
    const int width = static_cast<int>(file.Headings.size());
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        const int c = columns[q];
        if (c >= width || c == file.TimeColumn || c == file.MonthColumn || c == file.DayColumn ||
            c == file.HourColumn)
            throw EWynError(Format("%s: %s の項目位置 %d 列目は値の列ではありません（%s）",
                                   {file.Path, names[q], c + 1,
                                    c < width ? file.Headings[static_cast<std::size_t>(c)]
                                              : std::string("ファイルの列の外です")}));
    }
    const bool dni = file.IsQuantityColumn(columns[QSunshine], THourlyQuantity::Dni);
    if (power && !dni)
        throw EWynError(Format(
            "%s: NASA POWER のファイルでは日照時間を直達日射量 %s から求めます。%d 列目（%s）は"
            "直達日射量ではありません",
            {file.Path, PowerDniParameter, columns[QSunshine] + 1,
             file.Headings[static_cast<std::size_t>(columns[QSunshine])]}));
    if (options.DewFromHumidity && options.HumidityColumn < 0)
        throw EWynError(Format(
            "湿度から結露を求めるには相対湿度の列が必要です（%s の見出し relative_humidity, rh、"
            "POWER では %s）",
            {file.Path, PowerHumidityParameter}));
    const int rh = options.HumidityColumn;
    if (rh >= width || (rh >= 0 && (rh == file.TimeColumn || rh == file.MonthColumn ||
                                    rh == file.DayColumn || rh == file.HourColumn)))
        throw EWynError(Format("%s: 湿度の項目位置 %d 列目は値の列ではありません",
                               {file.Path, options.HumidityColumn + 1}));
    return dni;
}

// The year whose hours an hourly file gives: the year of the span. A file of several
// years needs a span inside one of them.
int HourlyYear(const THourlyFile& file, std::string_view firstDateText,
               std::string_view lastDateText) {
    const int first = YearOfDate(StrToDate(firstDateText));
    const int last = YearOfDate(StrToDate(lastDateText));
    const std::vector<int> years = file.Years();
    if (years.size() > 1 && first != last) {
        std::string list;
        for (int y : years) list += (list.empty() ? "" : ", ") + std::to_string(y);
        throw EWynError(
            Format("%s には %s 年の値があります。期間の開始日と終了日を同じ年にして、"
                   "読む年を選んでください",
                   {file.Path, list}));
    }
    return first;
}

// a + b, or the clear message naming the line when the sum leaves the 64-bit range.
std::int64_t CheckedAdd(std::int64_t a, std::int64_t b, const std::string& path, int row) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw EConvertError(Format("%s の %d 行目: 値が大きすぎます", {path, row}));
    return r;
}

}  // namespace

void TWeather::ImportAmedas(const std::string& path, std::string_view firstDateText,
                            std::string_view lastDateText, int dateColumn, int hourColumn,
                            int precipitationColumn, int windColumn, int temperatureColumn,
                            int sunshineColumn, std::string& message, TAmedasFormat format) {
    TAmedasOptions options;
    options.Format = format;
    ImportAmedas(path, firstDateText, lastDateText, dateColumn, hourColumn, precipitationColumn,
                 windColumn, temperatureColumn, sunshineColumn, message, options);
}

void TWeather::ImportAmedas(const std::string& path, std::string_view firstDateText,
                            std::string_view lastDateText, int dateColumn, int hourColumn,
                            int precipitationColumn, int windColumn, int temperatureColumn,
                            int sunshineColumn, std::string& message, TAmedasOptions& options) {
    message.clear();
    options.Notes.clear();
    TAmedasFormat format = options.Format;
    CheckFileExists(path);
    const std::pair<const char*, int> columns[] = {
        {"年月日", dateColumn}, {"時", hourColumn},          {"降水量", precipitationColumn},
        {"風速", windColumn},   {"気温", temperatureColumn}, {"日照時間", sunshineColumn}};
    for (const auto& [name, column] : columns)
        if (column < 0) throw EWynError(Format("%s の項目位置が指定されていません", {name}));
    const std::array<int, QuantityCount> valueColumns = {precipitationColumn, windColumn,
                                                         temperatureColumn, sunshineColumn};

    const std::vector<std::string> lines = ReadWeatherTextLines(path);
    if (format == TAmedasFormat::Auto) format = DetectAmedasFormat(lines);
    const bool hourlyLayout = format == TAmedasFormat::Generic || format == TAmedasFormat::Power;
    if (!hourlyLayout && (options.UtcOffset || options.DewFromHumidity))
        throw EWynError(
            "UTC との時差と湿度からの結露は、時別値の CSV と NASA POWER "
            "のファイルにだけ指定できます");

    // The download layout is read whole before anything changes; its columns must be
    // the date-and-hour column and value columns of the file.
    std::optional<TStationFile> station;
    std::array<int, QuantityCount> valueItems{};
    if (format == TAmedasFormat::Download) {
        station = TStationFile::Parse(lines, path, false);
        if (dateColumn != 0 || hourColumn != 0)
            throw EWynError(
                "ダウンロード形式のファイルでは 年月日 と 時 はどちらも 1 列目（年月日時）です");
        const char* names[] = {"降水量", "風速", "気温", "日照時間"};
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            valueItems[q] = station->ItemOfColumn(valueColumns[q]);
            if (valueItems[q] < 0)
                throw EWynError(
                    Format("%s の項目位置 %d 列目は値の列ではありません（%s）",
                           {names[q], valueColumns[q] + 1,
                            valueColumns[q] < station->ColumnCount
                                ? station->ColumnHeadings[static_cast<std::size_t>(valueColumns[q])]
                                : std::string("ファイルの列の外です")}));
        }
    }

    // The hourly layouts are read whole before anything changes as well.
    std::optional<THourlyFile> hourly;
    bool sunFromDni = false;
    int year = 0;
    if (hourlyLayout) {
        hourly = THourlyFile::Parse(
            lines, path,
            format == TAmedasFormat::Power ? THourlyLayout::Power : THourlyLayout::Generic,
            options.UtcOffset);
        sunFromDni = CheckHourlyColumns(*hourly, dateColumn, hourColumn, valueColumns, options);
        year = HourlyYear(*hourly, firstDateText, lastDateText);
    }

    FileName = path;
    Title = ExtractFileTitle(path);
    if (station) {
        const std::string& name =
            station->Items[static_cast<std::size_t>(valueItems[QTemperature])].Station;
        if (!name.empty()) Title += "(" + name + ")";
    }
    if (hourly && !hourly->Latitude.empty())
        Title += "(緯度" + hourly->Latitude + " 経度" + hourly->Longitude + ")";
    Title += format == TAmedasFormat::Power     ? PowerTitleSuffix
             : format == TAmedasFormat::Generic ? HourlyTitleSuffix
                                                : AmedasTitleSuffix;
    StartDate = ParseDate(firstDateText);
    EndDate = ParseDate(lastDateText);
    GenerateDays();

    const std::vector<THour> hours =
        hourly    ? HourlyHours(*hourly, *this, valueColumns, sunFromDni, year)
        : station ? DownloadHours(*station, *this, valueItems)
                  : TableHours(lines, path, *this, dateColumn, hourColumn, valueColumns);

    std::int64_t dayPrecip = 0, daySun = 0;
    std::int64_t rain3 = 0, temp3 = 0, wind3 = 0;
    int count3 = 0;  // values summed since the last three-hour close
    int dayIndex = -1;
    int missingCount = 0;
    bool anyInSpan = false;  // a file with no hour in the span would give a set of empty days
    std::string previousKey;

    auto closeDay = [&]() {
        if (dayIndex >= 0) {
            TWeatherDay& d = Days[static_cast<std::size_t>(dayIndex)];
            d.Precipitation = dayPrecip >= Missing4 ? 999.0L : Fixed4ToFloat(dayPrecip);
            d.Sunshine = daySun >= Missing4 ? 999.0L : Fixed4ToFloat(daySun);
        }
        dayPrecip = 0;
        daySun = 0;
    };

    for (std::size_t k = 0; k < hours.size(); ++k) {
        const THour& line = hours[k];
        const THour* previous = k > 0 ? &hours[k - 1] : nullptr;
        const THour* next = k + 1 < hours.size() ? &hours[k + 1] : nullptr;
        auto add = [&](std::int64_t a, std::int64_t b) { return CheckedAdd(a, b, path, line.Row); };

        // Value of a quantity: a missing value between two values that are not missing
        // becomes their mean.
        auto value = [&](TQuantity q) -> std::int64_t {
            const THourValue& v = line.Values[q];
            if (v.Kind == THourValue::Bad) Raise(v.Error, v.ErrorIsConversion);
            std::int64_t x = v.Kind == THourValue::Missing ? Missing4 : v.Value;
            if (x == Missing4 && previous && next &&
                previous->Values[q].Kind == THourValue::Number &&
                next->Values[q].Kind == THourValue::Number) {
                x = DivRoundHalfEven(add(previous->Values[q].Value, next->Values[q].Value), 2);
                message = MsgAveraged;
            }
            if (x == Missing4) ++missingCount;
            return x;
        };

        const int hour = line.Hour;
        if (hour < 0 || hour > 24)
            throw EWynError(Format("%s の %d 行目: 時刻 %d は 0 から 24 の範囲にありません",
                                   {path, line.Row, hour}));

        if (k > 0 && line.Key != previousKey) closeDay();
        previousKey = line.Key;

        if (!line.DateError.empty()) Raise(line.DateError, line.DateErrorIsConversion);
        const double date = line.Date;
        const auto offset = DayOffset(date, StartDate);
        const bool inSpan = offset && *offset >= 0 && *offset < DayCount();
        // Hour 0 of the day after the span holds the 24 o'clock values of the last day.
        const bool closesLastDay =
            !inSpan && offset && *offset == DayCount() && DayCount() > 0 && hour == 0;
        if (!inSpan && !closesLastDay) {
            dayIndex = -1;
            continue;
        }
        const int base = static_cast<int>(*offset);
        dayIndex = inSpan ? base : -1;
        anyInSpan = anyInSpan || inSpan;

        const std::int64_t wind = value(QWind);
        wind3 = add(wind3, (wind + 5000) / 10000);
        if (inSpan) dayPrecip = add(dayPrecip, value(QPrecipitation));
        rain3 = add(rain3, value(QPrecipitation));
        if (inSpan) daySun = add(daySun, value(QSunshine));
        temp3 = add(temp3, value(QTemperature));
        ++count3;

        if (hour % 3 != 0) continue;

        // Temperature: the three hours ending at the period's clock hour.
        const int tempRecord = hour < 12 ? base - 1 : base;
        const int tempPeriod = hour < 12 ? hour / 3 + 4 : hour / 3 - 4;
        if (tempRecord >= 0 && tempRecord < DayCount()) {
            Days[static_cast<std::size_t>(tempRecord)]
                .Temperature[static_cast<std::size_t>(tempPeriod)] =
                temp3 >= Missing4 || count3 == 0 ? 999.0L
                                                 : Fixed4ToFloat(DivRoundHalfEven(temp3, count3));
        }
        // Wind class and rain flag: the three hours following the period's clock hour.
        const int windRecord = hour < 15 ? base - 1 : base;
        const int windPeriod = hour < 15 ? hour / 3 + 3 : hour / 3 - 5;
        if (windRecord >= 0 && windRecord < DayCount()) {
            std::int32_t windClass = 999;
            if (wind3 < 999 && count3 > 0) {
                // Class limits 0.2, 1.5, 3.3, 5.4 and 7.9 m/s on the mean wind3 / count3,
                // compared exactly in tenths.
                const std::int64_t m10 = wind3 * 10;
                const std::int64_t n = count3;
                if (m10 < 0)
                    windClass = 5;
                else if (m10 <= 2 * n)
                    windClass = 0;
                else if (m10 <= 15 * n)
                    windClass = 1;
                else if (m10 <= 33 * n)
                    windClass = 2;
                else if (m10 <= 54 * n)
                    windClass = 3;
                else if (m10 <= 79 * n)
                    windClass = 4;
                else
                    windClass = 5;
            }
            TWeatherDay& d = Days[static_cast<std::size_t>(windRecord)];
            d.Wind[static_cast<std::size_t>(windPeriod)] = windClass;
            d.Rain[static_cast<std::size_t>(windPeriod)] = rain3 > 0 ? 1 : 0;
        }
        wind3 = 0;
        rain3 = 0;
        temp3 = 0;
        count3 = 0;
    }
    closeDay();

    if (!anyInSpan)
        throw EWynError(
            Format("観測所ファイル %s には %s～%s の観測値がないため気象データを作成できません",
                   {path, FormatDateTime("yyyy/mm/dd", StartDate),
                    FormatDateTime("yyyy/mm/dd", EndDate)}));
    if (missingCount > 0) message = MsgMissing;
    if (hourly) {
        options.Notes.push_back(hourly->Description());
        options.Notes.push_back(Format("%d 年の値を読みました", {year}));
        if (sunFromDni)
            options.Notes.push_back(
                Format("日照時間は直達日射量（%s）の時間平均が %d W/m² 以上の時間を 1 "
                       "時間として求めました",
                       {hourly->Headings[static_cast<std::size_t>(sunshineColumn)],
                        static_cast<int>(SunshineDniThreshold)}));
        const std::string wind = Lower(hourly->Headings[static_cast<std::size_t>(windColumn)]);
        if (wind.rfind("ws2m", 0) == 0 || wind.rfind("ws10m", 0) == 0)
            options.Notes.push_back(
                Format("風速は %s（地上 %s "
                       "m）の値のまま使いました（補正していません。観測所の風速計はふつう"
                       "より高い位置にあります）",
                       {hourly->Headings[static_cast<std::size_t>(windColumn)],
                        std::string(wind.rfind("ws2m", 0) == 0 ? "2" : "10")}));
        if (options.DewFromHumidity) DewFromHumidity(*hourly, options, year);
    }
}

void TWeather::DewFromHumidity(const THourlyFile& file, TAmedasOptions& options, int year) {
    // Hours after noon 1..24 of every record: the hour ending at 13:00 of the record's
    // date is its first, the hour ending at 12:00 of the next date its last.
    enum : std::int8_t { Unknown = -1, Dry = 0, Wet = 1, Heavy = 2 };
    std::vector<std::array<std::int8_t, 24>> state(Days.size());
    for (auto& s : state) s.fill(Unknown);
    const int column = options.HumidityColumn;
    int missing = 0;
    for (const THourlyRecord& r : file.Records) {
        if (YearOfDate(r.Day) != year) continue;
        const auto offset = DayOffset(ReplaceYear(CurrentYear(), r.Day), StartDate);
        if (!offset) continue;
        const long long index = r.Hour > 12 ? *offset : *offset - 1;
        if (index < 0 || index >= DayCount()) continue;
        const int slot = r.Hour > 12 ? r.Hour - 13 : r.Hour + 11;
        const std::string& cell = file.Cell(r, column);
        std::int8_t& s = state[static_cast<std::size_t>(index)][static_cast<std::size_t>(slot)];
        if (file.IsMissing(cell)) {
            ++missing;
            continue;
        }
        std::int64_t rh = 0;
        if (!TryStrToFixed4(cell, rh))
            file.Fail(r.Row, column, "'" + cell + "' は正しい数値ではありません");
        s = rh >= HeavyDewHumidityLimit * 10000LL ? Heavy
            : rh >= DewHumidityLimit * 10000LL    ? Wet
                                                  : Dry;
    }
    // A clock hour for the dew times from hours after noon (0..24); midnight is 24,
    // so that no time is 0 (no dew).
    auto clock = [](int afterNoon) -> long double {
        return afterNoon < 12 ? 12 + afterNoon : afterNoon == 12 ? 24 : afterNoon - 12;
    };
    int days = 0;
    for (std::size_t i = 0; i < Days.size(); ++i) {
        TWeatherDay& d = Days[i];
        int slot = 0;
        for (int a = 0; a < 24 && slot < WeatherDewSlotCount;) {
            if (state[i][static_cast<std::size_t>(a)] < Wet) {
                ++a;
                continue;
            }
            const int start = a;
            int heavy = -1;
            for (; a < 24 && state[i][static_cast<std::size_t>(a)] >= Wet; ++a)
                if (heavy < 0 && state[i][static_cast<std::size_t>(a)] == Heavy) heavy = a;
            const auto q = static_cast<std::size_t>(slot++);
            d.DewOnset[q] = clock(start);
            // A heavy dew from noon is written 12.1: the wetness rule reads a heavy
            // time of 12 (0 after noon) as none.
            d.DewHeavy[q] = heavy < 0 ? 0 : heavy == 0 ? 12.1L : clock(heavy);
            d.DewEnd[q] = clock(a);
        }
        if (slot > 0) {
            ComputeWetness(static_cast<int>(i));
            ++days;
        }
    }
    options.Notes.push_back(Format(
        "結露は相対湿度（%s）から求めました: %d %% 以上の時間を結露、%d %% 以上を多量として %d "
        "日に設定しました",
        {file.Headings[static_cast<std::size_t>(column)], DewHumidityLimit, HeavyDewHumidityLimit,
         days}));
    if (missing > 0)
        options.Notes.push_back(Format("湿度の欠測 %d 時間は結露のない時間としました", {missing}));
}
