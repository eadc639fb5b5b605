// Import of AMeDAS hourly station files into a weather set, in the table layout and in
// the layout of the weather service's download site (read through WynStation): day
// totals, three-hour periods, wind classes and the filling of isolated gaps.
#include "OrWeath.h"

#include <array>
#include <cmath>
#include <optional>
#include <set>

#include "OrWeatHours.h"
#include "OrWeatLine.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynStation.h"
#include "WynText.h"

namespace {

using namespace orweather;

constexpr const char* MsgAveraged = "結束値を平均にて設定しました";
constexpr const char* MsgMissing = "欠測値で設定した値がありました";
constexpr const char* AmedasTitleSuffix = "アメダスファイル";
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
    return !lines.empty() && IsStationDownloadLine(lines[0]) ? TAmedasFormat::Download
                                                             : TAmedasFormat::Table;
}

namespace {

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
            double written = 0;
            if (TryStrToDate(line.Items()[static_cast<std::size_t>(dateColumn)], written))
                h.Year = YearOfDate(written);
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
        h.Year = YearOfDate(r.Day());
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

// The years the file gives its hours, in order, joined for a message ("2010、2011").
std::string YearsText(const std::set<int>& years) {
    std::string text;
    for (const int y : years) text += (text.empty() ? "" : "、") + std::to_string(y);
    return text;
}

// The hours of one year: the year of the span the user chose (the first and the last
// date of the span must name the same year). The weather set keeps the season year; a
// file of several years is never folded onto it. Lines whose date cannot be read are
// kept, to be reported where they are used.
std::vector<THour> HoursOfYear(std::vector<THour> hours, int year) {
    std::vector<THour> kept;
    kept.reserve(hours.size());
    for (THour& h : hours)
        if (h.Year == year || h.Year == 0) kept.push_back(std::move(h));
    return kept;
}

int ChosenYear(const std::vector<THour>& hours, double first, double last, const std::string& path,
               std::set<int>& years) {
    years.clear();
    for (const THour& h : hours)
        if (h.Year > 0) years.insert(h.Year);
    const int year = YearOfDate(first);
    if (year == YearOfDate(last)) return year;
    const std::string span =
        FormatDateTime("yyyy/mm/dd", first) + "～" + FormatDateTime("yyyy/mm/dd", last);
    if (years.size() > 1)
        throw EWynError(
            Format("観測所ファイル %s には %s 年の観測値があります。"
                   "読み込む期間は一つの年の中で指定してください（指定された期間 %s）",
                   {path, YearsText(years), span}));
    throw EWynError(
        Format("読み込む期間 %s は年をまたいでいます。一つの年の中で指定してください"
               "（観測所ファイル %s）",
               {span, path}));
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
    message.clear();
    CheckFileExists(path);
    const std::pair<const char*, int> columns[] = {
        {"年月日", dateColumn}, {"時", hourColumn},          {"降水量", precipitationColumn},
        {"風速", windColumn},   {"気温", temperatureColumn}, {"日照時間", sunshineColumn}};
    for (const auto& [name, column] : columns)
        if (column < 0) throw EWynError(Format("%s の項目位置が指定されていません", {name}));
    const std::array<int, QuantityCount> valueColumns = {precipitationColumn, windColumn,
                                                         temperatureColumn, sunshineColumn};

    const std::vector<std::string> lines = ReadTextLines(path);
    if (format == TAmedasFormat::Auto) format = DetectAmedasFormat(lines);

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

    FileName = path;
    Title = ExtractFileTitle(path);
    if (station) {
        const std::string& name =
            station->Items[static_cast<std::size_t>(valueItems[QTemperature])].Station;
        if (!name.empty()) Title += "(" + name + ")";
    }
    Title += AmedasTitleSuffix;
    StartDate = ParseDate(firstDateText);
    EndDate = ParseDate(lastDateText);
    GenerateDays();

    std::vector<THour> hours =
        station ? DownloadHours(*station, *this, valueItems)
                : TableHours(lines, path, *this, dateColumn, hourColumn, valueColumns);
    FillFromHours(std::move(hours), StrToDate(firstDateText), StrToDate(lastDateText), path,
                  message);
}

// The days of the set (StartDate..EndDate of the season year, generated) from the hours
// of a station file, whatever its layout: only the hours of the year of the span
// `first`..`last` as the user gave it, day totals, three-hour periods, wind classes and
// the filling of isolated gaps.
void TWeather::FillFromHours(std::vector<THour> allHours, double first, double last,
                             const std::string& path, std::string& message) {
    std::set<int> years;
    SourceYear = ChosenYear(allHours, first, last, path, years);
    const std::vector<THour> hours = HoursOfYear(std::move(allHours), SourceYear);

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
            Format("観測所ファイル %s には %s～%s の観測値がないため気象データを作成できません%s",
                   {path, FormatDateTime("yyyy/mm/dd", first), FormatDateTime("yyyy/mm/dd", last),
                    years.empty() || years.count(SourceYear) != 0
                        ? std::string()
                        : "（ファイルの観測値は " + YearsText(years) + " 年のものです）"}));
    if (missingCount > 0) message = MsgMissing;
}
