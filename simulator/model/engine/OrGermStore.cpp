/*
 * Keeps every column's per-slot arrays the same length: AddSlots grows each existing column, and
 * EnsureColumns creates a new column already sized to the current slot count, so each array of
 * each column holds Slots() entries.
 */
#include "OrGermStore.h"

TPeriodCounts TGermToday::Counts() const {
    TPeriodCounts counts;
    for (std::size_t p = 0; p < PeriodCount; ++p) {
        counts.Attached[p] = Periods[p].Attached;
        counts.Produced[p] = Periods[p].Produced;
        counts.Released[p] = Periods[p].Released;
        counts.Remaining[p] = Periods[p].Remaining;
        counts.Outside[p] = Periods[p].Outside;
    }
    return counts;
}

void TGermColumn::Resize(std::size_t slots) {
    Germ.resize(slots, nullptr);
    State.resize(slots);
    Work.resize(slots);
    Wet.resize(slots, std::array<long double, PeriodCount>{});
    Today.resize(slots);
}

int TGermStore::AddSlots(int count) {
    // The first new slot is returned: with 3 slots, AddSlots(2) adds slots 3 and 4 and returns 3.
    const int first = slots_;
    slots_ += count;
    for (auto& column : columns_) column->Resize(static_cast<std::size_t>(slots_));
    return first;
}

void TGermStore::EnsureColumns(int count) {
    while (Columns() < count) {
        auto column = std::make_unique<TGermColumn>();
        column->Resize(static_cast<std::size_t>(slots_));
        columns_.push_back(std::move(column));
    }
}
