#pragma once
// The working values of the fungus populations of a field, laid out for the loops of
// the periods: column k holds the k-th population of every leaf (in a rice-hill set
// whose leaves carry the same races, the k-th race), each kind of value in an array
// over all leaves of the field, plant by plant, leaf by leaf (a slot per leaf). A step
// of a period goes through these arrays once; the population objects (TGerm) keep
// their parameters and day records and reach their working values through their
// column and slot.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "OrCoefficients.h"

class TGerm;

// The spore counts of the eight periods of one day of a population.
struct TPeriodCounts {
    std::array<long double, PeriodCount> Attached{};
    std::array<long double, PeriodCount> Produced{};
    std::array<long double, PeriodCount> Released{};
    std::array<long double, PeriodCount> Remaining{};
    std::array<long double, PeriodCount> Outside{};
};

// What a population carries from period to period.
struct TGermWork {
    long double Pool = 0;         // airborne pool of the leaf (remaining spores)
    long double Produced = 0;     // produced in the current period
    long double Outside = 0;      // arrived from other hills since the last release
    long double Attached = 0;     // deposited from the same hill in the current period
    long double Released = 0;     // released in the current period
    long double DryPool = 0;      // lying dry on the leaf
    long double Established = 0;  // penetrated since the last establishment
};

// The population's state of the current day, set when its day begins.
struct TGermDayState {
    int Day = -1;         // record of the day; -1 when the day lies outside the records
    int CountsDay = -1;   // the day whose counts TGermToday holds; -1 none
    int Records = 0;      // the population's records, from its first day
    double FirstDay = 0;  // that first day, whole
    std::uint8_t WetHead =
        0;  // Wet[(WetHead + k) % PeriodCount] holds the spores wet for k + 1 periods
    bool Compatible = false;
    bool Receives = false;  // spores of other hills attach (the lesion length at the
                            // population's age is not 0)
    bool WetHeld = false;   // some wet spores may be held (Wet not all 0)
    long double DistributionSelf = 0;
    long double DistributionOther = 0;
    long double Stabilizing = 0;
    // Sums over the cohorts, formed by the day's lesion update: the lesions' part of
    // the spore production, and the lesions above 1 mm and 5 mm born before today.
    long double SporeSum = 0;
    long double Earlier1mm = 0;
    long double Earlier5mm = 0;
};

// The spore counts of one period, side by side (a period's steps write them together).
struct TPeriodValues {
    long double Attached = 0;
    long double Produced = 0;
    long double Released = 0;
    long double Remaining = 0;
    long double Outside = 0;
};

// Written during the day, kept in the population's records when its day is over.
struct TGermToday {
    std::array<TPeriodValues, PeriodCount> Periods;
    long double DryAttached = 0;
    long double Established = 0;
    bool DryWritten = false;
    bool EstablishedWritten = false;
    // The day's counts as the records keep them.
    TPeriodCounts Counts() const;
};

struct TGermColumn {
    std::vector<TGerm*> Germ;  // nullptr: the leaf has no population in this column
    std::vector<TGermDayState> State;
    std::vector<TGermWork> Work;
    std::vector<std::array<long double, PeriodCount>>
        Wet;  // wet spores by wet age (from WetHead on)
    std::vector<TGermToday> Today;

    void Resize(std::size_t slots);
    // The record of the date for the population in the slot (DayIndexOf of TGerm).
    void SetDay(std::size_t slot, double date) {
        TGermDayState& st = State[slot];
        const double n = std::trunc(date) - st.FirstDay;
        st.Day = (n < -1 || n >= static_cast<double>(st.Records)) ? -1 : static_cast<int>(n);
    }
};

class TGermStore {
public:
    int Slots() const { return slots_; }
    int Columns() const { return static_cast<int>(columns_.size()); }
    // A slot for a new leaf; every column grows by it. AddSlots: `count` slots side by
    // side, the first returned.
    int AddSlot() { return AddSlots(1); }
    int AddSlots(int count);
    // Columns 0..count-1 exist afterwards. Only while nothing else uses the store (a
    // column is added while the run's steps are not running on several threads).
    void EnsureColumns(int count);
    TGermColumn& Column(int k) { return *columns_[static_cast<std::size_t>(k)]; }
    const TGermColumn& Column(int k) const { return *columns_[static_cast<std::size_t>(k)]; }

private:
    int slots_ = 0;
    std::vector<std::unique_ptr<TGermColumn>> columns_;
};
