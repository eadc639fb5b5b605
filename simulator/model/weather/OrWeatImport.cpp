/*
 * Builds what the AMeDAS and dew choosers show before an import: a preview table, column proposals
 * and a default date span. MakeAmedasSource settles the layout and fills either a plain preview
 * (table), a parsed station file (download) or a parsed hourly file (Generic, POWER). The last two
 * also copy their headings into preview row 0 and their records into the rows after it. The
 * Propose functions then branch on whether Hourly or Stations is set, and fall back to the table
 * preview when neither is. Entries are 1-based with 0 for none, while file columns are 0-based.
 */
#include "OrWeatImport.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynHourly.h"
#include "WynStation.h"
#include "WynText.h"

std::string TImportPreview::Cell(int row, int column) const {
    // Rows can differ in length, so the column is checked against the row it is read from.
    if (row < 0 || column < 0 || row >= static_cast<int>(Rows.size())) return {};
    const auto& items = Rows[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(items.size())) return {};
    return items[static_cast<std::size_t>(column)];
}

// A line of four items or fewer is skipped wherever it stands, not only before the table.
TImportPreview MakeImportPreview(const std::vector<std::string>& lines) {
    TImportPreview preview;
    bool started = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::vector<std::string> items = SplitCommaText(lines[n]);
        if (items.size() <= 4) continue;
        if (!started) {
            started = true;
            // Example: ten lines whose first wide line is the third give a RowCount of 8, even
            // when fewer of them reach Rows.
            preview.RowCount = static_cast<int>(lines.size() - n);
            preview.ColumnCount = static_cast<int>(items.size());
        }
        preview.Rows.push_back(std::move(items));
    }
    return preview;
}

TImportPreview LoadImportPreview(const std::string& path) {
    return MakeImportPreview(ReadTextLines(path));
}

// The previous entries are copied first, so an item whose name appears in no heading keeps its old
// column.
std::vector<int> ProposeColumns(const TImportPreview& preview,
                                const std::vector<std::string>& itemNames,
                                const std::vector<int>& previous) {
    std::vector<int> entries(itemNames.size(), 0);
    for (std::size_t i = 0; i < entries.size() && i < previous.size(); ++i)
        entries[i] = previous[i];
    if (preview.Rows.empty()) return entries;
    const auto& heading = preview.Rows.front();
    for (std::size_t i = 0; i < itemNames.size(); ++i) {
        for (std::size_t c = 0; c < heading.size(); ++c) {
            // Matches by substring, and the leftmost heading containing the name wins.
            if (heading[c].find(itemNames[i]) != std::string::npos) {
                entries[i] = static_cast<int>(c) + 1;
                break;
            }
        }
    }
    return entries;
}

bool IsAmedasDataRow(const TImportPreview& preview, int row, int hourColumn) {
    // Row 0 is the heading line and never counts as data.
    if (row < 1 || row >= static_cast<int>(preview.Rows.size())) return false;
    const auto& items = preview.Rows[static_cast<std::size_t>(row)];
    if (items.size() < 6) return false;
    if (hourColumn < 0) return true;
    if (hourColumn >= static_cast<int>(items.size())) return false;
    int hour = 0;
    return TryStrToInt(items[static_cast<std::size_t>(hourColumn)], hour);
}

void ProposeAmedasDates(const TImportPreview& preview, int dateEntry, int hourEntry,
                        std::string& firstDateText, std::string& lastDateText) {
    if (dateEntry < 1) {
        firstDateText = DefaultImportDateText;
        lastDateText = DefaultImportDateText;
        return;
    }
    const int dateColumn = dateEntry - 1;
    // An hour entry below 1 becomes -1, which drops the hour test in IsAmedasDataRow.
    const int hourColumn = hourEntry >= 1 ? hourEntry - 1 : -1;
    firstDateText.clear();
    lastDateText.clear();
    const int rows = static_cast<int>(preview.Rows.size());
    // Scans forward for the first data row and backward for the last. When there is none, both
    // texts stay empty.
    for (int r = 1; r < rows; ++r) {
        if (IsAmedasDataRow(preview, r, hourColumn)) {
            firstDateText = preview.Cell(r, dateColumn);
            break;
        }
    }
    for (int r = rows - 1; r >= 1; --r) {
        if (IsAmedasDataRow(preview, r, hourColumn)) {
            lastDateText = preview.Cell(r, dateColumn);
            break;
        }
    }
}

// Example: "3" gives 2, while "0", "-1" and "abc" give -1.
int EntryToColumn(std::string_view entry) {
    int v = 0;
    if (!TryStrToInt(entry, v) || v < 1) return -1;
    return v - 1;
}

std::vector<std::string> TAmedasSource::StationNames() const {
    return Stations ? Stations->Stations : std::vector<std::string>{};
}

namespace {

// The POWER parameters the import needs, and the quantity each gives.
struct TPowerNeed {
    THourlyQuantity Quantity;
    const char* Parameter;
    const char* Name;
};
// Each parameter listed here must have a column in a POWER file, or MakeHourlySource reports it at
// the heading row.
constexpr TPowerNeed PowerNeeds[] = {
    {THourlyQuantity::Temperature, "T2M", "気温"},
    {THourlyQuantity::Precipitation, "PRECTOTCORR", "降水量"},
    {THourlyQuantity::Wind, "WS2M", "風速"},
    {THourlyQuantity::Dni, PowerDniParameter, "直達日射量（日照時間を求めます）"},
};

TAmedasSource MakeHourlySource(const std::vector<std::string>& lines, const std::string& path,
                               TAmedasFormat format, std::optional<int> utcOffset) {
    TAmedasSource source;
    source.Format = format;
    auto file = std::make_shared<THourlyFile>(THourlyFile::Parse(
        lines, path, format == TAmedasFormat::Power ? THourlyLayout::Power : THourlyLayout::Generic,
        utcOffset));
    // The check uses the parsed headings, so a POWER file that parses is still reported when a
    // needed parameter was not requested.
    if (format == TAmedasFormat::Power)
        for (const TPowerNeed& need : PowerNeeds)
            if (file->FindColumn(need.Quantity) < 0)
                file->Fail(file->HeadingRow, 0,
                           Format("%s（%s）の列がありません。POWER への要求の parameters に %s "
                                  "を加えて取得し直してください",
                                  {need.Parameter, need.Name, need.Parameter}));
    TImportPreview& preview = source.Preview;
    preview.Rows.push_back(file->Headings);
    for (const THourlyRecord& r : file->Records) preview.Rows.push_back(r.Cells);
    // Here RowCount equals the number of preview rows, unlike the table layout.
    preview.RowCount = static_cast<int>(preview.Rows.size());
    preview.ColumnCount = static_cast<int>(file->Headings.size());
    source.Hourly = std::move(file);
    return source;
}

}  // namespace

TAmedasSource MakeAmedasSource(const std::vector<std::string>& lines, const std::string& path,
                               TAmedasFormat format, std::optional<int> utcOffset) {
    TAmedasSource source;
    // Auto is resolved here, so the stored format is never Auto.
    source.Format = format == TAmedasFormat::Auto ? DetectAmedasFormat(lines) : format;
    if (source.Format == TAmedasFormat::Generic || source.Format == TAmedasFormat::Power)
        return MakeHourlySource(lines, path, source.Format, utcOffset);
    // A UTC offset applies only to the hourly layouts; giving one for a table or download file
    // raises.
    if (utcOffset)
        throw EWynError("UTC との時差は、時別値の CSV と NASA POWER のファイルにだけ指定できます");
    if (source.Format == TAmedasFormat::Table) {
        source.Preview = MakeImportPreview(lines);
        return source;
    }
    auto file = std::make_shared<TStationFile>(TStationFile::Parse(lines, path, false));
    TImportPreview& preview = source.Preview;
    preview.Rows.push_back(file->ColumnHeadings);
    for (const TStationRecord& r : file->Records)
        preview.Rows.push_back(SplitStationLine(lines[static_cast<std::size_t>(r.Row - 1)]));
    preview.RowCount = static_cast<int>(preview.Rows.size());
    preview.ColumnCount = file->ColumnCount;
    source.Stations = std::move(file);
    return source;
}

TAmedasSource LoadAmedasSource(const std::string& path, TAmedasFormat format,
                               std::optional<int> utcOffset) {
    return MakeAmedasSource(ReadWeatherTextLines(path), path, format, utcOffset);
}

std::string AmedasSourceDescription(const TAmedasSource& source) {
    // Hourly is checked first, then the station file; the table text is used only when neither is
    // set.
    if (source.Hourly) return source.Hourly->Description();
    if (source.Stations) {
        std::string text = "観測データのダウンロードサイトから入手した形式のファイルです";
        if (!source.Stations->DownloadTime.empty())
            text += "（ダウンロードした時刻：" + source.Stations->DownloadTime + "）";
        return text;
    }
    return "見出し行と時別の行からなるファイルです";
}

int ProposeHumidityColumn(const TAmedasSource& source) {
    // FindColumn gives -1 when the column is absent, so this yields 0.
    return source.Hourly ? source.Hourly->FindColumn(THourlyQuantity::Humidity) + 1 : 0;
}

std::vector<int> ProposeAmedasColumns(const TAmedasSource& source, int station,
                                      const std::vector<int>& previous) {
    if (source.Hourly) {
        const THourlyFile& file = *source.Hourly;
        std::vector<int> entries(AmedasItemNames.size(), 0);
        for (std::size_t i = 0; i < entries.size() && i < previous.size(); ++i)
            entries[i] = previous[i];
        // A Generic file uses its time column for both date and hour, while POWER takes the hour
        // from its own column.
        entries[0] = file.TimeColumn + 1;
        entries[1] = (file.Layout == THourlyLayout::Power ? file.HourColumn : file.TimeColumn) + 1;
        const THourlyQuantity quantities[] = {THourlyQuantity::Precipitation, THourlyQuantity::Wind,
                                              THourlyQuantity::Temperature,
                                              THourlyQuantity::Sunshine};
        // Quantity q fills entry q + 2, following the order of AmedasItemNames. A quantity with no
        // column keeps its previous entry.
        for (std::size_t q = 0; q < 4; ++q) {
            int c = file.FindColumn(quantities[q]);
            // Without a sunshine column, the direct normal irradiance column stands in.
            if (c < 0 && quantities[q] == THourlyQuantity::Sunshine)
                c = file.FindColumn(THourlyQuantity::Dni);
            if (c >= 0) entries[q + 2] = c + 1;
        }
        return entries;
    }
    if (!source.Stations) return ProposeColumns(source.Preview, AmedasItemNames, previous);
    const TStationFile& file = *source.Stations;
    std::vector<int> entries(AmedasItemNames.size(), 0);
    for (std::size_t i = 0; i < entries.size() && i < previous.size(); ++i)
        entries[i] = previous[i];
    entries[0] = 1;  // 年月日 and 時: the date-and-hour column
    entries[1] = 1;
    // With no valid station, only the date and hour entries are set.
    if (station < 0 || station >= static_cast<int>(file.Stations.size())) return entries;
    const std::string& name = file.Stations[static_cast<std::size_t>(station)];
    for (std::size_t i = 2; i < AmedasItemNames.size(); ++i) {
        const int item = file.FindItem(name, AmedasItemNames[i]);
        if (item >= 0) entries[i] = file.Items[static_cast<std::size_t>(item)].Column + 1;
    }
    return entries;
}

void ProposeAmedasSpan(const TAmedasSource& source, const std::vector<int>& entries,
                       std::string& firstDateText, std::string& lastDateText) {
    if (source.Hourly) {
        firstDateText.clear();
        lastDateText.clear();
        const auto& records = source.Hourly->Records;
        if (records.empty()) return;
        const THourlyRecord* first = &records.front();
        for (const THourlyRecord& r : records) {
            // Leading records at hour 24 are passed over; if every record has that hour, the first
            // record is used.
            if (r.Hour != 24) {
                first = &r;
                break;
            }
        }
        firstDateText = DateToText(first->Day);
        lastDateText = DateToText(records.back().Day);
        return;
    }
    if (!source.Stations) {
        // Entries 0 and 1 are taken as the date and hour entries, and 0 is used when the vector is
        // too short.
        ProposeAmedasDates(source.Preview, entries.empty() ? 0 : entries[0],
                           entries.size() < 2 ? 0 : entries[1], firstDateText, lastDateText);
        return;
    }
    firstDateText.clear();
    lastDateText.clear();
    const auto& records = source.Stations->Records;
    if (records.empty()) return;
    const TStationRecord* first = &records.front();
    for (const TStationRecord& r : records) {
        // Leading midnight records are skipped, so the span starts at the first day with a later
        // hour.
        if (r.Hour != 0) {
            first = &r;
            break;
        }
    }
    firstDateText = DateToText(first->Day());
    lastDateText = DateToText(records.back().Day());
}

void CheckHourlyEntries(const TAmedasSource& source, const std::vector<int>& entries) {
    if (!source.Hourly) return;
    const bool power = source.Hourly->Layout == THourlyLayout::Power;
    const char* headings[] = {
        "timestamp, datetime, time",
        "timestamp, datetime, time",
        power ? "PRECTOTCORR" : "precipitation, rain, 降水量",
        power ? "WS2M" : "wind_speed, wind, 風速",
        power ? "T2M" : "temperature, temp, 気温",
        power ? PowerDniParameter : "sunshine, 日照時間, dni",
    };
    // Stops at the first of the six items whose entry is missing or below 1, and names that item's
    // headings in the message.
    for (std::size_t i = 0; i < AmedasItemNames.size(); ++i)
        if (i >= entries.size() || entries[i] < 1)
            throw EWynError(Format(
                "%s の %d 行目（見出しの行）に %s の列がありません（見出し "
                "%s。--columns で列を指定することもできます）",
                {source.Hourly->Path, source.Hourly->HeadingRow, AmedasItemNames[i], headings[i]}));
}
