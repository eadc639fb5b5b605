#pragma once
// The texts typed into the fields of the condition editors, turned into the values
// the data sets store: a field that is left empty stands for 0, anything else must be
// a number (an integer within the range the file keeps it in) or it is refused with a
// message naming the field and the range, before anything is stored or saved.
#include <string>
#include <string_view>

namespace oredit {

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

// The title rules of saving a data set whose file is `path`: empty (the editors'
// message), a title that cannot be a file name (CheckTitle), and a title other than
// the loaded one whose file exists already ("同じ名前のタイトルが存在します").
void CheckSaveTitle(const std::string& title, const std::string& loadedTitle,
                    const std::string& path);

}  // namespace oredit
