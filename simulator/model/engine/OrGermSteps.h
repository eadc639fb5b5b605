#pragma once
// The period steps of one population (sporulation to penetration), on its column and
// slot of the store, and the laws they apply: used by the loops of the leaves and the
// plants over a whole column and by the population's own operations, so that each
// rule is written once and tested where the runs call it. A step does nothing outside
// the population's records; the period is 0..LastPeriod (the callers see to it).
#include <cmath>
#include <cstddef>

#include "OrCoefficients.h"
#include "OrDispersal.h"
#include "OrGerm.h"
#include "OrGermStore.h"

namespace GermSteps {

inline bool Active(const TGermColumn& c, std::size_t s) { return c.State[s].Day >= 0; }

// The day's buffer of counts, the counts of an earlier day first put into its record.
inline TGermToday& Today(TGermColumn& c, std::size_t s) {
    TGermDayState& st = c.State[s];
    if (st.CountsDay != st.Day) {
        if (st.CountsDay >= 0 && c.Germ[s] != nullptr) c.Germ[s]->CloseCounts();
        st.CountsDay = st.Day;
    }
    return c.Today[s];
}

// The periods in which lesions produce spores (the night).
inline bool SporulationPeriod(int period) {
    return period >= Sporulation::FirstPeriod && period <= Sporulation::LastPeriod;
}

// The production factor of a night period: the temperature response of the period x the
// period's share of the night x the wetness factor of the day (its wetness code sum).
inline long double SporulationFactor(int period, long double wetnessCodeSum,
                                     long double temperatureResponse) {
    const long double share =
        (period == 4 || period == 5) ? Sporulation::PeakShare : Sporulation::OtherShare;
    const long double wet = wetnessCodeSum >= Sporulation::WetCodes ? 1.0L : Sporulation::DryFactor;
    return temperatureResponse * share * wet;
}

// The crowding of a leaf more than Sporulation::CrowdedRatio diseased: 2^-n, n the days
// from the date it passed that share (date80) to `date`, at most MaxCrowdingDays; 1 below.
inline long double CrowdingFactor(long double lesionRatio, double date, double date80) {
    if (!(lesionRatio > Sporulation::CrowdedRatio)) return 1;
    double n = std::trunc(date) - std::trunc(date80);
    if (n > Sporulation::MaxCrowdingDays) n = Sporulation::MaxCrowdingDays;
    return std::pow(2.0L, -static_cast<long double>(n));
}

// Spore production of the period: `factor` from SporulationFactor, `crowding` from
// CrowdingFactor, applied to the spores the day's lesion update summed.
inline void Sporulate(TGermColumn& c, std::size_t s, int period, long double factor,
                      long double crowding) {
    if (!Active(c, s)) return;
    TGermWork& w = c.Work[s];
    const long double sum = c.State[s].SporeSum * (factor * c.State[s].Stabilizing);
    w.Produced = sum * crowding;
    Today(c, s).Periods[static_cast<std::size_t>(period)].Produced = w.Produced;
}

// The population's factor of the dispersal law: 0 when it sends nothing.
inline long double SourceFactor(const TGermColumn& c, std::size_t s,
                                const TDispersalKernel& kernel) {
    if (!Active(c, s)) return 0;
    const TGermWork& w = c.Work[s];
    return kernel.Source(w.Pool + w.Produced + w.Outside);
}

// What a population of the own hill holds after one sender brought `amount`: the
// amount at the population's distribution rate, then the top leaf keeping
// TopLeafRetention of all it holds (also after a sender that brought nothing).
inline long double AttachedAfter(long double attached, long double amount, long double rate,
                                 bool top) {
    if (amount != 0) attached = attached + amount * rate;
    if (top) attached = attached * TopLeafRetention;
    return attached;
}

// What a population founded on the top leaf keeps of the amount that founded it.
inline long double FoundingCount(long double amount, bool top) {
    return top ? amount * TopLeafRetention : amount;
}

// Spores of the own hill, one sender after another.
inline void AttachSelfSeries(TGermColumn& c, std::size_t s, int period, bool reduced,
                             const long double* amounts, std::size_t n) {
    if (!Active(c, s) || n == 0) return;
    TGermWork& w = c.Work[s];
    const long double rate = c.State[s].DistributionSelf;
    long double attached = w.Attached;
    for (std::size_t j = 0; j < n; ++j)
        attached = AttachedAfter(attached, amounts[j], rate, reduced);
    w.Attached = attached;
    Today(c, s).Periods[static_cast<std::size_t>(period)].Attached = attached;
}

// Spores of other hills: `sum` the dispersal law's Source x Distance of what
// arrives, summed over the senders; `area` the leaf's remaining area.
inline void AttachOutside(TGermColumn& c, std::size_t s, int period, long double sum,
                          long double area) {
    if (!Active(c, s) || !c.State[s].Receives) return;
    TGermWork& w = c.Work[s];
    w.Outside = w.Outside + area * sum * c.State[s].DistributionOther;
    Today(c, s).Periods[static_cast<std::size_t>(period)].Outside = w.Outside;
}

// Release from the pool; an incompatible race sends nothing to other hills.
inline void Release(TGermColumn& c, std::size_t s, int period, long double fraction) {
    if (!Active(c, s)) return;
    TGermWork& w = c.Work[s];
    w.Pool = w.Pool + w.Produced + w.Outside;
    w.Released = w.Pool * fraction;
    w.Pool = w.Pool - w.Released;
    if (!c.State[s].Compatible) w.Released = 0;
    TPeriodValues& counts = Today(c, s).Periods[static_cast<std::size_t>(period)];
    counts.Remaining = w.Pool;
    counts.Released = w.Released;
    w.Produced = 0;
    w.Outside = 0;
}

// Rain wash-off.
inline void WashOff(TGermColumn& c, std::size_t s, int period, long double factor) {
    if (!Active(c, s)) return;
    TGermWork& w = c.Work[s];
    TPeriodValues& counts = Today(c, s).Periods[static_cast<std::size_t>(period)];
    w.Attached = w.Attached * factor;
    counts.Attached = w.Attached;
    w.Outside = w.Outside * factor;
    counts.Outside = w.Outside;
}

// A dry period: the attached spores dry and die off with the length of the dry run.
inline void Dry(TGermColumn& c, std::size_t s, int dryCount) {
    if (!Active(c, s)) return;
    TGermWork& w = c.Work[s];
    w.DryPool = w.DryPool + w.Attached;
    w.Attached = 0;
    if (dryCount >= Drying::Run1) w.DryPool = w.DryPool * Drying::Factor1;
    if (dryCount >= Drying::Run2) w.DryPool = w.DryPool * Drying::Factor2;
    if (dryCount >= Drying::Run3) w.DryPool = w.DryPool * Drying::Factor3;
    TGermToday& today = Today(c, s);
    today.DryAttached = w.DryPool;
    today.DryWritten = true;
    if (c.State[s].WetHeld) {
        c.Wet[s].fill(0);
        c.State[s].WetHeld = false;
    }
}

// A wet period: the wet spores age by one period.
inline void ShiftWet(TGermColumn& c, std::size_t s) {
    if (!Active(c, s)) return;
    TGermWork& w = c.Work[s];
    TGermDayState& st = c.State[s];
    // the ages move up by one: the oldest place takes the spores wet from now on
    st.WetHead = static_cast<std::uint8_t>((st.WetHead + LastPeriod) & LastPeriod);
    c.Wet[s][st.WetHead] = w.Attached + w.DryPool;
    st.WetHeld = true;
    w.DryPool = 0;
    w.Attached = 0;
}

inline long double WetOf(const TGermColumn& c, std::size_t s, int age) {
    return c.Wet[s][static_cast<std::size_t>((c.State[s].WetHead + age) & LastPeriod)];
}

// Penetration of the spores wet for wetAge + 1 periods (wetAge 1..7).
inline void Penetrate(TGermColumn& c, std::size_t s, int wetAge, long double lesionIndex,
                      long double control, long double tempIndex, long double agingIndex,
                      long double fertilizer, long double infectionProb,
                      long double maxPenetrationCoef, long double variation) {
    if (!Active(c, s)) return;
    long double m = WetOf(c, s, wetAge) * infectionProb * maxPenetrationCoef * variation *
                    agingIndex * tempIndex * lesionIndex * (1 - control) * fertilizer *
                    Penetration::Yield;
    if (m < 0) m = 0;
    if (m > 0) {
        TGermWork& w = c.Work[s];
        w.Established = w.Established + m;
        TGermToday& today = Today(c, s);
        today.Established = w.Established;
        today.EstablishedWritten = true;
    }
}

}  // namespace GermSteps
