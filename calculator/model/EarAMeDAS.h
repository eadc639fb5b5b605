#pragma once
// Hourly station files for the cooling degrees: the readers of their layouts, the
// check of the temperature column, and the browsing of the rows by day.
#include <string>
#include <vector>

// One hourly record as the grid shows it, columns 0..4 as texts.
struct TAMeDASRecord {
    std::string Date;  // "年月日"
    std::string Hour;  // "時"
    std::string Rain;  // "降水量"
    std::string Temp;  // "気温"
    std::string Sun;   // "日照"
    // No observation of the temperature this hour (a reader's own mark of it, such
    // as an empty value or a low quality): neither summed nor counted.
    bool TempMissing = false;
};

// What the AMeDAS window holds in its controls and hands in and gets back.
struct TAMeDASState {
    std::string FileName;           // the dialog's file name (current file)
    std::string HeadingDate;        // text of MaskEditSyussiYMD ("yyyy/mm/dd" or blank)
    std::string FromDate;           // text of MaskEditFromYMD
    int Period = 10;                // spin position, 10 .. 40 days
    std::string Coefficient = "1";  // text of EditTeion
};

struct TAMeDASLoad {
    // false: no file name or no such file; nothing changed, the rest is empty.
    bool Loaded = false;
    // A file name was given but the file is not there (a remembered file that was
    // moved or deleted); Loaded is false.
    bool Missing = false;
    std::vector<std::string> HeadLines;  // MemoHead: lines that are not records
    std::vector<TAMeDASRecord> Records;  // grid rows 1 .. Records.size()
    // Empty when the whole file was read. Otherwise the message to show
    // ("指定されたAMeDASデータは項目数が少ないため使用できません" or a file error);
    // HeadLines and Records then hold what was read before it, and the state and
    // the two flags below were not touched.
    std::string Error;
    bool CalcEnabled = false;  // "計算": there is at least one record
    bool TakeEnabled = false;  // "係数を取りこむ": Coefficient (default 1) differs from 1
    // Not empty when the temperature column cannot hold temperatures
    // (TemperatureWarning); the file is read all the same.
    std::string Warning;
};

// A layout of hourly station files. LoadAMeDASFile reads the file's lines once and
// gives them to the first reader that recognises them.
class TStationReader {
public:
    virtual ~TStationReader() = default;
    // True when the lines are in this reader's layout.
    virtual bool Recognises(const std::vector<std::string>& lines) const = 0;
    // Appends the lines that are not records to out.HeadLines (in file order) and one
    // record per hour to out.Records: Date as a date text ("yyyy/mm/dd"), Hour as a whole
    // number, where hour 0 is the midnight that closes the day before (as 24 of that
    // day), the values as texts, TempMissing for an hour without a temperature.
    // Raises EWynError with the message to show (naming `path`, the file the lines are
    // from, where it helps); what was appended before stays.
    virtual void Read(const std::vector<std::string>& lines, const std::string& path,
                      TAMeDASLoad& out) const = 0;
};

// The calculator's own layout: record lines are lines with a comma that begin with two
// characters reading as a whole number other than 0; the title line names the columns
// by fields beginning with "年月日", "時", "降水量", "気温" and "日照時間". The title line
// is the first record line; but when that line names no column and a line before it
// (a heading line) has fields beginning with "年月日", "時" and "気温", the heading line
// is the title line and the first record line is a record. Without names the columns
// are 0..4 (date, hour, precipitation, temperature, sunshine). Recognises every file.
class TOwnStationReader : public TStationReader {
public:
    bool Recognises(const std::vector<std::string>& lines) const override;
    void Read(const std::vector<std::string>& lines, const std::string& path,
              TAMeDASLoad& out) const override;
};

// Files as the national weather service's download site gives them (line 1
// "ダウンロードした時刻：…", read by WynStation): the first station that has a
// temperature item gives 気温, and its 降水量 and 日照時間 when it has them; a value
// without observation (empty, or quality below 5) is an empty text, and a temperature
// without observation is TempMissing. A midnight, 0:00 of the next date, keeps that date
// with hour 0. With several stations a head line names the one read.
class TDownloadStationReader : public TStationReader {
public:
    bool Recognises(const std::vector<std::string>& lines) const override;
    void Read(const std::vector<std::string>& lines, const std::string& path,
              TAMeDASLoad& out) const override;
};

// The hourly files of any station or grid cell (WynHourly): the plain hourly CSV with
// an ISO timestamp column and the NASA POWER hourly file. 気温 is the temperature
// column (T2M), 降水量 and 日照時間 the precipitation and sunshine columns when there are
// any, the sunshine taken from the direct normal irradiance (ALLSKY_SFC_SW_DNI, one hour
// at 120 W/m² or more) where the file has no sunshine column. An hour ending at
// midnight is 0:00 of the next date, hour 0, as in the download layout. A file in UTC
// is refused (the calculator has no offset to convert it). The head lines are the
// POWER header, and the file's description.
class THourlyStationReader : public TStationReader {
public:
    bool Recognises(const std::vector<std::string>& lines) const override;
    void Read(const std::vector<std::string>& lines, const std::string& path,
              TAMeDASLoad& out) const override;
};

// The readers LoadAMeDASFile asks, in order; the calculator's own layout last.
const std::vector<const TStationReader*>& StationReaders();

// The warning for a temperature column of which no value can be a temperature of a
// growing season: every value (missing hours left out) is 0, outside -30 .. 45 °C, or
// not a number. Empty when one value is plausible, or when there are no values.
std::string TemperatureWarning(const std::vector<TAMeDASRecord>& records);

// Reads the file state.FileName. When read fully, proposes the heading date (when
// the text of HeadingDate is not a valid date and there are more than Period * 24
// grid rows, title row counted: the date of grid row (rows - Period * 24), as
// "yyyy/mm/dd"), and copies HeadingDate into a blank FromDate.
// The grid of the window has Records.size() + 1 rows (row 0: EarAMeDASColumnTitles).
// The file is read by the first of the readers that recognises it.
TAMeDASLoad LoadAMeDASFile(TAMeDASState& state, const std::vector<const TStationReader*>& readers);
TAMeDASLoad LoadAMeDASFile(TAMeDASState& state);  // with StationReaders()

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
