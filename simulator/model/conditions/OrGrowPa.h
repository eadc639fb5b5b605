#pragma once
// Growth conditions (file extension OGP): the leaf age at the start of the calculation,
// the leaves still to emerge, emergence interval and area of each leaf position and the
// growth-control coefficients read by the rice plant model.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TGrowParams {
public:
    static constexpr int MaxLeaves = 15;
    static constexpr int CoefficientCount = 5;

    std::string Title;             // file name without folder and extension
    long double StartLeafAge = 0;  // leaf age when the calculation starts
    std::int32_t LeafCount = 0;    // leaves that still emerge (editor: 1..15)
    std::string FileName;          // path of the file last loaded

    // Index 0..14 (leaf positions 1..15); 0 outside.
    long double LeafInterval(int index) const;
    long double LeafArea(int index) const;
    // Index 0..4; 0 outside.
    std::uint16_t GrowthCoefficient(int index) const;

    // Outside the index range nothing happens; otherwise the value is checked, then stored.
    void SetLeafInterval(int index, long double value);
    void SetLeafArea(int index, long double value);
    void SetGrowthCoefficient(int index, std::uint16_t value);  // no check

    // With LeafCount > 0 a value <= 0 raises "出葉間隔 は 0 以上の値を入力してください"
    // (resp. "葉面積 ...").
    void CheckLeafInterval(long double value) const;
    void CheckLeafArea(long double value) const;

    // Sets FileName and Title from the path and reads the file. Fewer than two lines or
    // fewer than 38 items on the value line raise
    // "このファイルは イネ生育条件 の形式ではありません"; a number that does not convert
    // raises EConvertError naming the text and the file. A start leaf age or a leaf
    // count outside its range (OrCondRange.h) raises EValueRange.
    void LoadFromFile(const std::string& path);
    // Writes the file; the file title of the path goes through CheckTitle first.
    void SaveToFile(const std::string& path) const;
    // Appends the block of the conditions report (eleven lines).
    void Describe(std::vector<std::string>& lines) const;

    static constexpr const char* KindName = "イネ生育条件";
    static constexpr const char* HeaderLine =
        "計算開始葉令,生育葉数,出葉間隔(15),葉面積(15),生育制御係数(5), 生育条件ファイル";

private:
    std::array<long double, MaxLeaves> LeafIntervals{};
    std::array<long double, MaxLeaves> LeafAreas{};
    std::array<std::uint16_t, CoefficientCount> GrowthCoefficients{};
};
