#include "EarDamage.h"

#include <climits>
#include <cmath>

#include "EarConsts.h"
#include "EarFuncs.h"
#include "WynError.h"
#include "WynFormat.h"

namespace {

// Integral power by squaring, as the floating-point unit's library has always done it.
long double IntPower(long double base, long long exponent) {
    unsigned long long e = exponent < 0 ? static_cast<unsigned long long>(-exponent)
                                        : static_cast<unsigned long long>(exponent);
    long double result = 1;
    long double x = base;
    while (e != 0) {
        if (e & 1u) result *= x;
        e >>= 1;
        if (e != 0) x *= x;
    }
    return exponent < 0 ? 1 / result : result;
}

// Largest rate the graph is asked to draw; the typed fields reach at most
// 65535 * 9999 (a^(b^t) <= 1 for 0 < a <= 1), larger values only come from a base a
// above 1 in the settings file.
constexpr long double MaxRate = 1e9L;

}  // namespace

TBlastParams ReadBlastParams(const TBlastParamTexts& t) {
    TBlastParams p;
    p.K = StrToWordDefault(t.K, 70);
    p.a = StrToFloatDefault(t.a, 0.00002L);
    p.b = StrToFloatDefault(t.b, 0.9L);
    p.MaxDays = StrToWordDefault(t.DayMax, 50);
    p.Interval = StrToWordDefault(t.DayInterval, 10);
    p.EIL = StrToFloatDefault(t.EIL, 0);
    p.z = ReadClamped(t.z, 15, 0);
    p.f = ReadClamped(t.f, 1, 0);
    p.h = ReadClamped(t.h, 1, 0);
    p.j = ReadClamped(t.j, 1, 0);
    p.m = ReadClamped(t.m, 1, 0);
    p.n = t.UseLowTemperature ? ReadClamped(t.n, 9999, 1) : 1;
    return p;
}

namespace {

// The note of a field read with a default, or none.
void NoteNumber(std::vector<std::string>& notes, const char* label, const std::string& text,
                long double def) {
    long double v = 0;
    if (TryStrToFloat(text, v)) return;
    const std::string used = FloatToStr(def);
    if (TrimBlanks(text).empty())
        notes.push_back(Format(EarMsgNoteEmpty, {label, used}));
    else
        notes.push_back(Format(EarMsgNoteNotNumber, {label, text, used}));
}

// The note of a 16-bit whole number read with a default or wrapped, or none.
void NoteWord(std::vector<std::string>& notes, const char* label, const std::string& text,
              std::uint16_t def) {
    int v = 0;
    if (!TryStrToInt(text, v)) {
        const std::string used = IntToStr(def);
        if (TrimBlanks(text).empty())
            notes.push_back(Format(EarMsgNoteEmpty, {label, used}));
        else
            notes.push_back(Format(EarMsgNoteNotNumber, {label, text, used}));
    } else if (v < 0 || v > 0xFFFF) {
        notes.push_back(Format(EarMsgNoteWrapped,
                               {label, TrimBlanks(text), IntToStr(StrToWordDefault(text, def))}));
    }
}

}  // namespace

std::vector<std::string> BlastParamNotes(const TBlastParamTexts& t) {
    std::vector<std::string> notes;
    NoteWord(notes, "被害籾率上限値(K)", t.K, 70);
    NoteNumber(notes, "係数(a)", t.a, 0.00002L);
    NoteNumber(notes, "定数項(b)", t.b, 0.9L);
    NoteWord(notes, "最大日数", t.DayMax, 50);
    NoteWord(notes, "日付間隔", t.DayInterval, 10);
    NoteNumber(notes, "閾値", t.EIL, 0);
    NoteNumber(notes, "病斑数", t.z, 15);
    NoteNumber(notes, "罹病性系統の混植率比", t.f, 1);
    NoteNumber(notes, "圃場抵抗性", t.h, 1);
    NoteNumber(notes, "施肥水準", t.j, 1);
    NoteNumber(notes, "薬剤散布の効果", t.m, 1);
    if (t.UseLowTemperature) NoteNumber(notes, "出穂後の低温係数", t.n, 9999);
    return notes;
}

std::vector<std::string> CurveWarnings(const TBlastParamTexts& texts,
                                       const std::vector<TBlastCount>& points) {
    std::vector<std::string> warnings = BlastParamNotes(texts);
    long double top = 0;
    for (const TBlastCount& c : points)
        if (c.Rate > top) top = c.Rate;
    if (top > 100) warnings.push_back(Format(EarMsgRateOver100, {FormatFloat("#,0.00", top)}));
    return warnings;
}

void CheckBlastParams(const TBlastParams& p) {
    if (p.Interval == 0) throw EWynError(EarMsgIntervalZero);
    // The last day of the sequence plus Interval must still fit in 16 bits, or the
    // day counter wraps and the sequence never ends.
    unsigned last = (p.MaxDays / p.Interval) * static_cast<unsigned>(p.Interval);
    if (last + p.Interval > 0xFFFFu) throw EWynError(EarMsgDaysWrap);
    // 0 is a base the curve has (a = 0: no damage); only a negative base, which a real
    // power does not take, is refused.
    if (!(p.a >= 0)) throw EWynError(Format(EarMsgBasePositive, {"係数(a)"}));
    if (!(p.b >= 0)) throw EWynError(Format(EarMsgBasePositive, {"定数項(b)"}));
}

long double GeneralPower(long double base, long double exponent) {
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    if (std::trunc(exponent) == exponent &&
        std::fabs(exponent) <= static_cast<long double>(INT_MAX))
        return IntPower(base, static_cast<long long>(exponent));
    return std::exp(exponent * std::log(base));
}

void CalcBlastCounts(const TBlastParams& p, std::vector<TBlastCount>& list) {
    CheckBlastParams(p);
    std::vector<TBlastCount> points;
    const long double limit = p.K * p.f * p.h * p.j * p.m * p.n * (p.z / 15);
    std::uint16_t t = 0;
    while (t <= p.MaxDays) {
        TBlastCount c;
        c.Day = t;
        long double P = GeneralPower(p.a, GeneralPower(p.b, t));
        c.Rate = P * limit;
        if (!std::isfinite(c.Rate) || c.Rate > MaxRate) throw EWynError(EarMsgRateTooLarge);
        points.push_back(c);
        if (p.MaxDays - t < p.Interval) break;  // the next day would pass MaxDays
        t = static_cast<std::uint16_t>(t + p.Interval);
    }
    list.insert(list.end(), points.begin(), points.end());
}

void CalcBlastCounts(const TBlastParamTexts& texts, std::vector<TBlastCount>& list) {
    CalcBlastCounts(ReadBlastParams(texts), list);
}
