#pragma once
// One leaf of one rice hill: its area, the populations of the races present on it, the
// day records of its lesion state, susceptibility, fungicide control and spores, and
// its dump file.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrGerm.h"

class TDMOrManage;
class TEnvParams;
class TGrowParams;
class TWeather;

struct TLeafDay {
    double Date = 0;
    std::uint8_t Stage = 0;           // 0, 1, 5 or 10
    long double LesionArea = 0;       // mm2
    long double LesionRatio = 0;      // at most 1.2
    long double RemainingArea = 0;
    long double InducedArea = 0;
    long double Control = 0;          // 0..1
    long double LesionIndex = 0;
    long double AgingIndex = 0;
    long double TempIndex = 0;
    long double InfectableArea = 0;
    long double DryAttached = 0;
    long double Established = 0;
    std::array<long double, 8> LeafAge{};
    std::array<long double, 8> Attached{};
    std::array<long double, 8> Conidia{};
    std::array<long double, 8> ReleasedSpores{};
    std::array<long double, 8> Remaining{};
};

// (population, period, released spores, leaf number)
using TLeafReleaseEvent = std::function<void(TGerm&, int, long double, int)>;

class TLeaf {
public:
    TLeaf(const TDMOrManage& manage, int leafNo, double startDate, long double startLeafAge,
          long double leafArea, std::int32_t lineValue, long double areaRatio,
          std::uint8_t dynamicsKind);

    // The area the calculation uses, from the fungus-dynamics row of the line.
    static long double CalcAreaOf(const TDMOrManage& manage, long double leafArea,
                                  long double areaRatio, std::uint8_t dynamicsKind);

    // An end before the start raises "計算終了日が開始日より前です".
    void PrepareDays(double endDate);
    // A run without simulated days: the leaf keeps no day record.
    void ClearDays(double endDate);
    void SetDate(double date);
    int DayIndexOf(double date) const;
    TLeafDay GetDay(int index) const;
    int RecordCount() const { return static_cast<int>(Days.size()); }

    int GermCount() const { return static_cast<int>(Germs.size()); }
    TGerm* Germ(int index) const;
    int IndexOfGerm(const std::string& raceName) const;
    bool AddGerm(const std::string& raceName, std::int32_t raceValue, long double count,
                 long double initialLesions, double infectionDate, std::uint8_t infectionLeaf,
                 long double inducedArea, long double inducedLesionLength,
                 std::int32_t inducedDays, std::int32_t mutationExponent,
                 long double distributionSelf, long double distributionOther,
                 long double stabilizing);

    void SetLeafAge(int period, long double leafAge);
    void UpdateLesions();
    void AddControl(long double value);
    void UpdateSusceptibility(long double agingFactor, long double temperatureFactor);
    void Sporulate(int period);
    void DisperseTo(int period, int sourceIndex, int targetIndex, long double releaseRatio,
                    long double dispersalFactor, TLeaf& target, bool isTopTarget);
    void ReceiveSpores(int period, const TGerm& source, bool reduced, long double amount);
    void SumAttached(int period);
    void ReceiveOutsideSpores(int period, int sourceLeafNo, const TGerm& source, bool isTopLeaf,
                              long double dispersalFactor, long double releaseRatio,
                              long double amount);
    void Release(int period, long double releaseRatio);
    void NotifyRelease(int period);
    void WashOff(int period, long double factor);
    void DryPeriod(int period, int dryCount);
    void ShiftWet();
    void Penetrate(int wetAge, long double infectionProb, long double maxPenetrationCoef,
                   long double variation);
    void Establish();
    // The day's lesion ratio; lesion area and calculation area as out values.
    long double LesionState(long double& lesionArea, long double& calcArea) const;

    std::string DumpFileName() const;
    void SaveDump() const;

    // The leaf has a day record for its current date.
    bool IsActive() const { return DayIndex >= 0 && DayIndex < RecordCount(); }
    void SetGermDates() { DateGerms(); }

    std::vector<std::unique_ptr<TGerm>> Germs;
    std::vector<TLeafDay> Days;
    const TEnvParams* Env = nullptr;
    const TGrowParams* Grow = nullptr;
    TWeather* Weather = nullptr;
    long double StartLeafAge = 0;
    long double LeafArea = 0;
    long double AreaRatio = 0;
    long double CalcArea = 0;
    std::uint8_t DynamicsKind = 0;
    double EndDate = 0;
    std::int32_t DayCount = 0;
    double HalfElongationDate = 0;
    double AgingBaseDate = 0;
    double FullElongationDate = 0;
    double Infected70Date = 0;
    double Infected80Date = 0;
    double Infected100Date = 0;
    double StartDate = 0;
    double CurrentDate = 0;
    std::int32_t DayIndex = -1;
    std::int32_t LeafNo = 0;
    std::string FilePrefix;
    std::int32_t LineValue = 0;
    long double RemainingArea = 0;
    long double LesionArea = 0;
    TLeafReleaseEvent OnRelease;
    bool KeepPeriods = true;  // for the populations founded here (TGerm::KeepPeriods)

private:
    bool Active(int period) const;
    TLeafDay& Today() { return Days[static_cast<std::size_t>(DayIndex)]; }
    const TLeafDay& Today() const { return Days[static_cast<std::size_t>(DayIndex)]; }
    void DateGerms();
    long double VerticalDiffusion() const;
    // what SetDate last computed the index from
    double datedStart_ = 0;
    std::size_t datedSize_ = 0;
};
