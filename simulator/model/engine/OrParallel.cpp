#include "OrParallel.h"

#include <algorithm>

TPlantWorkers::TPlantWorkers(int threads) {
    if (threads <= 0) {
        const unsigned hw = std::thread::hardware_concurrency();
        threads = static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 8u));
    }
    errors_.resize(static_cast<std::size_t>(threads));
    for (int w = 1; w < threads; ++w)
        workers_.emplace_back([this, w] { Work(static_cast<std::size_t>(w)); });
}

TPlantWorkers::~TPlantWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void TPlantWorkers::Block(std::size_t block, std::size_t blocks) {
    const std::size_t from = count_ * block / blocks;
    const std::size_t to = count_ * (block + 1) / blocks;
    try {
        for (std::size_t i = from; i < to; ++i) (*step_)(i);
    } catch (...) {
        errors_[block] = std::current_exception();
    }
}

void TPlantWorkers::Work(std::size_t worker) {
    unsigned long seen = 0;
    for (;;) {
        std::size_t blocks;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            blocks = blocks_;
        }
        if (worker < blocks) Block(worker, blocks);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --pending_;
        }
        done_.notify_one();
    }
}

void TPlantWorkers::Run(std::size_t count, const std::function<void(std::size_t)>& step) {
    const std::size_t threads = workers_.size() + 1;
    const std::size_t blocks = std::min(threads, count);
    if (blocks <= 1) {
        for (std::size_t i = 0; i < count; ++i) step(i);
        return;
    }
    std::fill(errors_.begin(), errors_.end(), nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = &step;
        count_ = count;
        blocks_ = blocks;
        pending_ = workers_.size();
        ++generation_;
    }
    start_.notify_all();
    Block(0, blocks);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return pending_ == 0; });
        step_ = nullptr;
    }
    for (const std::exception_ptr& e : errors_)
        if (e) std::rethrow_exception(e);
}
