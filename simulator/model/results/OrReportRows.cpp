#include "OrReportRows.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

std::string ReportNumberFormat(int decimals)
{
    if (decimals <= 0) return "#,0";
    return "#,0." + std::string(static_cast<std::size_t>(decimals > 8 ? 8 : decimals), '0');
}

TResultReportReader::TResultReportReader(std::vector<std::string> lines, int decimals,
                                         const std::string& fileName)
    : NumberFormat(ReportNumberFormat(decimals)), lines_(std::move(lines))
{
    if (lines_.empty())
        throw EWynError(Format("%s にはデータがありません。印刷できません", {fileName}));
}

void TResultReportReader::ReadControlLines()
{
    while (LineIndex < lines_.size()) {
        const auto fields = SplitCommaText(lines_[LineIndex]);
        const std::string tag = fields.empty() ? std::string() : fields[0];
        if (tag == "P") {
            if (Printed) NewPage = true;
        } else if (tag == "I") {
            BlockTitle = "【 " + (fields.size() > 1 ? fields[1] : std::string()) + " 】";
            if (Printed) NewPage = true;
        } else if (tag == "H") {
            const std::size_t n = fields.size();
            for (std::size_t k = 0; k + 3 <= n && k < Columns - 1; ++k) Headings[k] = fields[k + 1];
            if (n >= 2) Headings[Columns - 1] = fields[n - 1];
        } else {
            return;
        }
        ++LineIndex;
    }
}

bool TResultReportReader::NextRow(TRow& row)
{
    if (LineIndex < lines_.size()) ReadControlLines();
    if (LineIndex >= lines_.size()) {
        Printed = false;
        LineIndex = 0;
        NewPage = false;
        ReadControlLines();
        NewPage = false;
        return false;
    }
    const auto fields = SplitCommaText(lines_[LineIndex]);
    const std::size_t n = fields.size();
    row.fill(std::string());
    if (n > 1) row[0] = FormatDateTime("mm/dd", StrToDate(fields[1]));
    row[1] = (n > 2 && fields[2] == "1") ? "*" : "";
    for (std::size_t f = 3; f + 1 < n && f - 1 < Columns - 1; ++f)
        row[f - 1] = FormatFloat(NumberFormat, StrToFloat(fields[f]));
    if (n >= 4) row[Columns - 1] = FormatFloat(NumberFormat, StrToFloat(fields[n - 1]));
    ++LineIndex;
    Printed = true;
    return true;
}
