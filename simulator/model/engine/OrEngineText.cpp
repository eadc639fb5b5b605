/*
 * Builds the text of result files and stops the run on a value that is not finite, before anything
 * is written. The free functions check whole lines for the items INF, -INF and NAN, then append or
 * write them. TResultText gathers one file's bytes in a buffer kept per thread, converts non-ASCII
 * text to CP932, ends lines with CR LF and counts lines so an error names its line. Construct it,
 * add items and lines, then call Write; a thread can build only one file at a time because every
 * TResultText on that thread shares the same buffer.
 */
#include "OrEngineText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

namespace OrEngineText {

std::string DateText(double date) {
    // The files write the same few hundred dates again and again: each thread keeps
    // the texts it has formed.
    struct TEntry {
        double Date = 0;
        bool Known = false;
        std::string Text;
    };
    thread_local std::array<TEntry, 1024> texts;
    std::uint64_t bits;
    std::memcpy(&bits, &date, sizeof bits);
    // The raw bits are multiplied and the top 10 bits of the 64-bit product (shift by 54) pick one
    // of the 1024 slots; a colliding date simply overwrites the slot.
    TEntry& entry = texts[(bits * 0x9E3779B97F4A7C15ULL) >> 54];
    // Comparing bytes rather than using == lets a NaN date match its own slot.
    if (!entry.Known || std::memcmp(&entry.Date, &date, sizeof date) != 0) {
        entry.Text = FormatDateTime("yyyy/mm/dd", date);
        entry.Date = date;
        entry.Known = true;
    }
    // Returned by value, so a later overwrite of the slot leaves the caller's text unchanged.
    return entry.Text;
}

std::string Num(long double value) { return FloatToStr(value); }

std::string IntText(long long value) { return IntToStr(value); }

void CheckResultLine(const std::string& path, std::size_t number, std::string_view line) {
    // (both texts hold an N: most lines are passed by one search)
    if (line.find('N') == std::string_view::npos) return;
    if (line.find("INF") == std::string_view::npos && line.find("NAN") == std::string_view::npos)
        return;
    // The items as written (a quoted name stays quoted here).
    std::size_t start = 0;
    // The `<=` also checks the empty item after a trailing comma; the last item, having no comma,
    // ends the loop at the break.
    while (start <= line.size()) {
        const std::size_t comma = line.find(',', start);
        const std::string_view item = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Only whole items match, so a text such as "NANO" passes.
        if (item == "INF" || item == "-INF" || item == "NAN")
            throw EWynError(
                Format("計算結果に数値でない値 %s が出たため計算を中止しました（%s の %d 行目）",
                       {std::string(item), path, static_cast<long long>(number)}));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

void AddResultLine(std::string& bytes, const std::string& path, std::size_t number,
                   std::string_view line) {
    CheckResultLine(path, number, line);
    AppendTextLine(bytes, line);
}

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0 || u >= 0x80) return false;
    }
    return true;
}

std::string& ThreadBuffer() {
    thread_local std::string bytes;
    return bytes;
}

}  // namespace

// bytes_ is the thread's buffer, which keeps its size across files; used_ starting at 0 means
// earlier content is simply overwritten.
TResultText::TResultText(std::string path) : path_(std::move(path)), bytes_(ThreadBuffer()) {
    if (bytes_.size() < 4096) bytes_.resize(4096);
}

char* TResultText::Room(std::size_t size) {
    // Resizing may move the data, so a pointer from an earlier Room is stale after this.
    if (used_ + size > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), used_ + size));
    return bytes_.data() + used_;
}

void TResultText::Append(std::string_view text) {
    if (text.empty()) return;
    // Text with a non-ASCII or NUL byte goes through CP932 conversion; pure ASCII is copied as is.
    if (!IsAscii(text)) {
        const std::string converted = Utf8ToCp932(text);
        std::memcpy(Room(converted.size()), converted.data(), converted.size());
        used_ += converted.size();
        return;
    }
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
}

void TResultText::NotFinite(std::string_view item) const {
    throw EWynError(
        Format("計算結果に数値でない値 %s が出たため計算を中止しました（%s の %d 行目）",
               {std::string(item), path_, static_cast<long long>(lines_ + 1)}));
}

void TResultText::Line(std::string_view line) {
    CheckResultLine(path_, lines_ + 1, line);
    Append(line);
    // An empty end appends only CR LF and counts the line.
    EndLine({});
}

void TResultText::Item(std::string_view text) {
    if (text == "INF" || text == "-INF" || text == "NAN") NotFinite(text);
    Append(text);
    *Room(1) = ',';
    ++used_;
}

void TResultText::Num(long double value) {
    // The room holds the number and its comma; the check comes after formatting so the message
    // shows the item as written.
    char* out = Room(FloatTextMax + 1);
    char* end = WriteFloatText(out, value);
    if (!std::isfinite(value))
        NotFinite(std::string_view(out, static_cast<std::size_t>(end - out)));
    *end++ = ',';
    used_ = static_cast<std::size_t>(end - bytes_.data());
}

void TResultText::Int(long long value) {
    char* out = Room(24);
    // 23 characters hold any long long (20 at most), leaving the 24th for the comma.
    char* end = std::to_chars(out, out + 23, value).ptr;
    *end++ = ',';
    used_ = static_cast<std::size_t>(end - bytes_.data());
}

void TResultText::Date(double date) { Item(DateText(date)); }

void TResultText::EndLine(std::string_view end) {
    Append(end);
    char* out = Room(2);
    out[0] = '\r';
    out[1] = '\n';
    used_ += 2;
    ++lines_;
}

// Only the first used_ bytes belong to this file; the rest are leftovers from earlier ones.
void TResultText::Write() { WriteBytesBuffered(path_, std::string_view(bytes_.data(), used_)); }

void WriteResultLines(const std::string& path, const std::vector<std::string>& lines) {
    // Every line is checked before the write starts, so a bad value leaves the file unwritten.
    for (std::size_t n = 0; n < lines.size(); ++n) CheckResultLine(path, n + 1, lines[n]);
    WriteTextLinesBuffered(path, lines);
}

}  // namespace OrEngineText
