/*
 * Loads a weather file into TAMeDASLoad records of date, hour, rain, temperature and sunshine
 * text. LoadAMeDASFile reads the lines and hands them to the first reader whose Recognises accepts
 * them: the station-download reader, then the hourly reader, then the file's own comma layout. The
 * last one accepts anything, so it must stay last. Lines that are not records go to HeadLines.
 * After reading, the loader checks the temperatures, proposes a heading date from the data's
 * length and decides which actions are enabled. NextDayRow and PrevDayRow step through the records
 * by date using 1-based rows.
 */
#include "EarAMeDAS.h"

#include <algorithm>
#include <exception>

#include "EarConsts.h"
#include "EarFuncs.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynHourly.h"
#include "WynStation.h"
#include "WynText.h"

namespace {

// A record line has a comma and begins with two characters that read as a whole
// number other than 0 ("2008/", "47,"; not "1," nor "日付").
bool IsRecordLine(const std::string& line) {
    if (line.find(',') == std::string::npos) return false;
    return StrToIntDef(std::string_view(line).substr(0, 2), 0) != 0;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return std::string_view(s).starts_with(prefix);
}

// Rows are 1-based, like a grid whose row 0 is the title, so row 1 is records[0].
double RecordDate(const std::vector<TAMeDASRecord>& records, int row) {
    return StrToDate(records[static_cast<std::size_t>(row - 1)].Date);
}

// Sets pos[c] for every field of the title line that names column c; true when one did.
bool NameColumns(const std::vector<std::string>& fields, int pos[5]) {
    // A later matching field overwrites an earlier one, and a field that matches several names
    // sets each of them.
    bool named = false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (int c = 0; c < 5; ++c)
            if (StartsWith(fields[i], EarAMeDASColumnNames[c])) {
                pos[c] = static_cast<int>(i);
                named = true;
            }
    return named;
}

// A line before the records that names the date, the hour and the temperature.
bool IsHeadingLine(const std::vector<std::string>& fields) {
    auto has = [&](const char* name) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const std::string& f) { return StartsWith(f, name); });
    };
    // The rain and sunshine names, indexes 2 and 4, are not required for a heading line.
    return has(EarAMeDASColumnNames[0]) && has(EarAMeDASColumnNames[1]) &&
           has(EarAMeDASColumnNames[3]);
}

void CheckTitleFields(const std::vector<std::string>& fields) {
    // Five fields are needed because five columns are mapped.
    if (fields.size() < 5) throw EWynError(EarMsgAMeDASFewItems);
}

}  // namespace

bool TOwnStationReader::Recognises(const std::vector<std::string>&) const { return true; }

void TOwnStationReader::Read(const std::vector<std::string>& lines, const std::string& /*path*/,
                             TAMeDASLoad& out) const {
    // The default layout puts date, hour, rain, temperature and sunshine in the first five
    // columns.
    int pos[5] = {0, 1, 2, 3, 4};
    bool titleSeen = false;
    // The first heading line before the records, and where its text went in HeadLines.
    std::vector<std::string> heading;
    std::size_t headingAt = 0;
    bool headingSeen = false;
    for (const std::string& line : lines) {
        if (!IsRecordLine(line)) {
            // Only the first heading-like line before the first record line is remembered.
            if (!titleSeen && !headingSeen) {
                std::vector<std::string> fields = SplitCommaText(line);
                if (IsHeadingLine(fields)) {
                    headingSeen = true;
                    heading = std::move(fields);
                    headingAt = out.HeadLines.size();
                }
            }
            // Every non-record line, before or after the records, is kept as a head line.
            out.HeadLines.push_back(line);
            continue;
        }
        std::vector<std::string> fields = SplitCommaText(line);
        if (!titleSeen) {
            titleSeen = true;
            int named[5] = {0, 1, 2, 3, 4};
            // The first record line is the title when it names any column, or when no heading was
            // seen. Its names, or the defaults, become the layout, and the line is not stored as a
            // record. Otherwise the earlier heading supplies the names.
            if (NameColumns(fields, named) || !headingSeen) {
                // The first record line is the title line.
                CheckTitleFields(fields);
                std::copy(named, named + 5, pos);
                continue;
            }
            // The heading line is the title line: it is not shown, and this line is
            // the first record.
            CheckTitleFields(heading);
            NameColumns(heading, pos);
            // headingAt was taken before the heading was pushed, so it indexes the heading's own
            // entry in HeadLines.
            out.HeadLines.erase(out.HeadLines.begin() + static_cast<std::ptrdiff_t>(headingAt));
        }
        // Every column in use, named or by default, must be present.
        const int highest = *std::max_element(pos, pos + 5);
        // For example, with temperature named at column 7, a record of 6 fields is refused (6 <=
        // 7).
        if (static_cast<int>(fields.size()) <= highest) throw EWynError(EarMsgAMeDASFewItems);
        TAMeDASRecord r;
        r.Date = fields[static_cast<std::size_t>(pos[0])];
        r.Hour = fields[static_cast<std::size_t>(pos[1])];
        r.Rain = fields[static_cast<std::size_t>(pos[2])];
        r.Temp = fields[static_cast<std::size_t>(pos[3])];
        r.Sun = fields[static_cast<std::size_t>(pos[4])];
        out.Records.push_back(std::move(r));
    }
}

bool TDownloadStationReader::Recognises(const std::vector<std::string>& lines) const {
    return !lines.empty() && IsStationDownloadLine(lines.front());
}

void TDownloadStationReader::Read(const std::vector<std::string>& lines, const std::string& path,
                                  TAMeDASLoad& out) const {
    const TStationFile file = TStationFile::Parse(lines, path, true);
    std::string station;
    int temp = -1;
    // The first station that has a temperature item is used. Rain and sunshine are looked up for
    // that same station and may be absent (-1).
    for (const std::string& s : file.Stations) {
        temp = file.FindItem(s, "気温");
        if (temp >= 0) {
            station = s;
            break;
        }
    }
    if (temp < 0) throw EWynError("このファイルには気温の項目がありません");
    const int rain = file.FindItem(station, "降水量");
    const int sun = file.FindItem(station, "日照時間");
    const std::size_t heads =
        file.FirstDataRow > 0 ? static_cast<std::size_t>(file.FirstDataRow - 1) : lines.size();
    out.HeadLines.insert(
        out.HeadLines.end(), lines.begin(),
        lines.begin() + static_cast<std::ptrdiff_t>(std::min(heads, lines.size())));
    if (file.Stations.size() > 1)
        out.HeadLines.push_back("地点: " + station + " (ファイルの最初の地点)");
    auto text = [](const TStationRecord& r, int item) {
        if (item < 0) return std::string();
        const TStationValue& v = r.Values[static_cast<std::size_t>(item)];
        return v.Missing ? std::string() : v.Text;
    };
    for (const TStationRecord& r : file.Records) {
        TAMeDASRecord rec;
        rec.Date = FormatDateTime("yyyy/mm/dd", r.Date);
        rec.Hour = IntToStr(r.Hour);
        rec.Rain = text(r, rain);
        rec.Temp = text(r, temp);
        rec.Sun = text(r, sun);
        // TempMissing follows the value's own missing flag, while Temp is left empty for a missing
        // value.
        rec.TempMissing = r.Values[static_cast<std::size_t>(temp)].Missing;
        out.Records.push_back(std::move(rec));
    }
}

bool THourlyStationReader::Recognises(const std::vector<std::string>& lines) const {
    return IsPowerHourlyFile(lines) || IsGenericHourlyFile(lines);
}

void THourlyStationReader::Read(const std::vector<std::string>& lines, const std::string& path,
                                TAMeDASLoad& out) const {
    const THourlyFile file = THourlyFile::Parse(
        lines, path, IsPowerHourlyFile(lines) ? THourlyLayout::Power : THourlyLayout::Generic);
    const int temp = file.FindColumn(THourlyQuantity::Temperature);
    if (temp < 0)
        file.Fail(file.HeadingRow, 0,
                  "気温の列がありません（temperature, temp, 気温、POWER では T2M）");
    const int rain = file.FindColumn(THourlyQuantity::Precipitation);
    int sun = file.FindColumn(THourlyQuantity::Sunshine);
    // Direct irradiance is looked up only when there is no sunshine column. Sunshine is then
    // derived hour by hour from it with SunshineFromDni.
    const int dni = sun < 0 ? file.FindColumn(THourlyQuantity::Dni) : -1;
    out.HeadLines = file.HeaderLines;
    out.HeadLines.push_back(file.Description());
    if (dni >= 0)
        out.HeadLines.push_back(Format("日照時間: 直達日射量 %s が %d W/m² 以上の時間",
                                       {file.Headings[static_cast<std::size_t>(dni)],
                                        static_cast<int>(SunshineDniThreshold)}));
    auto text = [&](const THourlyRecord& r, int column) {
        if (column < 0) return std::string();
        const std::string& cell = file.Cell(r, column);
        return file.IsMissing(cell) ? std::string() : cell;
    };
    for (const THourlyRecord& r : file.Records) {
        TAMeDASRecord rec;
        // Hour 24 is written as hour 0 of the next day, so day D hour 24 becomes D+1 hour 0.
        const bool midnight = r.Hour == 24;
        rec.Date = FormatDateTime("yyyy/mm/dd", midnight ? r.Day + 1 : r.Day);
        rec.Hour = IntToStr(midnight ? 0 : r.Hour);
        rec.Rain = text(r, rain);
        rec.Temp = text(r, temp);
        rec.TempMissing = rec.Temp.empty();
        if (dni >= 0) {
            const std::string v = text(r, dni);
            long double w = 0;
            if (!v.empty() && !TryStrToFloat(v, w))
                file.Fail(r.Row, dni, "'" + v + "' は正しい数値ではありません");
            // The derived sunshine is truncated to a whole number. An empty cell stays empty.
            rec.Sun = v.empty() ? std::string() : IntToStr(static_cast<int>(SunshineFromDni(w)));
        } else {
            rec.Sun = text(r, sun);
        }
        out.Records.push_back(std::move(rec));
    }
}

// Order matters, because the own-layout reader recognises everything and must come last. The
// readers are function-local statics built once.
const std::vector<const TStationReader*>& StationReaders() {
    static const TDownloadStationReader download;
    static const THourlyStationReader hourly;
    static const TOwnStationReader own;
    static const std::vector<const TStationReader*> readers{&download, &hourly, &own};
    return readers;
}

// Returns empty as soon as one temperature is a nonzero number within the range. Values flagged
// missing or equal to the missing marker are skipped, but unparsable text still counts as a value.
// The warning is returned only when some value exists and none is in range; with no values at all
// the result is empty.
std::string TemperatureWarning(const std::vector<TAMeDASRecord>& records) {
    bool anyValue = false;
    for (const TAMeDASRecord& r : records) {
        if (r.TempMissing) continue;
        long double t = 0;
        const bool number = TryStrToFloat(r.Temp, t);
        if (number && t == EarMissingTemperature) continue;
        anyValue = true;
        if (number && t != 0 && t >= EarTemperatureLow && t <= EarTemperatureHigh) return {};
    }
    return anyValue ? EarMsgAMeDASNoTemperature : std::string();
}

bool IsBlankDateText(const std::string& text) {
    // Text with no digit, including empty text, counts as blank.
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TAMeDASLoad LoadAMeDASFile(TAMeDASState& state, const std::vector<const TStationReader*>& readers) {
    TAMeDASLoad out;
    // Without a file name the result is empty and Loaded stays false.
    if (state.FileName.empty()) return out;
    if (!FileExists(state.FileName)) {
        out.Missing = true;
        return out;
    }
    // Loaded is set before reading, so it stays true when reading fails and Error is set.
    out.Loaded = true;
    try {
        const std::vector<std::string> lines = ReadWeatherTextLines(state.FileName);
        for (const TStationReader* reader : readers)
            if (reader->Recognises(lines)) {
                reader->Read(lines, state.FileName, out);
                break;
            }
    } catch (const std::exception& e) {
        out.Error = e.what();
        return out;
    }
    out.Warning = TemperatureWarning(out.Records);

    // gridRows counts the title row as well as the records.
    const std::size_t gridRows = out.Records.size() + 1;  // title row included
    const std::size_t hours =
        static_cast<std::size_t>(std::clamp(state.Period, EarPeriodMin, EarPeriodMax)) * 24;
    double heading = 0;
    // A heading date is proposed only when the data is longer than the period and the state holds
    // no valid date. With 1000 records and 720 hours, gridRows is 1001 and the index is 1001 - 720
    // - 1 = 280, the record 720 rows before the end.
    if (gridRows > hours && !TryStrToDate(state.HeadingDate, heading)) {
        // The date that lies the length of the period before the end of the data.
        const std::string& text = out.Records[gridRows - hours - 1].Date;
        double d = 0;
        // A date that parses is normalised to yyyy/mm/dd; otherwise the text is kept as it is.
        state.HeadingDate = TryStrToDate(text, d) ? FormatDateTime("yyyy/mm/dd", d) : text;
    }
    out.CalcEnabled = gridRows > 1;
    // A coefficient of 1, or one that does not parse and so defaults to 1, disables taking it.
    out.TakeEnabled = StrToFloatDefault(state.Coefficient, 1) != 1;
    // When the from date holds no digit, it takes the heading date.
    if (IsBlankDateText(state.FromDate)) state.FromDate = state.HeadingDate;
    return out;
}

TAMeDASLoad LoadAMeDASFile(TAMeDASState& state) { return LoadAMeDASFile(state, StationReaders()); }

// Returns the first 1-based row whose date is later than topRow's. Returns -1 when topRow is out
// of range or no later date exists.
int NextDayRow(const std::vector<TAMeDASRecord>& records, int topRow) {
    const int rows = static_cast<int>(records.size());
    if (topRow < 1 || topRow > rows) return -1;
    const double top = RecordDate(records, topRow);
    for (int r = topRow; r <= rows; ++r)
        if (RecordDate(records, r) > top) return r;
    return -1;
}

// Walks back from topRow to the first row dated more than a day before topRow's date, and returns
// the row after it. With the 1st in rows 1 to 24, the 2nd in 25 to 48 and the 3rd in 49 to 72,
// topRow 49 gives 25. The walk stops above row 1 and then returns -1.
int PrevDayRow(const std::vector<TAMeDASRecord>& records, int topRow) {
    const int rows = static_cast<int>(records.size());
    if (topRow < 1 || topRow > rows) return -1;
    const double x = RecordDate(records, topRow) - 1;
    for (int r = topRow; r > 1; --r)
        if (RecordDate(records, r) < x) return r + 1;
    return -1;
}
