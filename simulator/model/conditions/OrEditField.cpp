#include "OrEditField.h"

#include <climits>
#include <cmath>

#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

namespace oredit {

namespace {

std::string Shown(std::string_view text) {
    return text.empty() ? std::string("未入力") : "入力: " + std::string(text);
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool ReadFloat(std::string_view text, long double& value) {
    const std::string_view t = Trimmed(text);
    if (t.empty()) {
        value = 0;
        return true;
    }
    long double v = 0;
    if (!TryStrToFloat(RemoveCommas(t), v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ReadInt(std::string_view text, long long min, long long max, long long& value) {
    const std::string_view t = Trimmed(text);
    long long v = 0;
    if (!t.empty()) {
        int i = 0;
        if (!TryStrToInt(t, i)) return false;
        v = i;
    }
    if (v < min || v > max) return false;
    value = v;
    return true;
}

long double FieldFloat(std::string_view text, std::string_view field) {
    long double v = 0;
    if (!ReadFloat(text, v))
        throw EWynError(Format("%s には数値を入力してください（%s）", {field, Shown(text)}));
    return v;
}

long long FieldInt(std::string_view text, std::string_view field, long long min, long long max) {
    long long v = 0;
    if (!ReadInt(text, min, max, v))
        throw EWynError(Format("%s には %d から %d の整数を入力してください（%s）",
                               {field, min, max, Shown(text)}));
    return v;
}

bool SameValueText(std::string_view a, std::string_view b) {
    if (Trimmed(a) == Trimmed(b)) return true;
    long double x = 0, y = 0;
    return ReadFloat(a, x) && ReadFloat(b, y) && x == y;
}

int AdjustLeafCount(std::string_view text) {
    int n = 0;
    if (!TryStrToInt(text, n) || n < 1) return 1;
    return n > 15 ? 15 : n;
}

double FieldSeasonDate(std::string_view text, int year) {
    const std::string_view t = Trimmed(text);
    if (t.empty() || t == "/") return 0;
    return TextToDate(AddYear(t, year), 0);
}

void CheckSaveTitle(const std::string& title, const std::string& loadedTitle,
                    const std::string& path) {
    if (title.empty()) throw EWynError("タイトルが入力されていないと登録できません");
    CheckTitle(title);
    if (title != loadedTitle && FileExists(path)) throw EWynError("同じ名前のタイトルが存在します");
}

}  // namespace oredit
