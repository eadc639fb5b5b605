#pragma once
// Field observations for fitting a model: a CSV file of counts made on dates of the
// season, per line and race or for the whole field. The reader knows the layout of the
// file only; what lines, races, quantities and dates exist is given by the caller.
//
// Layout: a heading line, then one row per date and place. The heading names the
// columns: "date" (required), "line" and "race" (optional; an empty item means the
// whole field, or all races), and one or more quantity columns. An empty quantity item
// means "not counted". UTF-8 (with or without byte-order mark) or CP932; CR LF or LF.
// Dates yyyy-mm-dd or yyyy/mm/dd.
#include <string>
#include <vector>

struct TObservation {
    double Date = 0;        // days since 1899-12-30
    std::string Line;       // empty: the whole field
    std::string Race;       // empty: all races together
    std::string Quantity;   // the column's name
    long double Value = 0;  // as counted, not negative
    int FileLine = 0;       // line of the file, from 1
};

// What the observations may name: the span of dates (inclusive), the lines, races and
// quantity columns there are.
struct TObservedScope {
    double FirstDate = 0;
    double LastDate = 0;
    std::vector<std::string> Lines;
    std::vector<std::string> Races;
    std::vector<std::string> Quantities;
};

// Reads the file. A heading without "date" or without a known quantity, an unknown
// column, a date that is no date or lies outside the span, an unknown line or race, a
// value that is no number or negative, a row of too many or too few items, and the
// same date, line, race and quantity twice are refused with EWynError naming the
// file and its line. A file without observations is refused too.
std::vector<TObservation> ReadObservations(const std::string& path, const TObservedScope& scope);
// The same for the file's content (`path` names it in the messages).
std::vector<TObservation> ParseObservations(const std::string& bytes, const std::string& path,
                                            const TObservedScope& scope);

// The content as UTF-8 text: kept as it is when it is valid UTF-8 (a byte-order mark
// removed), otherwise read as CP932 (bytes CP932 does not define become U+FFFD).
std::string ObservedText(const std::string& bytes);

// One CSV row: items separated by commas, an item in double quotes may hold commas and
// doubled quotes; blanks around an unquoted item are dropped.
std::vector<std::string> SplitCsvRow(const std::string& row);
