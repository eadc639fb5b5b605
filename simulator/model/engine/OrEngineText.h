#pragma once
// Texts shared by the engine's result files: header lines and the item writers.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "WynFormat.h"

namespace OrEngineText {

inline constexpr const char* PlantHeader1 =
    "開始日,終了日,生育日数,感染最大葉,初期感染葉,イネレコード数,葉数";
inline constexpr const char* PlantHeader3 =
    "日付,侵入率変動係数,侵入定着率(12),(15),(18),(21),(24),(3),(6),(9),最高侵入率係数(12),(15),("
    "18),(21),(24),(3),(6),(9),侵入率比(12),(15),(18),(21),(24),(3),(6),(9)";
inline constexpr const char* RatioHeader = "日付,侵入率比合計,(12),(15),(18),(21),(24),(3),(6),(9)";
inline constexpr const char* LeafHeader =
    "開始葉令,葉面積,計算終了日,生育日数,50%伸長日,完全伸長日,菌70%感染日,菌80%感染日,菌100%感染日,"
    "葉レコード件数,感染菌件数,葉面積率,計算用葉面積";
inline constexpr const char* LeafRecordHeader =
    "日付,抽出度,病斑面積,病斑占有面積,残存葉面積,誘導抵抗面積,防除能力,感受性指数(病斑),"
    "感受性指数(老熟),感受性指数(気温),侵入可能葉面積,乾燥時付着分生胞子数,侵入定着した胞子数,葉令("
    "12),(15),(18),(21),(24),(3),(6),(9),分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),付着胞子数("
    "12),(15),(18),(21),(24),(3),(6),(9),離脱胞子数(12),(15),(18),(21),(24),(3),(6),(9),残存胞子数("
    "12),(15),(18),(21),(24),(3),(6),(9)";
inline constexpr const char* GermHeader =
    "成長開始日,菌レース名,菌レース値,菌数,感染日,感染葉,初期感染分配率,誘導抵抗性,"
    "誘導抵抗性発現病斑長径,誘導抵抗性持続日数,突然変異発生べき数,分配率(自家),分配率(他家),"
    "安定化淘汰係数,レコード件数";
inline constexpr const char* GermRecordHeader =
    "日付,病斑長径,潜伏中の病斑数,病斑形状,乾燥付着分生胞子数,侵入定着した胞子数, 病斑面積, "
    "1mm病斑,5mm病斑,付着分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),分生胞子数(12),(15),(18),("
    "21),(24),(3),(6),(9),離脱分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),残存分生胞子数(12),("
    "15),(18),(21),(24),(3),(6),(9),外部からの付着分生胞子数(12),(15),(18),(21),(24),(3),(6),(9)";

// "yyyy/mm/dd"; the date 0 prints as 1899/12/30.
std::string DateText(double date);
// General float form (up to 15 significant digits).
std::string Num(long double value);
std::string IntText(long long value);

// Writes a result file (WriteTextLinesBuffered: the run syncs its folder at the end)
// unless one of its values is not finite: an item "INF", "-INF" or "NAN" stops the run
// with a message naming the file, the line and the item instead of being written.
void WriteResultLines(const std::string& path, const std::vector<std::string>& lines);
// The same check for line `number` (from 1) of the file at path; AddResultLine then
// appends it to the file's bytes (AppendTextLine), for WriteBytesBuffered.
void CheckResultLine(const std::string& path, std::size_t number, std::string_view line);
void AddResultLine(std::string& bytes, const std::string& path, std::size_t number,
                   std::string_view line);

// The text of one result file gathered straight into its bytes (CP932, CR LF), line by
// line: numbers are formatted in place, and a value that is not finite stops the run
// with the message of CheckResultLine (the file, the line, the item) before anything
// is written. Each thread reuses one buffer: one file at a time per thread.
class TResultText {
public:
    explicit TResultText(std::string path);
    TResultText(const TResultText&) = delete;
    TResultText& operator=(const TResultText&) = delete;

    // A whole line (a heading).
    void Line(std::string_view line);
    // An item followed by a comma: a text, FloatToStr of a number, an integer, a date
    // (DateText).
    void Item(std::string_view text);
    void Num(long double value);
    void Int(long long value);
    void Date(double date);
    template <std::size_t N>
    void Nums(const std::array<long double, N>& values) {
        for (const long double v : values) Num(v);
    }
    template <std::size_t N>
    void Nums(const std::array<double, N>& values) {
        for (const double v : values) Num(v);
    }
    // Ends the line with `end` (the files' ":").
    void EndLine(std::string_view end);
    // Writes the file (WriteBytesBuffered).
    void Write();
    const std::string& Path() const { return path_; }

private:
    char* Room(std::size_t size);
    void Append(std::string_view text);
    [[noreturn]] void NotFinite(std::string_view item) const;

    std::string path_;
    std::string& bytes_;
    std::size_t used_ = 0;
    std::size_t lines_ = 0;  // lines ended so far
};

// Appends the item followed by a comma.
inline void AddItem(std::string& line, const std::string& item) {
    line += item;
    line += ',';
}
// Appends Num(value) followed by a comma.
inline void AddNum(std::string& line, long double value) {
    AppendFloatToStr(line, value);
    line += ',';
}
template <std::size_t N>
void AddItems(std::string& line, const std::array<long double, N>& values) {
    for (long double v : values) AddNum(line, v);
}

}  // namespace OrEngineText
