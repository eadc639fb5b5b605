#pragma once
// Runs one step of the daily loop for every plant on the processor's cores: the plants
// are split into contiguous blocks, one per thread, the calling thread taking the
// first. A step touches only its own plant (and reads the shared weather, conditions
// and data module), so the results do not depend on the number of threads.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TPlantWorkers {
public:
    // threads <= 0: as many as the processor has (at most 8).
    explicit TPlantWorkers(int threads = 0);
    ~TPlantWorkers();
    TPlantWorkers(const TPlantWorkers&) = delete;
    TPlantWorkers& operator=(const TPlantWorkers&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // step(i) for i = 0..count-1; returns when all are done. An exception of a step is
    // raised here (the first one, by block order) after every block has ended.
    void Run(std::size_t count, const std::function<void(std::size_t)>& step);

private:
    void Work(std::size_t worker);
    void Block(std::size_t block, std::size_t blocks);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* step_ = nullptr;
    std::size_t count_ = 0;
    std::size_t blocks_ = 1;
    unsigned long generation_ = 0;
    std::size_t pending_ = 0;
    bool stop_ = false;
    std::vector<std::exception_ptr> errors_;
};
