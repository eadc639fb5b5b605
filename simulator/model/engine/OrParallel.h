#pragma once
// Runs one step of the daily loop for every plant on several threads: the plants are
// split into contiguous blocks, one per thread, the calling thread taking the first. A
// step touches only its own plant (and reads what is shared and fixed for the step), so
// the results do not depend on the number of threads. A step is split into no more
// blocks than its items fill at the minimum block size; the threads without a block
// are not woken. The threads wait for the next step a little while spinning (the steps
// of a period follow each other closely), then asleep.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TPlantWorkers {
public:
    // Starts one thread running the function; raises std::system_error when the
    // system cannot create it (what std::thread's constructor does).
    using TStartThread = std::function<std::thread(std::function<void()>)>;

    // threads <= 0: as many as the processors this process may use. When the system
    // cannot create all the threads (a limit on the processes of the user, no memory),
    // the pool works with those it could create (at least the calling thread) and says
    // so on `notes` (nullptr: standard error).
    explicit TPlantWorkers(int threads = 0, const TStartThread& start = {},
                           std::ostream* notes = nullptr);
    ~TPlantWorkers();
    TPlantWorkers(const TPlantWorkers&) = delete;
    TPlantWorkers& operator=(const TPlantWorkers&) = delete;

    // The threads the pool works with, the calling one included.
    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // The threads asked for (RunThreadCount of the constructor's argument).
    int Requested() const { return requested_; }
    // The fewest items a block takes (at least 1): a step of n items runs in at most
    // n / minimum blocks (at least one).
    void SetMinimumBlock(std::size_t items);
    std::size_t MinimumBlock() const { return minimumBlock_; }
    // The blocks a step of `count` items is split into.
    std::size_t BlocksFor(std::size_t count) const;

    // block(from, to) for contiguous blocks covering 0..count-1, in parallel; returns
    // when all are done. An exception of a block is raised here (the first one, by block
    // order) after every block has ended.
    void RunBlocks(std::size_t count, const std::function<void(std::size_t, std::size_t)>& block);
    // step(i) for i = 0..count-1, each block in increasing i.
    void Run(std::size_t count, const std::function<void(std::size_t)>& step);

private:
    // What one worker waits on: the number of the step it is to take part in.
    struct alignas(64) TSignal {
        std::atomic<std::uint32_t> Step{0};
    };

    void Work(std::size_t worker);
    void Block(std::size_t block);

    int requested_ = 1;
    std::size_t minimumBlock_ = 1;
    std::vector<std::thread> workers_;
    std::unique_ptr<TSignal[]> signals_;  // one per worker (index 0 unused)
    const std::function<void(std::size_t, std::size_t)>* step_ = nullptr;
    std::size_t count_ = 0;
    std::size_t blocks_ = 1;
    std::atomic<std::uint32_t> pending_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::exception_ptr> errors_;
};

// The threads worth starting for a field of `plants` plants with `populations` race
// populations per leaf in all (plants x races taking part): a block of plants is given
// at least MinimumBlockWork populations, so that a small field runs on one thread.
inline constexpr std::size_t MinimumBlockWork = 16;
std::size_t MinimumBlockPlants(std::size_t plants, std::size_t populations);
