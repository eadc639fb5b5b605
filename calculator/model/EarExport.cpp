/*
 * Builds the damage curve as a table of strings once and renders that same table in two ways:
 * tab-separated text for the clipboard, and CSV lines written to a file. CurveTable runs first.
 * CurveTabText and CurveCsvLines only join its cells. SaveCurveCsv turns CurveCsvLines into a file
 * in one of two encodings.
 */
#include "EarExport.h"

#include "WynFormat.h"
#include "WynText.h"

namespace {

const char* const HeaderDay = "出穂後日数";
const char* const HeaderDate = "月日";
const char* const HeaderRate = "被害籾率(%)";

}  // namespace

std::vector<std::vector<std::string>> CurveTable(const std::vector<TBlastCount>& points,
                                                 double headingDate) {
    // A heading date of 0 means no date is known. The date column is then left out of the header
    // and of every row alike, so each row keeps the header's column count.
    const bool dated = headingDate != 0;
    std::vector<std::vector<std::string>> table;
    if (dated)
        table.push_back({HeaderDay, HeaderDate, HeaderRate});
    else
        table.push_back({HeaderDay, HeaderRate});
    for (const TBlastCount& p : points) {
        std::vector<std::string> row{IntToStr(p.Day)};
        // Each row's date is the heading date plus that point's day count, so day 10 shows the
        // calendar day ten days after heading.
        if (dated) row.push_back(FormatDateTime("yyyy/mm/dd", headingDate + p.Day));
        row.push_back(FloatToStr(p.Rate));
        table.push_back(std::move(row));
    }
    return table;
}

std::string CurveTabText(const std::vector<std::vector<std::string>>& table) {
    std::string text;
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) text += '\t';
            text += row[i];
        }
        text += '\n';
    }
    return text;
}

std::vector<std::string> CurveCsvLines(const std::vector<std::vector<std::string>>& table) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < table.size(); ++r) {
        std::string line;
        for (std::size_t i = 0; i < table[r].size(); ++i) {
            if (i > 0) line += ',';
            const std::string& cell = table[r][i];
            long double v = 0;
            // The header and the dates are texts; days and rates are numbers.
            const bool number = r > 0 && TryStrToFloat(cell, v);
            line += number ? cell : QuoteItem(cell);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void SaveCurveCsv(const std::string& path, const std::vector<std::vector<std::string>>& table,
                  TCsvEncoding encoding) {
    const std::vector<std::string> lines = CurveCsvLines(table);
    // CP932 output goes through WriteTextLines. The UTF-8 path builds the bytes itself so that the
    // byte-order mark comes first and every line ends in CR LF.
    if (encoding == TCsvEncoding::Cp932) {
        WriteTextLines(path, lines);
        return;
    }
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    WriteFileBytesAtomic(path, bytes);
}
