#pragma once
// The texts typed into the fields of the condition editors, turned into the values
// the data sets store: a value the run checks must lie in the run's range (empty is
// refused); in the other fields empty stands for 0, anything else must be a number (an
// integer within the range the file keeps it in). A text refused gets a message naming
// the field, the text and the range, before anything is stored or saved.
#include <string>
#include <string_view>
#include <vector>

#include "OrCondRange.h"

namespace oredit {

// A field whose value the run checks (OrCondRange.h): empty, not a number or outside
// the range is refused with "<field> には <range> の数値を入力してください（<text>）".
long double FieldInRange(std::string_view text, std::string_view field, TValueRange range);
// The same for a field that keeps a whole number ("... の整数を ...").
long long FieldIntInRange(std::string_view text, std::string_view field, TValueRange range);

// A number field; empty gives 0. Commas between the digits are ignored ("1,000").
long double FieldFloat(std::string_view text, std::string_view field);
// An integer field within min..max; empty gives 0, which must lie in the range too.
long long FieldInt(std::string_view text, std::string_view field, long long min, long long max);
// The same rules as a test: false where FieldFloat or FieldInt would refuse the text.
bool ReadFloat(std::string_view text, long double& value);
bool ReadInt(std::string_view text, long long min, long long max, long long& value);

// Two field texts that show the same value: equal texts, or two numbers that are equal
// (an empty text being 0).
bool SameValueText(std::string_view a, std::string_view b);

// The leaf-count field ("あと何枚葉が出るか") as the editors correct it when it is left:
// not a number or below 1 gives 1, above 15 gives 15.
int AdjustLeafCount(std::string_view text);

// A season date typed as "mm/dd" (blank, or the blank mask, gives 0) in the year; 0
// when the month and day do not form a date.
double FieldSeasonDate(std::string_view text, int year);

// A text of a weather day in column `column` of WeatherDayTexts, as the day editor
// and the weather table take it: precipitation, sunshine and temperatures numbers in
// the run's ranges or the missing mark 999, wind classes and wetness codes whole
// numbers, dew times numbers. Raises the message naming the day (`dateText`), the field
// and the range.
void CheckWeatherDayText(int column, std::string_view text, std::string_view dateText);
// Every text of a day that differs from the one the day showed (ReadWeatherDayTexts
// takes those), checked before any is stored.
void CheckWeatherDayTexts(const std::vector<std::string>& texts,
                          const std::vector<std::string>& shown);

// The title rules of saving a data set whose file is `path`: empty (the editors'
// message), a title that cannot be a file name (CheckTitle), and a title other than
// the loaded one whose file exists already ("同じ名前のタイトルが存在します").
void CheckSaveTitle(const std::string& title, const std::string& loadedTitle,
                    const std::string& path);

}  // namespace oredit
