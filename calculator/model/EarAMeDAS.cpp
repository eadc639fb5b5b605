#include "EarAMeDAS.h"

#include <algorithm>
#include <exception>

#include "EarConsts.h"
#include "EarFuncs.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

// A record line has a comma and begins with two characters that read as a whole
// number other than 0 ("2008/", "47,"; not "1," nor "日付").
bool IsRecordLine(const std::string& line)
{
    if (line.find(',') == std::string::npos) return false;
    return StrToIntDef(std::string_view(line).substr(0, 2), 0) != 0;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return std::string_view(s).starts_with(prefix);
}

double RecordDate(const std::vector<TAMeDASRecord>& records, int row)
{
    return StrToDate(records[static_cast<std::size_t>(row - 1)].Date);
}

// Reads the records; may raise after filling part of out.
void ReadRecords(const std::string& path, TAMeDASLoad& out)
{
    std::vector<std::string> lines = ReadTextLines(path);
    int pos[5] = {0, 1, 2, 3, 4};
    bool titleSeen = false;
    for (const std::string& line : lines) {
        if (!IsRecordLine(line)) {
            out.HeadLines.push_back(line);
            continue;
        }
        std::vector<std::string> fields = SplitCommaText(line);
        if (!titleSeen) {
            titleSeen = true;
            if (fields.size() < 5) throw EWynError(EarMsgAMeDASFewItems);
            for (std::size_t i = 0; i < fields.size(); ++i)
                for (int c = 0; c < 5; ++c)
                    if (StartsWith(fields[i], EarAMeDASColumnNames[c])) pos[c] = static_cast<int>(i);
            continue;
        }
        // Every column in use, named or by default, must be present.
        int highest = *std::max_element(pos, pos + 5);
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

}  // namespace

bool IsBlankDateText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TAMeDASLoad LoadAMeDASFile(TAMeDASState& state)
{
    TAMeDASLoad out;
    if (state.FileName.empty() || !FileExists(state.FileName)) return out;
    out.Loaded = true;
    try {
        ReadRecords(state.FileName, out);
    } catch (const std::exception& e) {
        out.Error = e.what();
        return out;
    }

    const std::size_t gridRows = out.Records.size() + 1;   // title row included
    const std::size_t hours = static_cast<std::size_t>(std::clamp(state.Period, EarPeriodMin, EarPeriodMax)) * 24;
    double heading = 0;
    if (gridRows > hours && !TryStrToDate(state.HeadingDate, heading)) {
        // The date that lies the length of the period before the end of the data.
        const std::string& text = out.Records[gridRows - hours - 1].Date;
        double d = 0;
        state.HeadingDate = TryStrToDate(text, d) ? FormatDateTime("yyyy/mm/dd", d) : text;
    }
    out.CalcEnabled = gridRows > 1;
    out.TakeEnabled = StrToFloatDefault(state.Coefficient, 1) != 1;
    if (IsBlankDateText(state.FromDate)) state.FromDate = state.HeadingDate;
    return out;
}

int NextDayRow(const std::vector<TAMeDASRecord>& records, int topRow)
{
    const int rows = static_cast<int>(records.size());
    if (topRow < 1 || topRow > rows) return -1;
    const double top = RecordDate(records, topRow);
    for (int r = topRow; r <= rows; ++r)
        if (RecordDate(records, r) > top) return r;
    return -1;
}

int PrevDayRow(const std::vector<TAMeDASRecord>& records, int topRow)
{
    const int rows = static_cast<int>(records.size());
    if (topRow < 1 || topRow > rows) return -1;
    const double x = RecordDate(records, topRow) - 1;
    for (int r = topRow; r > 1; --r)
        if (RecordDate(records, r) < x) return r + 1;
    return -1;
}
