#pragma once
// Runs one step of the daily loop for every plant on several threads: the plants are
// split into contiguous blocks, one per thread, the calling thread taking the first. A
// step touches only its own plant (and reads what is shared and fixed for the step), so
// the results do not depend on the number of threads. The threads wait for the next
// step a little while spinning (the steps of a period follow each other closely), then
// asleep.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TPlantWorkers {
public:
    // threads <= 0: as many as the processors this process may use.
    explicit TPlantWorkers(int threads = 0);
    ~TPlantWorkers();
    TPlantWorkers(const TPlantWorkers&) = delete;
    TPlantWorkers& operator=(const TPlantWorkers&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // block(from, to) for contiguous blocks covering 0..count-1, one per thread, in
    // parallel; returns when all are done. An exception of a block is raised here (the
    // first one, by block order) after every block has ended.
    void RunBlocks(std::size_t count, const std::function<void(std::size_t, std::size_t)>& block);
    // step(i) for i = 0..count-1, each block in increasing i.
    void Run(std::size_t count, const std::function<void(std::size_t)>& step);

private:
    void Work(std::size_t worker);
    void Block(std::size_t block);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(std::size_t, std::size_t)>* step_ = nullptr;
    std::size_t count_ = 0;
    std::size_t blocks_ = 1;
    std::atomic<unsigned long> generation_{0};
    std::atomic<std::size_t> pending_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::exception_ptr> errors_;
};
