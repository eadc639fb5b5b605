#include "OrWeath.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <type_traits>

#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynStation.h"
#include "WynText.h"

namespace {

constexpr const char* MsgStartAfterEnd = "生成範囲の開始日が終了日より後になっています";
constexpr const char* MsgNotSameYear = "生成範囲の開始日と終了日が同一年でありません";
constexpr const char* MsgNotWeatherFile = "指定されたファイルは保存気象ファイルではありません";
constexpr const char* MsgNotMorvicanFile = "指定されたファイルはMORVICAN気象ファイルではありません";
constexpr const char* MsgAveraged = "結束値を平均にて設定しました";
constexpr const char* MsgMissing = "欠測値で設定した値がありました";
constexpr const char* MsgMergeTargetBeforeStart = "入れ替え開始日が気象の開始日より前になっています";
constexpr const char* MsgMergeSourceBeforeStart = "コピー元のコピー開始日が開始日より前になっています";
constexpr const char* MsgMergeSourceAfterEnd = "コピー元のコピー終了日が終了日より後になっています";
constexpr const char* MsgMergePastYearEnd =
    "合成すると気象データが 12月31日 を越えます。この年のうちに収まる範囲を指定してください";
constexpr const char* AmedasTitleSuffix = "アメダスファイル";
constexpr const char* MorvicanTitleSuffix = " MORVICANファイル";
// Item 0 of the line that ends a station file; nothing after it is read.
constexpr const char* EndKey = "9999999999";

// Missing value of a station file, in ten-thousandths.
constexpr std::int64_t Missing4 = 9990000;

// Whole-day offset between two dates; nullopt when either is not a usable date.
std::optional<long long> DayOffset(double date, double base)
{
    const double diff = std::trunc(date) - std::trunc(base);
    if (!std::isfinite(diff) || std::fabs(diff) > 1e9) return std::nullopt;
    return static_cast<long long>(diff);
}

// num / den rounded to the nearest whole number, ties to the even one (den > 0).
std::int64_t DivRoundHalfEven(std::int64_t num, std::int64_t den)
{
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

// Items of one line of a file, with the file and line number in every message.
class TLineItems {
public:
    TLineItems(const std::string& path, int lineNo, std::vector<std::string> items)
        : path_(path), lineNo_(lineNo), items_(std::move(items))
    {
    }

    int Count() const { return static_cast<int>(items_.size()); }
    int LineNo() const { return lineNo_; }
    const std::vector<std::string>& Items() const { return items_; }

    // Raises the clear message when the line has fewer than `count` items.
    void Require(int count) const
    {
        if (Count() < count)
            throw EWynError(Format("%s の %d 行目は項目が足りません（%d 個必要ですが %d 個です）",
                                   {path_, lineNo_, count, Count()}));
    }

    const std::string& Text(int index) const
    {
        if (index < 0) Fail("項目位置が正しくありません");
        Require(index + 1);
        return items_[static_cast<std::size_t>(index)];
    }

    long double Float(int index) const
    {
        const std::string& text = Text(index);
        long double v = 0;
        if (!TryStrToFloat(text, v)) Fail("'" + text + "' は正しい数値ではありません");
        return v;
    }

    int Int(int index) const
    {
        const std::string& text = Text(index);
        int v = 0;
        if (!TryStrToInt(text, v)) Fail("'" + text + "' は正しい整数値ではありません");
        return v;
    }

    std::int64_t Fixed4(int index) const
    {
        const std::string& text = Text(index);
        std::int64_t v = 0;
        if (!TryStrToFixed4(text, v)) Fail("'" + text + "' は正しい数値ではありません");
        return v;
    }

    double Date(const TWeather& weather, int index) const
    {
        const std::string& text = Text(index);
        try {
            return weather.ParseDate(text);
        } catch (const EConvertError& e) {
            Fail(e.what());
        }
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EConvertError(Format("%s の %d 行目: %s", {path_, lineNo_, what}));
    }

private:
    const std::string& path_;
    int lineNo_;
    std::vector<std::string> items_;
};

bool ValidPeriod(int period) { return period >= 0 && period < WeatherPeriodCount; }
bool ValidSlot(int slot) { return slot >= 0 && slot < WeatherDewSlotCount; }

}  // namespace

// ---------------------------------------------------------------------------------
// Construction, span and records

TWeather::TWeather(int currentYear) : currentYear_(currentYear) {}

TWeather::TWeather(const TDMOrManage& manage) : currentYear_(manage.CurrentYear) {}

void TWeather::GenerateDays()
{
    Days.clear();
    if (StartDate > EndDate) throw EWynError(MsgStartAfterEnd);
    if (YearOfDate(StartDate) != YearOfDate(EndDate)) throw EWynError(MsgNotSameYear);
    const auto span = DayOffset(EndDate, StartDate);
    if (!span) throw EWynError(MsgStartAfterEnd);
    Days.reserve(static_cast<std::size_t>(*span + 1));
    for (long long i = 0; i <= *span; ++i) {
        TWeatherDay day;
        day.Date = StartDate + static_cast<double>(i);
        Days.push_back(day);
    }
}

int TWeather::IndexOfDate(double date) const
{
    const auto offset = DayOffset(date, StartDate);
    if (!offset || *offset < 0 || *offset >= DayCount()) return -1;
    return static_cast<int>(*offset);
}

int TWeather::AddDay(const TWeatherDay& day)
{
    Days.push_back(day);
    return DayCount() - 1;
}

void TWeather::GetDay(int index, TWeatherDay& day) const
{
    if (index >= 0 && index < DayCount())
        day = Days[static_cast<std::size_t>(index)];
    else
        day = TWeatherDay{};
}

TWeatherDay TWeather::GetDay(int index) const
{
    TWeatherDay day;
    GetDay(index, day);
    return day;
}

void TWeather::SetDay(int index, const TWeatherDay& day)
{
    if (index >= 0 && index < DayCount()) Days[static_cast<std::size_t>(index)] = day;
}

void TWeather::ClearDay(TWeatherDay& day) { day = TWeatherDay{}; }

double TWeather::ParseDate(std::string_view text) const
{
    const double date = std::trunc(StrToDate(text));
    try {
        return ReplaceYear(currentYear_, date);
    } catch (const EConvertError& e) {
        throw EConvertError("'" + std::string(text) + "': " + e.what());
    }
}

// ---------------------------------------------------------------------------------
// Day cursor, readers and writers

void TWeather::SetCurrentDate(double date)
{
    // Setting the current date again changes nothing (and writes nothing, so that the
    // hills of a run may read the day from several threads).
    const std::int32_t index = IndexOfDate(date);
    if (date == CurrentDate && CurrentIndex == index) return;
    CurrentDate = date;
    CurrentIndex = index;
}

const TWeatherDay* TWeather::current() const
{
    if (CurrentIndex < 0 || CurrentIndex >= DayCount()) return nullptr;
    return &Days[static_cast<std::size_t>(CurrentIndex)];
}

TWeatherDay* TWeather::current()
{
    if (CurrentIndex < 0 || CurrentIndex >= DayCount()) return nullptr;
    return &Days[static_cast<std::size_t>(CurrentIndex)];
}

double TWeather::GetDate() const
{
    const TWeatherDay* d = current();
    return d ? d->Date : 0;
}

long double TWeather::GetPrecipitation() const
{
    const TWeatherDay* d = current();
    return d ? d->Precipitation : 0;
}

long double TWeather::GetSunshine() const
{
    const TWeatherDay* d = current();
    return d ? d->Sunshine : 0;
}

long double TWeather::GetTemperature(int period) const
{
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Temperature[static_cast<std::size_t>(period)] : 0;
}

std::int32_t TWeather::GetWind(int period) const
{
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Wind[static_cast<std::size_t>(period)] : 0;
}

std::uint8_t TWeather::GetRain(int period) const
{
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Rain[static_cast<std::size_t>(period)] : 0;
}

std::uint8_t TWeather::GetWetness(int period) const
{
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Wetness[static_cast<std::size_t>(period)] : 0;
}

long double TWeather::GetDewOnset(int slot) const
{
    const TWeatherDay* d = current();
    return d && ValidSlot(slot) ? d->DewOnset[static_cast<std::size_t>(slot)] : 0;
}

long double TWeather::GetDewHeavy(int slot) const
{
    const TWeatherDay* d = current();
    return d && ValidSlot(slot) ? d->DewHeavy[static_cast<std::size_t>(slot)] : 0;
}

long double TWeather::GetDewEnd(int slot) const
{
    const TWeatherDay* d = current();
    return d && ValidSlot(slot) ? d->DewEnd[static_cast<std::size_t>(slot)] : 0;
}

std::uint8_t TWeather::GetCopied() const
{
    const TWeatherDay* d = current();
    return d ? d->Copied : 0;
}

void TWeather::SetPrecipitation(long double value)
{
    if (TWeatherDay* d = current()) d->Precipitation = value;
}

void TWeather::SetSunshine(long double value)
{
    if (TWeatherDay* d = current()) d->Sunshine = value;
}

void TWeather::SetTemperature(int period, long double value)
{
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Temperature[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetWind(int period, std::int32_t value)
{
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Wind[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetRain(int period, std::uint8_t value)
{
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Rain[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetWetness(int period, std::uint8_t value)
{
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Wetness[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetDewOnset(int slot, long double value)
{
    TWeatherDay* d = current();
    if (d && ValidSlot(slot)) d->DewOnset[static_cast<std::size_t>(slot)] = value;
}

void TWeather::SetDewHeavy(int slot, long double value)
{
    TWeatherDay* d = current();
    if (d && ValidSlot(slot)) d->DewHeavy[static_cast<std::size_t>(slot)] = value;
}

void TWeather::SetDewEnd(int slot, long double value)
{
    TWeatherDay* d = current();
    if (d && ValidSlot(slot)) d->DewEnd[static_cast<std::size_t>(slot)] = value;
}

// ---------------------------------------------------------------------------------
// Derived quantities

long double TWeather::DailyMeanTemperature() const
{
    long double sum = 0;
    for (int p = 0; p < WeatherPeriodCount; ++p) sum += GetTemperature(p);
    return sum / 8;
}

long double TWeather::MeanTemperature(double from, double to) const
{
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

long double TWeather::TemperatureResponse(int period) const
{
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

long double TWeather::SunshineSum5() const
{
    const int i = CurrentIndex;
    if (i < 3) return 0;
    long double sum = 0;
    for (int k = i - 4; k <= i; ++k) sum += GetDay(k).Sunshine;
    return sum;
}

long double TWeather::SunshineMean3() const
{
    const int i = CurrentIndex;
    if (i < 2) return 0;
    long double sum = 0;
    for (int k = i - 2; k <= i; ++k) sum += GetDay(k).Sunshine;
    return sum / 3;
}

long double TWeather::LaggedSunshineMean() const
{
    const int i = CurrentIndex;
    if (i < 9) return 0;
    long double sum = 0;
    for (int k = i - 9; k <= i - 3; ++k) sum += GetDay(k).Sunshine;
    return sum / 7;
}

int TWeather::WetnessCodeSum() const
{
    int sum = 0;
    for (int p = 0; p < WeatherPeriodCount; ++p) sum += GetWetness(p);
    return sum;
}

long double TWeather::WetnessFactor(int period) const
{
    const int code = GetWetness(period);
    if (code == 3) return 0.7L;
    if (GetRain(period) != 0) return 0.5L;
    if (code == 1) return 0.3L;
    if (code == 2) return 0.5L;
    return 0;
}

long double TWeather::RainIntensity() const
{
    const long double precipitation = GetPrecipitation();
    if (precipitation <= 0) return 0;
    int hours = 0;
    for (int p = 0; p < WeatherPeriodCount; ++p)
        if (GetWetness(p) == 3) hours += 3;
    return hours > 0 ? precipitation / hours : precipitation;
}

long double TWeather::WindReductionFactor(int period) const
{
    const long double w = GetWind(period);
    return 1 - w * w * 0.01L;
}

long double TWeather::WindRootFactor(int period) const
{
    const std::int32_t w = GetWind(period);
    // A negative class (only by hand) has no root; it counts as calm.
    const long double root = w > 0 ? std::sqrt(static_cast<long double>(w)) : 0;
    return w < 3 ? root * 0.01L + 0.001L : root * 0.1L + 0.6L;
}

void TWeather::ComputeWetness(int index)
{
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

// ---------------------------------------------------------------------------------
// Own weather file

void TWeather::SaveToFile(const std::string& path) const
{
    std::vector<std::string> lines;
    lines.reserve(Days.size() + 1);
    lines.emplace_back(WeatherFileHeader);
    for (const TWeatherDay& d : Days) {
        std::string line;
        auto add = [&line](const std::string& item) {
            line += item;
            line += ',';
        };
        add(DateToText(d.Date));
        add(FormatFloat("#0.0", d.Precipitation));
        add(FormatFloat("#0.0", d.Sunshine));
        add(IntToStr(d.Copied));
        for (std::size_t p = 0; p < WeatherPeriodCount; ++p) {
            add(FormatFloat("#0.0", d.Temperature[p]));
            add(IntToStr(d.Wind[p]));
            add(IntToStr(d.Rain[p]));
            add(IntToStr(d.Wetness[p]));
        }
        for (std::size_t s = 0; s < WeatherDewSlotCount; ++s) {
            add(FormatFloat("#0.0", d.DewOnset[s]));
            add(FormatFloat("#0.0", d.DewHeavy[s]));
            add(FormatFloat("#0.0", d.DewEnd[s]));
        }
        line += "\":\"";
        lines.push_back(std::move(line));
    }
    WriteTextLines(path, lines);
}

void TWeather::SaveAsTitle(const TDMOrManage& manage, std::string_view title)
{
    CheckTitle(title);
    const std::string path = manage.WeatherFileName(title);
    SaveToFile(path);
    Title = std::string(title);
}

void TWeather::LoadFromFile(const std::string& path)
{
    CheckFileExists(path);
    FileName = path;
    Title = ExtractFileTitle(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.empty()) return;
    if (lines[0] != WeatherFileHeader || lines.size() < 2 || SplitCommaText(lines[1]).size() < 42)
        throw EWynError(MsgNotWeatherFile);

    const TLineItems first(path, 2, SplitCommaText(lines[1]));
    const TLineItems last(path, static_cast<int>(lines.size()), SplitCommaText(lines.back()));
    StartDate = first.Date(*this, 0);
    EndDate = last.Date(*this, 0);
    GenerateDays();

    for (std::size_t n = 1; n < lines.size(); ++n) {
        const TLineItems line(path, static_cast<int>(n + 1), SplitCommaText(lines[n]));
        const double date = line.Date(*this, 0);
        const int index = IndexOfDate(date);
        if (index < 0) continue;
        line.Require(51);
        TWeatherDay day = GetDay(index);
        day.Date = date;
        day.Precipitation = line.Float(1);
        day.Sunshine = line.Float(2);
        day.Copied = static_cast<std::uint8_t>(line.Int(3));
        for (int p = 0; p < WeatherPeriodCount; ++p) {
            const auto q = static_cast<std::size_t>(p);
            day.Temperature[q] = line.Float(4 + 4 * p);
            day.Wind[q] = line.Int(5 + 4 * p);
            day.Rain[q] = static_cast<std::uint8_t>(line.Int(6 + 4 * p));
            day.Wetness[q] = 0;
        }
        for (int s = 0; s < WeatherDewSlotCount; ++s) {
            const auto q = static_cast<std::size_t>(s);
            day.DewOnset[q] = line.Float(36 + 3 * s);
            day.DewHeavy[q] = line.Float(37 + 3 * s);
            day.DewEnd[q] = line.Float(38 + 3 * s);
        }
        SetDay(index, day);
        ComputeWetness(index);
    }
}

// ---------------------------------------------------------------------------------
// AMeDAS station file

TAmedasFormat DetectAmedasFormat(const std::vector<std::string>& lines)
{
    return !lines.empty() && IsStationDownloadLine(lines[0]) ? TAmedasFormat::Download : TAmedasFormat::Table;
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
    int Row = 0;                    // line in the file, from 1
    std::string Key;                // the day closes when it changes
    int Hour = 0;
    double Date = 0;                // day of the line in the season year, unless DateError
    std::string DateError;
    bool DateErrorIsConversion = true;
    std::array<THourValue, QuantityCount> Values;
};

[[noreturn]] void Raise(const std::string& message, bool conversion)
{
    if (conversion) throw EConvertError(message);
    throw EWynError(message);
}

// A value of 999 is the missing value of the weather set, whatever the layout said.
void MarkMissing999(THourValue& v)
{
    if (v.Kind == THourValue::Number && v.Value == Missing4) v.Kind = THourValue::Missing;
}

// The table layout: a heading line, then one line per hour with the date and the hour
// in columns of their own. Data lines have six items or more and a whole number as the
// hour; titles, headings, comments and footers take no part. Nothing after the end-key
// line is read. What is wrong with a line is kept and raised only where it is used, so
// that lines outside the span cannot stop the import.
std::vector<THour> TableHours(const std::vector<std::string>& lines, const std::string& path,
                              const TWeather& weather, int dateColumn, int hourColumn,
                              const std::array<int, QuantityCount>& columns)
{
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
                                 const std::array<int, QuantityCount>& items)
{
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
                v.Error = file.Where(r.Row, file.Items[item].Column) + ": '" + sv.Text + "' は正しい数値ではありません";
            }
            MarkMissing999(v);
        }
        hours.push_back(std::move(h));
    }
    return hours;
}

// a + b, or the clear message naming the line when the sum leaves the 64-bit range.
std::int64_t CheckedAdd(std::int64_t a, std::int64_t b, const std::string& path, int row)
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw EConvertError(Format("%s の %d 行目: 値が大きすぎます", {path, row}));
    return r;
}

}  // namespace

void TWeather::ImportAmedas(const std::string& path, std::string_view firstDateText,
                            std::string_view lastDateText, int dateColumn, int hourColumn,
                            int precipitationColumn, int windColumn, int temperatureColumn,
                            int sunshineColumn, std::string& message, TAmedasFormat format)
{
    message.clear();
    CheckFileExists(path);
    const std::pair<const char*, int> columns[] = {
        {"年月日", dateColumn},       {"時", hourColumn},         {"降水量", precipitationColumn},
        {"風速", windColumn},         {"気温", temperatureColumn}, {"日照時間", sunshineColumn}};
    for (const auto& [name, column] : columns)
        if (column < 0) throw EWynError(Format("%s の項目位置が指定されていません", {name}));
    const std::array<int, QuantityCount> valueColumns = {precipitationColumn, windColumn, temperatureColumn,
                                                         sunshineColumn};

    const std::vector<std::string> lines = ReadTextLines(path);
    if (format == TAmedasFormat::Auto) format = DetectAmedasFormat(lines);

    // The download layout is read whole before anything changes; its columns must be
    // the date-and-hour column and value columns of the file.
    std::optional<TStationFile> station;
    std::array<int, QuantityCount> valueItems{};
    if (format == TAmedasFormat::Download) {
        station = TStationFile::Parse(lines, path, false);
        if (dateColumn != 0 || hourColumn != 0)
            throw EWynError("ダウンロード形式のファイルでは 年月日 と 時 はどちらも 1 列目（年月日時）です");
        const char* names[] = {"降水量", "風速", "気温", "日照時間"};
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            valueItems[q] = station->ItemOfColumn(valueColumns[q]);
            if (valueItems[q] < 0)
                throw EWynError(Format("%s の項目位置 %d 列目は値の列ではありません（%s）",
                                       {names[q], valueColumns[q] + 1,
                                        valueColumns[q] < station->ColumnCount
                                            ? station->ColumnHeadings[static_cast<std::size_t>(valueColumns[q])]
                                            : std::string("ファイルの列の外です")}));
        }
    }

    FileName = path;
    Title = ExtractFileTitle(path);
    if (station) {
        const std::string& name = station->Items[static_cast<std::size_t>(valueItems[QTemperature])].Station;
        if (!name.empty()) Title += "(" + name + ")";
    }
    Title += AmedasTitleSuffix;
    StartDate = ParseDate(firstDateText);
    EndDate = ParseDate(lastDateText);
    GenerateDays();

    const std::vector<THour> hours = station ? DownloadHours(*station, *this, valueItems)
                                             : TableHours(lines, path, *this, dateColumn, hourColumn, valueColumns);

    std::int64_t dayPrecip = 0, daySun = 0;
    std::int64_t rain3 = 0, temp3 = 0, wind3 = 0;
    int count3 = 0;  // values summed since the last three-hour close
    int dayIndex = -1;
    int missingCount = 0;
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
            if (x == Missing4 && previous && next && previous->Values[q].Kind == THourValue::Number &&
                next->Values[q].Kind == THourValue::Number) {
                x = DivRoundHalfEven(add(previous->Values[q].Value, next->Values[q].Value), 2);
                message = MsgAveraged;
            }
            if (x == Missing4) ++missingCount;
            return x;
        };

        const int hour = line.Hour;
        if (hour < 0 || hour > 24)
            throw EWynError(Format("%s の %d 行目: 時刻 %d は 0 から 24 の範囲にありません", {path, line.Row, hour}));

        if (k > 0 && line.Key != previousKey) closeDay();
        previousKey = line.Key;

        if (!line.DateError.empty()) Raise(line.DateError, line.DateErrorIsConversion);
        const double date = line.Date;
        const auto offset = DayOffset(date, StartDate);
        const bool inSpan = offset && *offset >= 0 && *offset < DayCount();
        // Hour 0 of the day after the span holds the 24 o'clock values of the last day.
        const bool closesLastDay = !inSpan && offset && *offset == DayCount() && DayCount() > 0 && hour == 0;
        if (!inSpan && !closesLastDay) {
            dayIndex = -1;
            continue;
        }
        const int base = static_cast<int>(*offset);
        dayIndex = inSpan ? base : -1;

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
            Days[static_cast<std::size_t>(tempRecord)].Temperature[static_cast<std::size_t>(tempPeriod)] =
                temp3 >= Missing4 || count3 == 0 ? 999.0L : Fixed4ToFloat(DivRoundHalfEven(temp3, count3));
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

    if (missingCount > 0) message = MsgMissing;
}

// ---------------------------------------------------------------------------------
// MORVICAN saved weather file

void TWeather::ImportMorvican(const std::string& path)
{
    CheckFileExists(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.empty()) return;
    FileName = path;
    Title = ExtractFileTitle(path) + MorvicanTitleSuffix;

    const TLineItems first(path, 1, SplitCommaText(lines[0]));
    if (first.Count() < 36) throw EWynError(MsgNotMorvicanFile);
    const TLineItems last(path, static_cast<int>(lines.size()), SplitCommaText(lines.back()));
    StartDate = first.Date(*this, 0);
    EndDate = last.Date(*this, 0);
    GenerateDays();

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const TLineItems line(path, static_cast<int>(n + 1), SplitCommaText(lines[n]));
        const double date = line.Date(*this, 0);
        const int index = IndexOfDate(date);
        if (index < 0) continue;
        line.Require(36);
        TWeatherDay day;
        day.Date = date;
        day.Precipitation = line.Float(1) / 10;
        day.Sunshine = line.Float(2) / 10;
        for (int p = 0; p < WeatherPeriodCount; ++p) {
            const auto q = static_cast<std::size_t>(p);
            day.Temperature[q] = line.Float(3 + p) / 10;
            day.Wind[q] = line.Int(11 + p);
            day.Rain[q] = static_cast<std::uint8_t>(line.Int(19 + p));
        }
        for (int k = 0; k < 3; ++k) {
            const auto q = static_cast<std::size_t>(k);
            day.DewOnset[q] = line.Float(27 + 3 * k) / 10;
            day.DewHeavy[q] = line.Float(28 + 3 * k) / 10;
            day.DewEnd[q] = line.Float(29 + 3 * k) / 10;
        }
        SetDay(index, day);
        ComputeWetness(index);
    }
}

// ---------------------------------------------------------------------------------
// Dew file

void TWeather::ImportDew(const std::string& path, int dateColumn, int onsetColumn, int heavyColumn,
                         int endColumn, bool clear)
{
    CheckFileExists(path);
    const std::pair<const char*, int> columns[] = {
        {"年月日", dateColumn}, {"結露", onsetColumn}, {"多量", heavyColumn}, {"消失", endColumn}};
    // The five slots of an item stand three columns apart from its column on.
    constexpr int slotSpan = 3 * (WeatherDewSlotCount - 1);
    for (const auto& [name, column] : columns) {
        if (column < 0) throw EWynError(Format("%s の項目位置が指定されていません", {name}));
        if (column > std::numeric_limits<int>::max() - slotSpan - 1)
            throw EWynError(Format("%s の項目位置 %d は大きすぎます", {name, static_cast<long long>(column) + 1}));
    }
    const std::vector<std::string> lines = ReadTextLines(path);
    FileName = path;

    if (clear) {
        for (TWeatherDay& d : Days) {
            d.DewOnset.fill(0);
            d.DewHeavy.fill(0);
            d.DewEnd.fill(0);
        }
    }

    const int lastColumn = std::max({onsetColumn, heavyColumn, endColumn}) + slotSpan;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const TLineItems line(path, static_cast<int>(n + 1), SplitCommaText(lines[n]));
        if (line.Count() < 16) continue;
        if (TextToFloatDef(line.Text(onsetColumn), -1) < 0) continue;
        const int index = IndexOfDate(line.Date(*this, dateColumn));
        if (index < 0) continue;
        line.Require(lastColumn + 1);
        TWeatherDay& d = Days[static_cast<std::size_t>(index)];
        for (int k = 0; k < WeatherDewSlotCount; ++k) {
            const auto q = static_cast<std::size_t>(k);
            d.DewOnset[q] = TextToFloatDef(line.Text(onsetColumn + 3 * k), 0);
            d.DewHeavy[q] = TextToFloatDef(line.Text(heavyColumn + 3 * k), 0);
            d.DewEnd[q] = TextToFloatDef(line.Text(endColumn + 3 * k), 0);
        }
        ComputeWetness(index);
    }
}

// ---------------------------------------------------------------------------------
// New set by hand and merging

void TWeather::GenerateByHand(std::string_view startText, std::string_view endText, double now)
{
    const double start = TextToDate(AddYear(startText, currentYear_), 0);
    if (start <= 0)
        throw EWynError(Format("生成範囲の開始日 '%s' は正しい日付ではありません", {startText}));
    const double end = TextToDate(AddYear(endText, currentYear_), 0);
    if (end <= 0) throw EWynError(Format("生成範囲の終了日 '%s' は正しい日付ではありません", {endText}));
    StartDate = std::trunc(start);
    EndDate = std::trunc(end);
    GenerateDays();
    Title = FormatDateTime("yyyy-mm-dd(hh-nn-ss)", now) + "新規作成気象データ";
}

void TWeather::GenerateByHand(std::string_view startText, std::string_view endText)
{
    GenerateByHand(startText, endText, NowDateTime());
}

void TWeather::MergeFrom(const TWeather& source, double targetStart, double sourceFirst, double sourceLast)
{
    if (targetStart < StartDate) throw EWynError(MsgMergeTargetBeforeStart);
    if (sourceFirst < source.StartDate) throw EWynError(MsgMergeSourceBeforeStart);
    if (sourceLast > source.EndDate) throw EWynError(MsgMergeSourceAfterEnd);
    const auto span = DayOffset(sourceLast, sourceFirst);
    const auto targetOffset = DayOffset(targetStart, StartDate);
    const auto sourceOffset = DayOffset(sourceFirst, source.StartDate);
    if (!span || *span < 0 || !targetOffset || !sourceOffset) return;
    const long long n = *span;
    const double lastTarget = targetStart + static_cast<double>(n);
    if (YearOfDate(lastTarget) != YearOfDate(StartDate)) throw EWynError(MsgMergePastYearEnd);

    // Taken first, so that a set merged with itself reads its days before any is replaced.
    std::vector<TWeatherDay> copied;
    copied.reserve(static_cast<std::size_t>(n + 1));
    for (long long c = 0; c <= n; ++c) copied.push_back(source.GetDay(static_cast<int>(*sourceOffset + c)));

    if (lastTarget > EndDate) {
        const long long lastIndex = *targetOffset + n;
        while (DayCount() <= lastIndex) {
            TWeatherDay day;
            day.Date = StartDate + static_cast<double>(DayCount());
            AddDay(day);
        }
        EndDate = lastTarget;
    }
    for (long long c = 0; c <= n; ++c) {
        const long long index = *targetOffset + c;
        if (index < 0 || index >= DayCount()) continue;
        TWeatherDay day = copied[static_cast<std::size_t>(c)];
        day.Date = targetStart + static_cast<double>(c);
        day.Copied = 1;
        Days[static_cast<std::size_t>(index)] = day;
    }
}

// ---------------------------------------------------------------------------------

std::vector<std::string> WeatherTableHeadings()
{
    static const char* const hours[] = {"12", "15", "18", "21", "0", "3", "6", "9"};
    std::vector<std::string> h = {"日付", "雨量", "日照"};
    for (const char* kind : {"気温", "風力", "降雨", "水滴"})
        for (int p = 0; p < WeatherPeriodCount; ++p) h.push_back(p == 0 ? std::string(kind) + hours[0] : hours[p]);
    for (const char* kind : {"結露", "多量", "消失"})
        for (int s = 0; s < WeatherDewSlotCount; ++s)
            h.push_back(s == 0 ? std::string(kind) + "1" : std::to_string(s + 1));
    return h;
}

std::vector<std::string> WeatherDayTexts(const TWeatherDay& day)
{
    std::vector<std::string> t;
    t.reserve(WeatherTableColumns);
    t.push_back(DateToMonthDay(day.Date));
    t.push_back(FormatFloat("0.0", day.Precipitation));
    t.push_back(FormatFloat("0.0", day.Sunshine));
    for (long double v : day.Temperature) t.push_back(FormatFloat("0.0", v));
    for (std::int32_t v : day.Wind) t.push_back(IntToStr(v));
    for (std::uint8_t v : day.Rain) t.push_back(BoolToMark(v != 0));
    for (std::uint8_t v : day.Wetness) t.push_back(IntToStr(v));
    for (long double v : day.DewOnset) t.push_back(FormatFloat("0.0", v));
    for (long double v : day.DewHeavy) t.push_back(FormatFloat("0.0", v));
    for (long double v : day.DewEnd) t.push_back(FormatFloat("0.0", v));
    return t;
}

void ReadWeatherDayTexts(TWeatherDay& day, const std::vector<std::string>& texts, const std::vector<std::string>& shown)
{
    auto edited = [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        return i < texts.size() && (i >= shown.size() || texts[i] != shown[i]);
    };
    auto text = [&](int c) -> const std::string& { return texts[static_cast<std::size_t>(c)]; };
    auto number = [&](int c, long double& field) {
        if (edited(c)) field = TextToFloatDef(text(c), 0);
    };
    auto integer = [&](int c, auto& field) {
        if (edited(c)) field = static_cast<std::remove_reference_t<decltype(field)>>(StrToIntDef(text(c), 0));
    };
    number(WeatherColPrecipitation, day.Precipitation);
    number(WeatherColSunshine, day.Sunshine);
    for (std::size_t p = 0; p < WeatherPeriodCount; ++p) {
        const int k = static_cast<int>(p);
        number(WeatherColTemperature + k, day.Temperature[p]);
        integer(WeatherColWind + k, day.Wind[p]);
        if (edited(WeatherColRain + k)) day.Rain[p] = MarkToBool(text(WeatherColRain + k)) ? 1 : 0;
        integer(WeatherColWetness + k, day.Wetness[p]);
    }
    for (std::size_t s = 0; s < WeatherDewSlotCount; ++s) {
        const int k = static_cast<int>(s);
        number(WeatherColDewOnset + k, day.DewOnset[s]);
        number(WeatherColDewHeavy + k, day.DewHeavy[s]);
        number(WeatherColDewEnd + k, day.DewEnd[s]);
    }
}

std::string CreatedWeatherTitle(double today, std::string_view importedTitle)
{
    return FormatDateTime("yyyy-mm-dd", today) + "作成" + std::string(importedTitle);
}

double NowDateTime()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
}
