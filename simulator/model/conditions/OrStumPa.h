#pragma once
// Rice-hill information (file extension OSP): the lines of the simulated multiline
// (up to 32, with leaf-area ratio and fungus-dynamics kind), the lines/races set they
// come from, and the races with their infection day, leaf and per-line parameters.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrInheri.h"

class TDMOrManage;

constexpr int StumpMaxLines = 32;

struct TRaceRec {
    std::string RaceName;
    double InfectionDate = 0;
    std::uint8_t InfectionLeaf = 6;
    std::array<long double, StumpMaxLines> LesionCount{};
    std::array<long double, StumpMaxLines> DistributionSelf{};
    std::array<long double, StumpMaxLines> DistributionOther{};
    std::array<std::uint8_t, StumpMaxLines> Mutation{};
    std::array<long double, StumpMaxLines> InducedArea{};
    std::array<long double, StumpMaxLines> InducedLesionLength{};
    std::array<std::uint8_t, StumpMaxLines> InducedDays{};
    std::array<long double, StumpMaxLines> Stabilizing{};

    // Defaults of a newly added race: leaf 6, DistributionSelf 1.3, DistributionOther 0.7.
    TRaceRec();
};

class TStumpParams {
public:
    // The data module gives the season year, the lines/races path and the
    // fungus-dynamics names.
    explicit TStumpParams(const TDMOrManage& manage);
    ~TStumpParams();
    // A copy carries its own copy of the loaded lines/races set (runs made in memory
    // change copies of a loaded set, one per thread).
    TStumpParams(const TStumpParams& other);
    TStumpParams& operator=(const TStumpParams&) = delete;

    std::string Title;         // file name without folder and extension
    std::string FileName;      // path of the file last loaded
    std::string InheritTitle;  // title of the referenced lines/races set (empty: none)

    // Sets FileName and Title, frees the races and reads the file. Fewer than three
    // lines, a race header with fewer than 132 items, a line-definition line with fewer
    // than 65 items or a race row with fewer than 227 items raise
    // "このファイルは 株情報 の形式ではありません"; a value that does not convert raises
    // EConvertError naming the text and the file.
    void LoadFromFile(const std::string& path);
    // Writes the file; the file title of the path goes through CheckTitle first.
    void SaveToFile(const std::string& path) const;
    // Appends the printable description.
    void Describe(std::vector<std::string>& lines) const;

    void AddRace();                        // appends a race with the defaults
    bool DeleteRace(int race);             // false when out of range
    static void ClearRace(TRaceRec& rec);  // defaults, InfectionLeaf 0
    void ClearRaces();
    TRaceRec GetRace(int race) const;  // copy; the reset record when out of range
    // Moves the lines L+1..31 one place down (name, ratio, kind and every race's
    // per-line values); the freed last position is cleared. False when L is not 0..31.
    bool DeleteLine(int line);
    int RaceCount() const { return static_cast<int>(Races.size()); }
    int LineCount() const;  // leading non-empty line names

    // Race getters (race index 0..RaceCount-1; 0 or empty outside).
    std::string RaceName(int race) const;
    double InfectionDate(int race) const;
    std::uint8_t InfectionLeaf(int race) const;
    // Line getters (line index 0..31; 0 or empty outside).
    std::string LineName(int line) const;
    long double AreaRatio(int line) const;
    std::uint8_t DynamicsKind(int line) const;
    // Per-line race values (line 0..31, race 0..RaceCount-1; 0 outside).
    long double LesionCount(int line, int race) const;
    long double DistributionSelf(int line, int race) const;
    long double DistributionOther(int line, int race) const;
    std::uint8_t Mutation(int line, int race) const;
    long double InducedArea(int line, int race) const;
    long double InducedLesionLength(int line, int race) const;
    std::uint8_t InducedDays(int line, int race) const;
    long double Stabilizing(int line, int race) const;

    // Masks from the referenced lines/races set (EnsureInherit first); 0 when the index
    // is out of range or no set is referenced. Load errors of the set pass through.
    std::int32_t RaceValue(int race);
    std::int32_t LineValue(int line);
    // Loads the referenced lines/races set through the data module's path builder on
    // first need, once per object and title: LoadFromFile or a changed InheritTitle
    // drop the loaded set. A failed load leaves no set behind, so the next call tries
    // again.
    void EnsureInherit();
    // The loaded lines/races set, or nullptr before EnsureInherit loaded one.
    const TInherit* Inherit() const { return Inherit_.get(); }

    // SetInfectionDate(0) raises "日付が入力されていません", SetInfectionLeaf(0) raises
    // "感染葉が入力されていません" (before the index check); out of range nothing happens.
    void SetRaceName(int race, const std::string& value);
    void SetInfectionDate(int race, double value);
    void SetInfectionLeaf(int race, std::uint8_t value);
    void SetLineName(int line, const std::string& value);
    void SetAreaRatio(int line, long double value);
    void SetDynamicsKind(int line, std::uint8_t value);
    void SetLesionCount(int line, int race, long double value);
    void SetDistributionSelf(int line, int race, long double value);
    void SetDistributionOther(int line, int race, long double value);
    void SetMutation(int line, int race, std::uint8_t value);
    void SetInducedArea(int line, int race, long double value);
    void SetInducedLesionLength(int line, int race, long double value);
    void SetInducedDays(int line, int race, std::uint8_t value);
    void SetStabilizing(int line, int race, long double value);

    static constexpr const char* KindName = "株情報";

private:
    const TDMOrManage& manage_;
    std::vector<TRaceRec> Races;
    std::array<std::string, StumpMaxLines> LineNames{};
    std::array<long double, StumpMaxLines> AreaRatios{};
    std::array<std::uint8_t, StumpMaxLines> DynamicsKinds{};
    std::unique_ptr<TInherit> Inherit_;
    std::string InheritLoadedFor_;  // InheritTitle the loaded set belongs to

    bool ValidRace(int race) const { return race >= 0 && race < RaceCount(); }
    static bool ValidLine(int line) { return line >= 0 && line < StumpMaxLines; }
};
