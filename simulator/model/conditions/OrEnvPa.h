#pragma once
// Cultivation conditions (file extension OEP): leaf count, fertilizer level, infectable
// days, diffusion coefficients, per-leaf-position susceptibility and field resistance
// (one of them chosen) and up to five fungicide sprays.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDMOrManage;

class TEnvParams {
public:
    static constexpr int MaxLeaves = 15;
    static constexpr int MaxSprays = 5;

    // The data module gives the season year into which loaded dates are placed.
    explicit TEnvParams(const TDMOrManage& manage);

    std::string Title;                    // file name without folder and extension
    std::int32_t LeafCount = 0;           // number of leaves
    long double FertilizerLevel = 0;      // one decimal
    std::int32_t UseFieldResistance = 0;  // 0: Susceptibility, otherwise FieldResistance
    std::uint16_t SprayCount = 0;         // 0..5
    std::string FileName;                 // path of the file last loaded

    std::uint16_t InfectableDays() const { return InfectableDays_; }
    long double VerticalDiffusion() const { return VerticalDiffusion_; }
    long double HorizontalDiffusion() const { return HorizontalDiffusion_; }
    // Each checks the value first and stores nothing when the check raises.
    void SetInfectableDays(std::uint16_t value);
    void SetVerticalDiffusion(long double value);
    void SetHorizontalDiffusion(long double value);

    // Index 0..14; 0 outside.
    long double SusceptibilityAt(int index) const;
    long double FieldResistanceAt(int index) const;
    // The array the leaf model uses: FieldResistance when UseFieldResistance != 0,
    // otherwise Susceptibility; 0 outside 0..14.
    long double LeafPositionFactor(int index) const;
    // Index 0..4; 0 outside.
    double SprayDate(int index) const;
    double AdhesionDate(int index) const;
    std::uint16_t HalfLife(int index) const;
    std::int32_t MaxControlValue(int index) const;

    // Store when the index is in range, otherwise nothing.
    void SetSusceptibility(int index, long double value);
    void SetFieldResistance(int index, long double value);
    void SetSprayDate(int index, double value);
    void SetAdhesionDate(int index, double value);
    void SetMaxControlValue(int index, std::int32_t value);
    void SetHalfLife(int index, std::uint16_t value);  // CheckHalfLife first for index < SprayCount

    // The checks raise Format("%s は 0 以上の値を入力してください", name).
    void CheckInfectableDays(std::uint16_t value) const;     // value = 0
    void CheckVerticalDiffusion(long double value) const;    // value <= 0
    void CheckHorizontalDiffusion(long double value) const;  // value <= 0
    void CheckHalfLife(std::uint16_t value) const;           // SprayCount != 0 and value = 0

    // Sets FileName and Title from the path and reads the file. Fewer than two lines or
    // fewer than 57 items on the value line raise
    // "このファイルは イネ栽培条件 の形式ではありません"; a number or date that does not
    // convert raises EConvertError naming the text and the file.
    void LoadFromFile(const std::string& path);
    // Writes the file; the file title of the path goes through CheckTitle first.
    void SaveToFile(const std::string& path) const;
    // Appends the block of the conditions report (eleven lines).
    void Describe(std::vector<std::string>& lines) const;

    static constexpr const char* KindName = "イネ栽培条件";
    static constexpr const char* HeaderLine =
        "生育葉数,施肥水準,葉身の感染可能日数,垂直拡散係数,水平拡散係数農薬散布回数,"
        "感受性・抵抗性の選択,葉位別感受性(15),散布日付(5),初期付着日(5),半減期(5),"
        "最大防除価(5),感染日付(5),感染葉位(5),病斑数(5) 栽培条件ファイル";

private:
    const TDMOrManage& manage_;
    std::uint16_t InfectableDays_ = 0;
    long double VerticalDiffusion_ = 0;
    long double HorizontalDiffusion_ = 0;
    std::array<long double, MaxLeaves> Susceptibility{};
    std::array<long double, MaxLeaves> FieldResistance{};
    std::array<double, MaxSprays> SprayDates{};
    std::array<double, MaxSprays> AdhesionDates{};
    std::array<std::uint16_t, MaxSprays> HalfLives{};
    std::array<std::int32_t, MaxSprays> MaxControlValues{};
};
