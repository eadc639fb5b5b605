// The weather set itself: its span and day records, the day cursor with the readers
// and writers of the current day, the own weather file (OWE), the hand-made new set,
// the merging of sets and the texts of the editors' day table.
#include "OrWeath.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <type_traits>

#include "OrManage.h"
#include "OrWeatLine.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

using orweather::DayOffset;
using orweather::TLineItems;

// Messages of the checks below; GenerateDays and MergeFrom raise them as EWynError, and MergeFrom
// raises them before it changes any day.
constexpr const char* MsgStartAfterEnd = "生成範囲の開始日が終了日より後になっています";
constexpr const char* MsgNotSameYear = "生成範囲の開始日と終了日が同一年でありません";
constexpr const char* MsgNotWeatherFile = "指定されたファイルは保存気象ファイルではありません";
constexpr const char* MsgMergeTargetBeforeStart =
    "入れ替え開始日が気象の開始日より前になっています";
constexpr const char* MsgMergeSourceBeforeStart =
    "コピー元のコピー開始日が開始日より前になっています";
constexpr const char* MsgMergeSourceAfterEnd = "コピー元のコピー終了日が終了日より後になっています";
constexpr const char* MsgMergePastYearEnd =
    "合成すると気象データが 12月31日 を越えます。この年のうちに収まる範囲を指定してください";

bool ValidPeriod(int period) { return period >= 0 && period < WeatherPeriodCount; }
bool ValidSlot(int slot) { return slot >= 0 && slot < WeatherDewSlotCount; }

}  // namespace

// ---------------------------------------------------------------------------------
// Construction, span and records

TWeather::TWeather(int currentYear) : currentYear_(currentYear) {}

// The season year is fixed here from the manager's CurrentYear; ParseDate and GenerateByHand place
// every date in it.
TWeather::TWeather(const TDMOrManage& manage) : currentYear_(manage.CurrentYear) {}

void TWeather::GenerateDays() {
    // Cleared before the checks, so a refused span leaves an empty list rather than the old days.
    Days.clear();
    if (StartDate > EndDate) throw EWynError(MsgStartAfterEnd);
    if (YearOfDate(StartDate) != YearOfDate(EndDate)) throw EWynError(MsgNotSameYear);
    const auto span = DayOffset(EndDate, StartDate);
    // DayOffset fails only on dates that are not finite or more than 1e9 days apart; that case is
    // reported with the start-after-end message.
    if (!span) throw EWynError(MsgStartAfterEnd);
    Days.reserve(static_cast<std::size_t>(*span + 1));
    for (long long i = 0; i <= *span; ++i) {
        TWeatherDay day;
        // Record i gets StartDate + i, the rule IndexOfDate counts on; e.g. StartDate 100 and
        // EndDate 103 give span 3 and four records dated 100..103.
        day.Date = StartDate + static_cast<double>(i);
        Days.push_back(day);
    }
}

int TWeather::IndexOfDate(double date) const {
    // Both dates are truncated to whole days first: with StartDate 100 and four days, date 103.75
    // gives 3, and date 104 or 99 gives -1.
    const auto offset = DayOffset(date, StartDate);
    if (!offset || *offset < 0 || *offset >= DayCount()) return -1;
    return static_cast<int>(*offset);
}

int TWeather::AddDay(const TWeatherDay& day) {
    // The date is not checked here; MergeFrom sets it to StartDate + index before appending, which
    // keeps the record rule.
    Days.push_back(day);
    return DayCount() - 1;
}

void TWeather::GetDay(int index, TWeatherDay& day) const {
    if (index >= 0 && index < DayCount())
        day = Days[static_cast<std::size_t>(index)];
    else
        day = TWeatherDay{};
}

TWeatherDay TWeather::GetDay(int index) const {
    TWeatherDay day;
    GetDay(index, day);
    return day;
}

void TWeather::SetDay(int index, const TWeatherDay& day) {
    if (index >= 0 && index < DayCount()) Days[static_cast<std::size_t>(index)] = day;
}

void TWeather::ClearDay(TWeatherDay& day) { day = TWeatherDay{}; }

double TWeather::ParseDate(std::string_view text) const {
    // The time of day is dropped before the year is replaced; a failure in ReplaceYear is raised
    // again with the quoted text in front, so the message names the item.
    const double date = std::trunc(StrToDate(text));
    try {
        return ReplaceYear(currentYear_, date);
    } catch (const EConvertError& e) {
        throw EConvertError("'" + std::string(text) + "': " + e.what());
    }
}

// ---------------------------------------------------------------------------------
// Day cursor, readers and writers

void TWeather::SetCurrentDate(double date) {
    // Setting the current date again changes nothing (and writes nothing, so that the
    // hills of a run may read the day from several threads).
    const std::int32_t index = IndexOfDate(date);
    if (date == CurrentDate && CurrentIndex == index) return;
    CurrentDate = date;
    CurrentIndex = index;
}

// Bounds are checked on every call, not only in SetCurrentDate, because GenerateDays, AddDay and
// MergeFrom can change DayCount after the cursor was set.
const TWeatherDay* TWeather::current() const {
    if (CurrentIndex < 0 || CurrentIndex >= DayCount()) return nullptr;
    return &Days[static_cast<std::size_t>(CurrentIndex)];
}

TWeatherDay* TWeather::current() {
    if (CurrentIndex < 0 || CurrentIndex >= DayCount()) return nullptr;
    return &Days[static_cast<std::size_t>(CurrentIndex)];
}

double TWeather::GetDate() const {
    const TWeatherDay* d = current();
    return d ? d->Date : 0;
}

long double TWeather::GetPrecipitation() const {
    const TWeatherDay* d = current();
    return d ? d->Precipitation : 0;
}

long double TWeather::GetSunshine() const {
    const TWeatherDay* d = current();
    return d ? d->Sunshine : 0;
}

long double TWeather::GetTemperature(int period) const {
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Temperature[static_cast<std::size_t>(period)] : 0;
}

std::int32_t TWeather::GetWind(int period) const {
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Wind[static_cast<std::size_t>(period)] : 0;
}

std::uint8_t TWeather::GetRain(int period) const {
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Rain[static_cast<std::size_t>(period)] : 0;
}

std::uint8_t TWeather::GetWetness(int period) const {
    const TWeatherDay* d = current();
    return d && ValidPeriod(period) ? d->Wetness[static_cast<std::size_t>(period)] : 0;
}

long double TWeather::GetDewOnset(int slot) const {
    const TWeatherDay* d = current();
    return d && ValidSlot(slot) ? d->DewOnset[static_cast<std::size_t>(slot)] : 0;
}

long double TWeather::GetDewHeavy(int slot) const {
    const TWeatherDay* d = current();
    return d && ValidSlot(slot) ? d->DewHeavy[static_cast<std::size_t>(slot)] : 0;
}

long double TWeather::GetDewEnd(int slot) const {
    const TWeatherDay* d = current();
    return d && ValidSlot(slot) ? d->DewEnd[static_cast<std::size_t>(slot)] : 0;
}

std::uint8_t TWeather::GetCopied() const {
    const TWeatherDay* d = current();
    return d ? d->Copied : 0;
}

void TWeather::SetPrecipitation(long double value) {
    if (TWeatherDay* d = current()) d->Precipitation = value;
}

void TWeather::SetSunshine(long double value) {
    if (TWeatherDay* d = current()) d->Sunshine = value;
}

void TWeather::SetTemperature(int period, long double value) {
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Temperature[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetWind(int period, std::int32_t value) {
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Wind[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetRain(int period, std::uint8_t value) {
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Rain[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetWetness(int period, std::uint8_t value) {
    TWeatherDay* d = current();
    if (d && ValidPeriod(period)) d->Wetness[static_cast<std::size_t>(period)] = value;
}

void TWeather::SetDewOnset(int slot, long double value) {
    TWeatherDay* d = current();
    if (d && ValidSlot(slot)) d->DewOnset[static_cast<std::size_t>(slot)] = value;
}

void TWeather::SetDewHeavy(int slot, long double value) {
    TWeatherDay* d = current();
    if (d && ValidSlot(slot)) d->DewHeavy[static_cast<std::size_t>(slot)] = value;
}

void TWeather::SetDewEnd(int slot, long double value) {
    TWeatherDay* d = current();
    if (d && ValidSlot(slot)) d->DewEnd[static_cast<std::size_t>(slot)] = value;
}

// ---------------------------------------------------------------------------------
// Own weather file

void TWeather::SaveToFile(const std::string& path) const {
    // A file with no day line would fail LoadFromFile's own check, so an empty set is refused
    // before anything is written.
    if (Days.empty())
        throw EWynError(Format("日が 1 日もない気象データは保存できません（%s）", {path}));
    std::vector<std::string> lines;
    lines.reserve(Days.size() + 1);
    // LoadFromFile compares its first line to this header exactly.
    lines.emplace_back(WeatherFileHeader);
    for (const TWeatherDay& d : Days) {
        std::string line;
        // Every item, the last one too, is followed by a comma; the closing text comes after the
        // last comma.
        auto add = [&line](const std::string& item) {
            line += item;
            line += ',';
        };
        add(DateToText(d.Date));
        // Amounts, temperatures and dew times are written with one decimal, so a value of 12.34
        // reads back as 12.3.
        add(FormatFloat("#0.0", d.Precipitation));
        add(FormatFloat("#0.0", d.Sunshine));
        add(IntToStr(d.Copied));
        // Period p takes items 4 + 4p to 7 + 4p (temperature, wind, rain, wetness), so the dew
        // times start at item 36, three per slot, and end at item 50; LoadFromFile reads the same
        // positions.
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

void TWeather::SaveAsTitle(const TDMOrManage& manage, std::string_view title) {
    // Title is set only after the check and the save succeed; FileName is left unchanged.
    CheckTitle(title);
    const std::string path = manage.WeatherFileName(title);
    SaveToFile(path);
    Title = std::string(title);
}

void TWeather::LoadFromFile(const std::string& path) {
    CheckFileExists(path);
    // FileName and Title change even when the file is refused below or is empty; an empty file
    // leaves the days as they were.
    FileName = path;
    Title = ExtractFileTitle(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.empty()) return;
    // The length check comes before lines[1] is read, so a header-only file is refused rather than
    // read past its end.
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
        // Lines whose date falls outside StartDate..EndDate are skipped without a message.
        if (index < 0) continue;
        // 51 items are needed: 4 leading items, 32 for the periods and 15 for the dew slots.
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
            // The stored wetness items are ignored: codes are zeroed here and rebuilt by
            // ComputeWetness, so codes its rules do not reach end as 0.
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
// New set by hand and merging

void TWeather::GenerateByHand(std::string_view startText, std::string_view endText, double now) {
    // AddYear joins the season year to the "mm/dd" text; a result of 0 or less from TextToDate is
    // taken as no date.
    const double start = TextToDate(AddYear(startText, currentYear_), 0);
    if (start <= 0)
        throw EWynError(Format("生成範囲の開始日 '%s' は正しい日付ではありません", {startText}));
    const double end = TextToDate(AddYear(endText, currentYear_), 0);
    if (end <= 0)
        throw EWynError(Format("生成範囲の終了日 '%s' は正しい日付ではありません", {endText}));
    StartDate = std::trunc(start);
    EndDate = std::trunc(end);
    // When GenerateDays refuses the span, StartDate and EndDate are already set but Title keeps
    // its old value.
    GenerateDays();
    Title = FormatDateTime("yyyy-mm-dd(hh-nn-ss)", now) + "新規作成気象データ";
}

void TWeather::GenerateByHand(std::string_view startText, std::string_view endText) {
    GenerateByHand(startText, endText, NowDateTime());
}

void TWeather::MergeFrom(const TWeather& source, double targetStart, double sourceFirst,
                         double sourceLast) {
    // The three range checks compare the raw dates, before any whole-day rounding.
    if (targetStart < StartDate) throw EWynError(MsgMergeTargetBeforeStart);
    if (sourceFirst < source.StartDate) throw EWynError(MsgMergeSourceBeforeStart);
    if (sourceLast > source.EndDate) throw EWynError(MsgMergeSourceAfterEnd);
    const auto span = DayOffset(sourceLast, sourceFirst);
    const auto targetOffset = DayOffset(targetStart, StartDate);
    const auto sourceOffset = DayOffset(sourceFirst, source.StartDate);
    // A source span that runs backwards (sourceLast before sourceFirst) or a date that is not
    // finite leaves the set untouched without a message.
    if (!span || *span < 0 || !targetOffset || !sourceOffset) return;
    const long long n = *span;
    const double lastTarget = targetStart + static_cast<double>(n);
    // Checked before any day changes: the last target day must fall in the year of StartDate.
    if (YearOfDate(lastTarget) != YearOfDate(StartDate)) throw EWynError(MsgMergePastYearEnd);

    // Taken first, so that a set merged with itself reads its days before any is replaced.
    std::vector<TWeatherDay> copied;
    copied.reserve(static_cast<std::size_t>(n + 1));
    for (long long c = 0; c <= n; ++c)
        copied.push_back(source.GetDay(static_cast<int>(*sourceOffset + c)));

    // Worked case: StartDate 100 with ten days, targetStart 107 and a five-day source (n = 4) give
    // lastTarget 111 and lastIndex 11, so blank days 110 and 111 are appended and EndDate becomes
    // 111.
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
        // Each copied record takes its target date and the Copied mark, which GetCopied and
        // SaveToFile report.
        day.Date = targetStart + static_cast<double>(c);
        day.Copied = 1;
        Days[static_cast<std::size_t>(index)] = day;
    }
}

// ---------------------------------------------------------------------------------
// The editors' day table

std::vector<std::string> WeatherTableHeadings() {
    // Hours of periods 0..7 in order; only the first column of each group carries the kind before
    // its hour or slot number, the others show the number alone; 3 + 4 × 8 + 3 × 5 gives the 50
    // columns.
    static const char* const hours[] = {"12", "15", "18", "21", "0", "3", "6", "9"};
    std::vector<std::string> h = {"日付", "雨量", "日照"};
    for (const char* kind : {"気温", "風力", "降雨", "水滴"})
        for (int p = 0; p < WeatherPeriodCount; ++p)
            h.push_back(p == 0 ? std::string(kind) + hours[0] : hours[p]);
    for (const char* kind : {"結露", "多量", "消失"})
        for (int s = 0; s < WeatherDewSlotCount; ++s)
            h.push_back(s == 0 ? std::string(kind) + "1" : std::to_string(s + 1));
    return h;
}

std::vector<std::string> WeatherDayTexts(const TWeatherDay& day) {
    // The order of the texts follows the WeatherCol positions, so column c of the table is t[c].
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

void ReadWeatherDayTexts(TWeatherDay& day, const std::vector<std::string>& texts,
                         const std::vector<std::string>& shown) {
    // A column counts as edited when texts has it and shown either lacks it or holds a different
    // text; a texts list that is too short leaves the remaining fields as they were.
    auto edited = [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        return i < texts.size() && (i >= shown.size() || texts[i] != shown[i]);
    };
    auto text = [&](int c) -> const std::string& { return texts[static_cast<std::size_t>(c)]; };
    auto number = [&](int c, long double& field) {
        if (edited(c)) field = TextToFloatDef(text(c), 0);
    };
    // The integer is cast to the field's own type, int32 for wind and uint8 for wetness.
    auto integer = [&](int c, auto& field) {
        if (edited(c))
            field = static_cast<std::remove_reference_t<decltype(field)>>(StrToIntDef(text(c), 0));
    };
    number(WeatherColPrecipitation, day.Precipitation);
    number(WeatherColSunshine, day.Sunshine);
    for (std::size_t p = 0; p < WeatherPeriodCount; ++p) {
        const int k = static_cast<int>(p);
        number(WeatherColTemperature + k, day.Temperature[p]);
        integer(WeatherColWind + k, day.Wind[p]);
        // Rain is stored as 1 or 0 from the mark, whatever other value the field held.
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

std::string CreatedWeatherTitle(double today, std::string_view importedTitle) {
    return FormatDateTime("yyyy-mm-dd", today) + "作成" + std::string(importedTitle);
}

double NowDateTime() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a tm with years counted from 1900 and months from 0, hence the offsets
    // below.
    localtime_r(&t, &local);
    // A leap second can give tm_sec 60; it is capped to 59 so the time stays within one minute.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
}
