#pragma once
// Lesion count from a KEVRANOT result folder: the cumulative 5 mm lesion count x read
// from "病斑数5mm累計.CSV" and the lesion index y = a ln(x) + b.
#include <string>
#include <string_view>
#include <vector>

struct TResultFolders {
    // false: "kevranot.ini" missing beside the program, or its execution folder
    // empty; the lesion window does not open.
    bool Available = false;
    // Why it is not available, in one line for the user (empty when available).
    std::string Reason;
    std::string ExecFolder;          // with trailing separator
    std::vector<std::string> Names;  // result folders without ".OXP", sorted by name
};

// programDir: the folder of the calculator's program file.
TResultFolders ListResultFolders(const std::string& programDir);

// Path of the table in the result folder resultName of execFolder.
std::string LesionFilePath(const std::string& execFolder, const std::string& resultName);

enum class TLesionLeaves { TopThree = 0, All = 1 };  // ComboBoxYousu index

struct TLesionCount {
    long double X = 0;
    std::string XText;  // general format, for Editx
};

// Reads x from the table; raises EWynError with one of the four messages of the
// window, or EConvertError when a count is not a number.
TLesionCount ReadLesionFile(const std::string& execFolder, const std::string& resultName,
                            TLesionLeaves leaves);

// y = a ln(x) + b when x > 2, otherwise y = x.
long double CalcLesionIndex(long double a, long double x, long double b);
// The same from the texts of Edita, Editx, Editb (EConvertError when one is not a
// number); the result as general-format text for Edity.
std::string CalcLesionIndexText(std::string_view a, std::string_view x, std::string_view b);

// GetLesionIndex: the text of Edity as a number (EConvertError when not), lowered to 15.
long double GetLesionIndex(std::string_view y);
