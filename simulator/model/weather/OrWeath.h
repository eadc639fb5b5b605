#pragma once
// Weather data set of one season: one day record per calendar day, the day cursor the
// engine reads through, the quantities derived from the current day, the own weather
// file (OWE) and the imports that fill the set (AMeDAS station files, MORVICAN saved
// weather files, dew files), the hand-made new set and the merging of sets.
//
// One class, implemented in one file per concern: OrWeath.cpp (records, cursor, own
// file, new set, merging, the editors' day table), OrWeatFactor.cpp (the derived
// quantities), OrWeatAmedas.cpp, OrWeatMorvican.cpp and OrWeatDew.cpp (the imports).
//
// Periods of a day are 0..7 and stand for 12, 15, 18, 21, 24, 3, 6 and 9 o'clock; a
// day runs from noon of its date to noon of the next date. Dates are day counts since
// 1899-12-30 (double), whole days, always in the season year given at construction.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDMOrManage;
class THourlyFile;

inline constexpr int WeatherPeriodCount = 8;
inline constexpr int WeatherDewSlotCount = 5;

// Header line of the own weather file (checked on loading).
inline constexpr const char* WeatherFileHeader =
    "観測日付,降水量,日照時間,(気温,風力,降雨の有無)が８個[気象ファイル(Weather)]";

// One day. A plain value record; all fields 0 is the blank record.
struct TWeatherDay {
    double Date = 0;                                            // the day
    long double Precipitation = 0;                              // mm per day
    long double Sunshine = 0;                                   // hours per day
    std::array<long double, WeatherPeriodCount> Temperature{};  // degrees C per period
    std::array<std::int32_t, WeatherPeriodCount> Wind{};  // wind-force class 0..5, 999 missing
    std::array<std::uint8_t, WeatherPeriodCount> Rain{};  // 1 when it rained in the period
    std::array<std::uint8_t, WeatherPeriodCount>
        Wetness{};  // 0 dry, 1 dew, 2 heavy dew, 3 heavy dew and rain
    std::array<long double, WeatherDewSlotCount> DewOnset{};  // clock hour dew forms
    std::array<long double, WeatherDewSlotCount> DewHeavy{};  // clock hour from which dew is heavy
    std::array<long double, WeatherDewSlotCount> DewEnd{};    // clock hour dew disappears
    std::uint8_t Copied = 0;                                  // 1 on a day copied in by MergeFrom

    bool operator==(const TWeatherDay&) const = default;
};

// Layouts of an AMeDAS station file. Table: a heading line, then one line per hour
// with the date and the hour in columns of their own (item 0 closes the day when it
// changes, a missing value is 999). Download: as the national weather service's
// download site gives them today (see WynStation.h: the date and hour in one item,
// midnight as 0:00 of the next day, quality figures). Auto: Download when line 1 is
// the download line, otherwise Table. Generic: the plain hourly CSV with an ISO
// timestamp column; Power: the hourly point file of NASA POWER (both read through
// WynHourly; Auto recognises them by their first lines).
enum class TAmedasFormat { Auto, Table, Download, Generic, Power };

// The layout of a station file by its first lines (never Auto).
TAmedasFormat DetectAmedasFormat(const std::vector<std::string>& lines);

// Relative humidity limits (%) of the dew derived from the hourly humidity: an hour at
// or above the first is wet (dew), at or above the second heavily wet.
inline constexpr int DewHumidityLimit = 90;
inline constexpr int HeavyDewHumidityLimit = 95;

// What an import of the hourly layouts (Generic, Power) takes beyond the columns, and
// the notes it gives back.
struct TAmedasOptions {
    TAmedasFormat Format = TAmedasFormat::Auto;
    // Hours to add to the times of a file in UTC to get the local time.
    std::optional<int> UtcOffset;
    // Column (0-based) of the relative humidity; -1: none.
    int HumidityColumn = -1;
    // Derive the dew times of every day from the humidity (needs HumidityColumn).
    bool DewFromHumidity = false;
    // Out: what the import says of the file and its conversions, one line each (the
    // location and time standard, the sunshine from DNI, the wind height, the dew).
    std::vector<std::string> Notes;
};

class TWeather {
public:
    // The season year is the year every date of the set is placed in.
    explicit TWeather(int currentYear);
    explicit TWeather(const TDMOrManage& manage);

    int CurrentYear() const { return currentYear_; }

    std::string FileName;  // path of the file last read into the set
    std::string Title;     // title of the data set
    // One record per day from StartDate to EndDate: record i has Date = StartDate + i.
    // Change it only through the operations below so that this holds.
    std::vector<TWeatherDay> Days;
    double StartDate = 0;
    double EndDate = 0;
    double CurrentDate = 0;
    std::int32_t CurrentIndex = 0;  // -1 when CurrentDate lies outside the set

    // ---- Span and records ----
    void SetStartDate(double date) { StartDate = date; }
    void SetEndDate(double date) { EndDate = date; }
    // Rebuilds Days as blank records over the span. The list is empty afterwards also
    // when a check fails: "生成範囲の開始日が終了日より後になっています",
    // "生成範囲の開始日と終了日が同一年でありません".
    void GenerateDays();
    int DayCount() const { return static_cast<int>(Days.size()); }
    // trunc(date) - trunc(StartDate); -1 when negative or not below DayCount.
    int IndexOfDate(double date) const;
    int AddDay(const TWeatherDay& day);
    // Copy of the record; the blank record when the index is outside the list.
    void GetDay(int index, TWeatherDay& day) const;
    TWeatherDay GetDay(int index) const;
    // Nothing when the index is outside the list.
    void SetDay(int index, const TWeatherDay& day);
    static void ClearDay(TWeatherDay& day);
    // Date text (year/month/day, optional time) to a whole day in the season year.
    // A text that is not a date raises EConvertError naming the text.
    double ParseDate(std::string_view text) const;

    // ---- Day cursor ----
    void SetCurrentDate(double date);

    // Readers of the current day: 0 when the cursor is outside the set or an index is
    // outside its range (period 0..7, slot 0..4).
    double GetDate() const;
    long double GetPrecipitation() const;
    long double GetSunshine() const;
    long double GetTemperature(int period) const;
    std::int32_t GetWind(int period) const;
    std::uint8_t GetRain(int period) const;
    std::uint8_t GetWetness(int period) const;
    long double GetDewOnset(int slot) const;
    long double GetDewHeavy(int slot) const;
    long double GetDewEnd(int slot) const;
    std::uint8_t GetCopied() const;

    // Writers of the current day: nothing when the cursor is outside the set or an index
    // is outside its range.
    void SetPrecipitation(long double value);
    void SetSunshine(long double value);
    void SetTemperature(int period, long double value);
    void SetWind(int period, std::int32_t value);
    void SetRain(int period, std::uint8_t value);
    void SetWetness(int period, std::uint8_t value);
    void SetDewOnset(int slot, long double value);
    void SetDewHeavy(int slot, long double value);
    void SetDewEnd(int slot, long double value);

    // ---- Derived quantities (from the current day) ----
    long double DailyMeanTemperature() const;
    // Mean of all period temperatures of the days from..to (0 when to is before from).
    long double MeanTemperature(double from, double to) const;
    long double TemperatureResponse(int period) const;
    long double SunshineSum5() const;        // sum of days i-4..i; 0 when i < 3
    long double SunshineMean3() const;       // mean of days i-2..i; 0 when i < 2
    long double LaggedSunshineMean() const;  // mean of days i-9..i-3; 0 when i < 9
    int WetnessCodeSum() const;
    long double WetnessFactor(int period) const;
    long double RainIntensity() const;
    long double WindReductionFactor(int period) const;
    long double WindRootFactor(int period) const;

    // Wetness codes of one record from its dew times (slots 0..2) and rain flags.
    // Codes the rules do not reach are left as they were.
    void ComputeWetness(int index);

    // ---- Own weather file (OWE) ----
    // Missing file: "%s ファイルが見つかりません". Wrong header, no day line or a first day
    // line of fewer than 42 items: "指定されたファイルは保存気象ファイルではありません".
    // Wetness codes are recomputed from the dew times and rain flags.
    void LoadFromFile(const std::string& path);
    // Writes the set; FileName and Title are not changed. A set without days is never
    // written (no load would take the file): EWynError.
    void SaveToFile(const std::string& path) const;
    // Checks the title (CheckTitle), sets Title and saves to WeatherFileName(title).
    void SaveAsTitle(const TDMOrManage& manage, std::string_view title);

    // ---- Imports ----
    // AMeDAS hourly station file over the span firstDateText..lastDateText. Columns are
    // 0-based item indexes. message: empty, "結束値を平均にて設定しました" (missing
    // values replaced by neighbour means) or "欠測値で設定した値がありました" (some
    // values stayed missing, stored as 999).
    // In the download layout the date and the hour are both column 0, the other
    // columns must be value columns of the file (they also choose the station), and
    // a day's totals run from 1:00 to 0:00 of the next date; the title carries the
    // station's name in brackets. A missing value there (empty, or quality below 5)
    // is taken as 999 is in the table layout.
    void ImportAmedas(const std::string& path, std::string_view firstDateText,
                      std::string_view lastDateText, int dateColumn, int hourColumn,
                      int precipitationColumn, int windColumn, int temperatureColumn,
                      int sunshineColumn, std::string& message,
                      TAmedasFormat format = TAmedasFormat::Auto);
    // The same with the options of the hourly layouts. There the date and the hour are
    // both the timestamp column (Generic) or the YEAR and HR columns (Power); a
    // sunshine column of direct normal irradiance (DNI, ALLSKY_SFC_SW_DNI) gives one
    // sunshine hour for every hour whose mean reaches 120 W/m²; the title carries the
    // location of a POWER file. The span's year chooses the hours of a file of several
    // years.
    void ImportAmedas(const std::string& path, std::string_view firstDateText,
                      std::string_view lastDateText, int dateColumn, int hourColumn,
                      int precipitationColumn, int windColumn, int temperatureColumn,
                      int sunshineColumn, std::string& message, TAmedasOptions& options);
    // MORVICAN saved weather file (values in tenths). Title: file title + " MORVICANファイル".
    // An empty file leaves the set as it was.
    void ImportMorvican(const std::string& path);
    // Dew times of a dew file into the days of the set; columns 0-based; clear first
    // empties the dew times of every day (wetness codes are kept). Returns the number
    // of dew lines that fell on a day of the set.
    int ImportDew(const std::string& path, int dateColumn, int onsetColumn, int heavyColumn,
                  int endColumn, bool clear);

    // ---- New set and merging ----
    // A blank set over two "mm/dd" texts of the season year, titled with `now`
    // ("yyyy-mm-dd(hh-nn-ss)" + "新規作成気象データ"). A text that is not a date is refused.
    void GenerateByHand(std::string_view startText, std::string_view endText, double now);
    // Same, titled with the clock's current local date and time.
    void GenerateByHand(std::string_view startText, std::string_view endText);
    // Copies the source days S1..S2 to the days from T on, extending the set when
    // needed, and marks them copied. Refused, before anything changes, when T is before
    // StartDate, S1 before the source's start, S2 after the source's end, or the result
    // would reach past 31 December.
    void MergeFrom(const TWeather& source, double targetStart, double sourceFirst,
                   double sourceLast);

private:
    // The dew times and wetness codes of every day from the hourly relative humidity.
    void DewFromHumidity(const THourlyFile& file, TAmedasOptions& options, int year);

    const TWeatherDay* current() const;
    TWeatherDay* current();

    int currentYear_;
};

// ---- The day table of the weather editors ----
// 50 columns: date, precipitation, sunshine, then temperature, wind class, rain mark
// and wetness code of the eight periods, then onset, heavy dew and end of the five
// dew slots ("日付", "雨量", "日照", "気温12", "15", ... "消失1", "2" ... "5").
inline constexpr int WeatherTableColumns = 50;
enum : int {
    WeatherColDate = 0,
    WeatherColPrecipitation = 1,
    WeatherColSunshine = 2,
    WeatherColTemperature = 3,  // + period
    WeatherColWind = 11,        // + period
    WeatherColRain = 19,        // + period
    WeatherColWetness = 27,     // + period
    WeatherColDewOnset = 35,    // + slot
    WeatherColDewHeavy = 40,    // + slot
    WeatherColDewEnd = 45,      // + slot
};
std::vector<std::string> WeatherTableHeadings();
// The texts of one day as the table shows them: "mm/dd", one decimal for the
// amounts, temperatures and dew times, whole numbers for wind and wetness, "○"/"×".
std::vector<std::string> WeatherDayTexts(const TWeatherDay& day);
// Takes back into the day every text that differs from the text the day showed
// (`shown`, as WeatherDayTexts gave it); a text left as it was keeps the value it
// stood for, so nothing is rounded through the one-decimal display. Numbers that are
// not numbers become 0, rain is "○" or not. The date and the copied mark are kept.
void ReadWeatherDayTexts(TWeatherDay& day, const std::vector<std::string>& texts,
                         const std::vector<std::string>& shown);

// Title of a set made by an import in the new-set window: today as "yyyy-mm-dd",
// "作成", then the imported title.
std::string CreatedWeatherTitle(double today, std::string_view importedTitle);

// The clock's current local date and time as a date value.
double NowDateTime();
