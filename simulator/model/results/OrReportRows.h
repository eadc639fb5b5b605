#pragma once
// How the result printout reads a result table file: the control lines "P" (page
// break), "I" (block title) and "H" (column headings), and the data rows turned into
// the eighteen printed columns (date, merge mark, fifteen values, total).
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Number pattern of the printout: "#,0", or "#,0." and up to eight zeros.
std::string ReportNumberFormat(int decimals);

class TResultReportReader {
public:
    static constexpr int Columns = 18;
    using TRow = std::array<std::string, Columns>;

    // lines: the table file's lines. An empty file raises EWynError naming the file.
    TResultReportReader(std::vector<std::string> lines, int decimals, const std::string& fileName);

    std::string NumberFormat;
    std::string BlockTitle;  // "【 title 】"
    std::array<std::string, Columns> Headings;
    bool Printed = false;  // a data row has been printed
    std::size_t LineIndex = 0;
    // Set when a control line asked for a new page before the next row; the reader of
    // the page clears it when it starts that page.
    bool NewPage = false;

    // Acts on the control lines at LineIndex, stopping at the first data line or at
    // the end of the lines.
    void ReadControlLines();
    // The next data row; false when there is none (then the reader starts over, so a
    // second pass begins like the first).
    bool NextRow(TRow& row);

private:
    std::vector<std::string> lines_;
};

// The lines of the conditions report laid out for a page `width` wide, `measure`
// giving the printed width of a text. A line that fits stays as it is; a wider one is
// broken into bands, at the last blank that lets a band fit or else after the last
// character that fits, and every further band starts with the line's own indent and
// four more blanks. Nothing of a line is left out.
std::vector<std::string> WrapReportLines(const std::vector<std::string>& lines, double width,
                                         const std::function<double(const std::string&)>& measure);
