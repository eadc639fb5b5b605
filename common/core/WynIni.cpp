// Profile (INI) files with the Windows rules. The file is kept as its list of lines
// so that writing a value changes only the line concerned.
#include "WynIni.h"

#include "WynError.h"
#include "WynText.h"

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <optional>

namespace {

// Every byte from 1 to 32 counts as blank, control characters included. NUL and bytes above 127 do
// not.
bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal ignoring the case of ASCII letters; every other byte must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The name of a "[name]" line, or nothing when the line does not open a section.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    // The last "]" closes the name, so "[a]b]" names "a]b". Text after it is ignored.
    const size_t close = t.rfind(']');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

struct KeyLine {
    // Both fields point into the line string, so a KeyLine is valid only while that line is
    // unchanged.
    std::string_view key;    // trimmed, as spelt in the file
    std::string_view value;  // trimmed, quotes not yet removed
};

// A "key=value" line; comments (';' first) and lines without '=' are none.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view t = Trim(line);
    // Section lines are excluded so that "[a=b]" never reads as a key. A line starting with "="
    // gives an empty key and is no key either.
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    KeyLine kl{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
    if (kl.key.empty()) return std::nullopt;
    return kl;
}

std::string_view Unquote(std::string_view v) {
    // Removes one pair of double quotes only when they enclose the whole value. A lone quote
    // stays.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Line index of the first key of the section, or nothing. With sections named
// twice, all of them are searched in file order; the first key found wins.
std::optional<size_t> FindKey(const std::vector<std::string>& lines, std::string_view section,
                              std::string_view key) {
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i])) {
            // Each section line switches the state, so keys under an unrelated section between two
            // parts of the same section are skipped.
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto kl = ParseKeyLine(lines[i]); kl && SameName(kl->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<size_t> FindSection(const std::vector<std::string>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (const auto name = SectionName(lines[i]); name && SameName(*name, section)) return i;
    return std::nullopt;
}

void CheckNoLineBreak(std::string_view text) {
    // A line break in a name or value would split the line when written and change the file's
    // meaning when read again.
    if (text.find_first_of("\r\n") != std::string_view::npos)
        throw EWynError("設定ファイルに改行を含む文字列は書き込めません");
}

}  // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
    struct stat st {};
    // A missing file or a missing folder on the path gives an empty profile. Any other stat
    // failure still goes on to ReadTextLines.
    if (::stat(path_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
    lines_ = ReadTextLines(path_);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const auto i = FindKey(lines_, Trim(section), Trim(key));
    if (!i) return std::string(def);
    // The line was matched by ParseKeyLine inside FindKey, so the optional here always holds a
    // value.
    return std::string(Unquote(ParseKeyLine(lines_[*i])->value));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const auto i = FindKey(lines_, Trim(section), Trim(key));
    if (!i) return def;
    // Quotes are removed before the number is read. Only an optional sign and decimal digits are
    // accepted, so "0x10", "12abc" and "" give def.
    const std::string_view v = Trim(Unquote(ParseKeyLine(lines_[*i])->value));
    size_t p = 0;
    bool negative = false;
    if (p < v.size() && (v[p] == '+' || v[p] == '-')) negative = v[p++] == '-';
    if (p == v.size()) return def;
    long long n = 0;
    for (; p < v.size(); ++p) {
        if (v[p] < '0' || v[p] > '9') return def;
        n = n * 10 + (v[p] - '0');
        // The limit INT_MAX + 1 lets "-2147483648" through while keeping the sum from overflowing.
        // "2147483648" then fails the range check below and gives def.
        if (n > static_cast<long long>(INT_MAX) + 1) return def;
    }
    if (negative) n = -n;
    if (n > INT_MAX || n < INT_MIN) return def;
    return static_cast<int>(n);
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(lines_, Trim(section)).has_value();
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(lines_, Trim(section), Trim(key)).has_value();
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    CheckNoLineBreak(section);
    CheckNoLineBreak(key);
    CheckNoLineBreak(value);
    section = Trim(section);
    key = Trim(key);
    // A key containing "=" would be read back as a different key and value.
    if (key.empty() || key.find('=') != std::string_view::npos)
        throw EWynError("設定ファイルのキー '" + std::string(key) + "' は使えません");

    if (const auto i = FindKey(lines_, section, key)) {
        // The whole line is rewritten. Text after the value, such as a trailing comment, is lost.
        const std::string spelt(ParseKeyLine(lines_[*i])->key);  // the file's spelling stays
        lines_[*i] = spelt + "=" + std::string(value);
        return;
    }
    const std::string line = std::string(key) + "=" + std::string(value);
    if (const auto head = FindSection(lines_, section)) {
        size_t last = *head;
        // Finds the last non-blank line of the section's first block. The new key goes right after
        // it, so blank lines that separate it from the next section stay after it.
        for (size_t i = *head + 1; i < lines_.size() && !SectionName(lines_[i]); ++i)
            if (!Trim(lines_[i]).empty()) last = i;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), line);
        return;
    }
    // Adds a blank line before a new section unless the file is empty or already ends with a blank
    // line.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

// Writes go only to lines_ until this is called. A profile that was never saved leaves the file
// untouched.
void TIniFile::UpdateFile() const { WriteTextLines(path_, lines_); }
