#pragma once
// The calculator's own reading of an hourly AMeDAS station file and the browsing of
// its rows by day.
#include <string>
#include <vector>

// One hourly record as the grid shows it, columns 0..4 as texts.
struct TAMeDASRecord {
    std::string Date;   // "年月日"
    std::string Hour;   // "時"
    std::string Rain;   // "降水量"
    std::string Temp;   // "気温"
    std::string Sun;    // "日照"
};

// What the AMeDAS window holds in its controls and hands in and gets back.
struct TAMeDASState {
    std::string FileName;              // the dialog's file name (current file)
    std::string HeadingDate;           // text of MaskEditSyussiYMD ("yyyy/mm/dd" or blank)
    std::string FromDate;              // text of MaskEditFromYMD
    int Period = 10;                   // spin position, 10 .. 40 days
    std::string Coefficient = "1";     // text of EditTeion
};

struct TAMeDASLoad {
    // false: no file name or no such file; nothing changed, the rest is empty.
    bool Loaded = false;
    std::vector<std::string> HeadLines;     // MemoHead: lines that are not records
    std::vector<TAMeDASRecord> Records;     // grid rows 1 .. Records.size()
    // Empty when the whole file was read. Otherwise the message to show
    // ("指定されたAMeDASデータは項目数が少ないため使用できません" or a file error);
    // HeadLines and Records then hold what was read before it, and the state and
    // the two flags below were not touched.
    std::string Error;
    bool CalcEnabled = false;          // "計算": there is at least one record
    bool TakeEnabled = false;          // "係数を取りこむ": Coefficient (default 1) differs from 1
};

// Reads the file state.FileName. When read fully, proposes the heading date (when
// the text of HeadingDate is not a valid date and there are more than Period * 24
// grid rows, title row counted: the date of grid row (rows - Period * 24), as
// "yyyy/mm/dd"), and copies HeadingDate into a blank FromDate.
// The grid of the window has Records.size() + 1 rows (row 0: EarAMeDASColumnTitles).
TAMeDASLoad LoadAMeDASFile(TAMeDASState& state);

// A mask text without any digit (empty, "    /  /  ", "____/__/__", "//").
bool IsBlankDateText(const std::string& text);

// Browsing by day; rows are grid rows (1 .. records.size()); dates are parsed from
// the records (EConvertError when one is not a date). Each returns the new top row,
// or -1 when nothing is to happen.
// "翌日": the first row below top whose date is later than top's date.
int NextDayRow(const std::vector<TAMeDASRecord>& records, int topRow);
// "前日": X = date of top - 1; going up from top while the row is above 1, the first
// row with a date before X; the row below it.
int PrevDayRow(const std::vector<TAMeDASRecord>& records, int topRow);
