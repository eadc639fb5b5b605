#include "OrReportRows.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

std::string ReportNumberFormat(int decimals) {
    // Decimals above eight are cut to eight, so 2 gives "#,0.00" and 12 gives eight zeros.
    if (decimals <= 0) return "#,0";
    return "#,0." + std::string(static_cast<std::size_t>(decimals > 8 ? 8 : decimals), '0');
}

TResultReportReader::TResultReportReader(std::vector<std::string> lines, int decimals,
                                         const std::string& fileName)
    : NumberFormat(ReportNumberFormat(decimals)), lines_(std::move(lines)) {
    if (lines_.empty())
        throw EWynError(Format("%s にはデータがありません。印刷できません", {fileName}));
}

void TResultReportReader::ReadControlLines() {
    while (LineIndex < lines_.size()) {
        const auto fields = SplitCommaText(lines_[LineIndex]);
        const std::string tag = fields.empty() ? std::string() : fields[0];
        if (tag == "P") {
            // A page break counts only after a row has been printed, so control lines at the top
            // of the file never make an empty first page.
            if (Printed) NewPage = true;
        } else if (tag == "I") {
            BlockTitle = "【 " + (fields.size() > 1 ? fields[1] : std::string()) + " 】";
            if (Printed) NewPage = true;
        } else if (tag == "H") {
            const std::size_t n = fields.size();
            // Middle headings fill from the left and stop before the last field, which always goes
            // to the total column. For "H,日付,合,A,合計" (n 5), Headings 0 to 2 get 日付, 合 and A, and
            // Headings[17] gets 合計.
            for (std::size_t k = 0; k + 3 <= n && k < Columns - 1; ++k) Headings[k] = fields[k + 1];
            if (n >= 2) Headings[Columns - 1] = fields[n - 1];
        } else {
            // LineIndex is not moved, so NextRow takes this line, even an empty one, as a data
            // row.
            return;
        }
        ++LineIndex;
    }
}

bool TResultReportReader::NextRow(TRow& row) {
    if (LineIndex < lines_.size()) ReadControlLines();
    if (LineIndex >= lines_.size()) {
        Printed = false;
        LineIndex = 0;
        NewPage = false;
        // Reading the leading control lines again restores the first block's title and headings
        // for the next pass.
        ReadControlLines();
        NewPage = false;
        return false;
    }
    const auto fields = SplitCommaText(lines_[LineIndex]);
    const std::size_t n = fields.size();
    row.fill(std::string());
    if (n > 1) row[0] = FormatDateTime("mm/dd", StrToDate(fields[1]));
    row[1] = (n > 2 && fields[2] == "1") ? "*" : "";
    // Field f goes to column f - 1, so field 3 is the first value column. The last field is kept
    // out here because it is the total.
    for (std::size_t f = 3; f + 1 < n && f - 1 < Columns - 1; ++f)
        row[f - 1] = FormatFloat(NumberFormat, StrToFloat(fields[f]));
    if (n >= 4) row[Columns - 1] = FormatFloat(NumberFormat, StrToFloat(fields[n - 1]));
    ++LineIndex;
    Printed = true;
    return true;
}

namespace {

// UTF-8 continuation bytes have 10 as their top bits, so cutting only before other bytes never
// splits a character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::vector<std::string> WrapReportLines(const std::vector<std::string>& lines, double width,
                                         const std::function<double(const std::string&)>& measure) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (measure(line) <= width) {
            out.push_back(line);
            continue;
        }
        const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
        const std::string further(indent + 4, ' ');
        std::string text = line;
        std::size_t lead = indent;  // blanks at the start of the band that carry no text
        while (true) {
            if (measure(text) <= width) {
                out.push_back(text);
                break;
            }
            // The longest start of the text that fits, but at least one character of
            // the text after the band's blanks, so that every band moves on.
            std::size_t fit = lead;
            for (std::size_t i = lead + 1; i <= text.size(); ++i) {
                if (i < text.size() && !StartsCharacter(text[i])) continue;
                if (measure(text.substr(0, i)) > width) {
                    if (fit == lead) fit = i;
                    break;
                }
                fit = i;
            }
            // Prefer a break at a blank inside the part that fits.
            std::size_t cut = fit;
            const std::size_t blank = fit < text.size() ? text.rfind(' ', fit) : std::string::npos;
            // For "aa bbbb" with room for "aa bb", fit is 5 and text[5] is not a blank, so the cut
            // moves back to the blank at 2. The band is "aa", and "bbbb" starts the next band.
            // With no blank after lead, the cut falls mid-word at fit.
            if (fit < text.size() && text[fit] == ' ') {
                cut = fit;
            } else if (blank != std::string::npos && blank > lead) {
                cut = blank;
            }
            std::string band = text.substr(0, cut);
            // On an all-blank band find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // band becomes empty.
            band.erase(band.find_last_not_of(' ') + 1);
            out.push_back(band);
            const std::size_t next = text.find_first_not_of(' ', cut);
            if (next == std::string::npos) break;
            // The new indent is counted as lead, so those blanks are never taken as progress by
            // the fit search.
            text = further + text.substr(next);
            lead = further.size();
        }
    }
    return out;
}
