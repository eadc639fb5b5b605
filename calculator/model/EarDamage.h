#pragma once
// The damage curve: damaged-grain rate (percent) day by day after heading,
//   Rate(t) = a^(b^t) * (K * f * h * j * m * n * (z / 15)),  t = 0, Interval, ... <= MaxDays.
#include <cstdint>
#include <string>
#include <vector>

// One point of the curve.
struct TBlastCount {
    std::uint16_t Day = 0;  // days after heading
    long double Rate = 0;   // damaged-grain rate in percent
};

// The texts of the main window's parameter fields, as typed (design-time texts as
// defaults), and the state of the check box "出穂後の低温係数".
struct TBlastParamTexts {
    std::string K = "70";
    std::string a = "0.00002";
    std::string b = "0.9";
    std::string DayMax = "50";
    std::string DayInterval = "10";
    std::string EIL = "69.43";
    std::string z = "15.00";
    std::string f = "1";
    std::string h = "1";
    std::string j = "1";
    std::string m = "1";
    std::string n = "1";
    bool UseLowTemperature = true;  // check box "出穂後の低温係数"
    std::string Title;              // "計算タイトル："
};

// The values the calculation uses, after defaults and clamps.
struct TBlastParams {
    std::uint16_t K = 70;
    long double a = 0.00002L;
    long double b = 0.9L;
    std::uint16_t MaxDays = 50;
    std::uint16_t Interval = 10;
    long double EIL = 0;  // threshold, only the graph uses it
    long double z = 15;   // 0 .. 15
    long double f = 1;    // 0 .. 1
    long double h = 1;
    long double j = 1;
    long double m = 1;
    long double n = 1;  // 1 .. 9999; 1 when the check box is off
};

// Reads every field with its default and clamp (never fails).
TBlastParams ReadBlastParams(const TBlastParamTexts& texts);

// What the calculation made of the fields that were not used as typed: a text that
// is not a number (empty or not) replaced by its default, a whole number that does not
// fit in 16 bits kept as its low 16 bits. One message per field, in the order of the
// window; the n field only while the check box is on.
std::vector<std::string> BlastParamNotes(const TBlastParamTexts& texts);

// The warnings to show beside a result: the notes of the fields, then a rate above
// 100 % (with the largest rate).
std::vector<std::string> CurveWarnings(const TBlastParamTexts& texts,
                                       const std::vector<TBlastCount>& points);

// Refuses parameters the calculation cannot use, raising EWynError with the message
// to show: an Interval of 0, a MaxDays/Interval pair whose day sequence would wrap
// past 65535 (it would never end), a or b not above 0.
void CheckBlastParams(const TBlastParams& p);

// The general real power: exponent 0 gives 1; base 0 with a positive exponent gives
// 0; an integral exponent is computed by repeated multiplication (squaring), any
// other as exp(exponent * ln(base)).
long double GeneralPower(long double base, long double exponent);

// Appends one point per day of the sequence to list (never clears it). Checks first
// (CheckBlastParams) and raises EWynError before appending anything; also refuses
// (EWynError, nothing appended) a curve with a rate that is not finite or above 1e9.
void CalcBlastCounts(const TBlastParams& p, std::vector<TBlastCount>& list);
void CalcBlastCounts(const TBlastParamTexts& texts, std::vector<TBlastCount>& list);
