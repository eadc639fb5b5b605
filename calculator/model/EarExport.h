#pragma once
// The damage curve as a table, for the clipboard (tab-separated) and CSV files.
#include <string>
#include <vector>

#include "EarDamage.h"

// A header row and one row per point: "出穂後日数" (the day), "月日" ("yyyy/mm/dd" of
// headingDate + day; only when a heading date is known), "被害籾率(%)" (the rate in
// general format, up to 15 significant digits).
std::vector<std::vector<std::string>> CurveTable(const std::vector<TBlastCount>& points,
                                                 double headingDate);

// The table with tabs between the cells and a line feed after every row, as
// spreadsheets take it from the clipboard.
std::string CurveTabText(const std::vector<std::vector<std::string>>& table);

// The CSV lines of the table: texts quoted (QuoteItem), numbers as they are.
std::vector<std::string> CurveCsvLines(const std::vector<std::vector<std::string>>& table);

enum class TCsvEncoding { Cp932, Utf8 };

// Writes the table as a CSV file, CR LF after every line, through a temporary file:
// CP932, or UTF-8 with a byte-order mark (so that spreadsheets know it). Raises
// EWynError (a character CP932 cannot hold) or EFileError; the old file then stays.
void SaveCurveCsv(const std::string& path, const std::vector<std::vector<std::string>>& table,
                  TCsvEncoding encoding);
