#include "OrParallel.h"

#include <algorithm>
#include <chrono>

#include "OrRunOptions.h"

#include <sched.h>

namespace {

int ProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(hw);
}

}  // namespace

int RunThreadCount(int threads) {
    const int processors = ProcessorCount();
    if (threads <= 0) return std::min(processors, MaxRunThreads);
    return std::min({threads, MaxRunThreads, processors * RunThreadsPerProcessor});
}

namespace {

// How long a thread spins for the next step before it sleeps.
constexpr auto SpinTime = std::chrono::microseconds(200);

template <class Ready>
bool SpinFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + SpinTime;
    for (int i = 0;; ++i) {
        if (ready()) return true;
        if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

}  // namespace

TPlantWorkers::TPlantWorkers(int threads) {
    threads = RunThreadCount(threads);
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

void TPlantWorkers::Block(std::size_t block) {
    const std::size_t from = count_ * block / blocks_;
    const std::size_t to = count_ * (block + 1) / blocks_;
    try {
        if (from < to) (*step_)(from, to);
    } catch (...) {
        errors_[block] = std::current_exception();
    }
}

void TPlantWorkers::Work(std::size_t worker) {
    unsigned long seen = 0;
    for (;;) {
        if (!SpinFor([&] { return stop_.load() || generation_.load() != seen; })) {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_.load() || generation_.load() != seen; });
        }
        if (stop_.load()) return;
        seen = generation_.load();
        if (worker < blocks_) Block(worker);
        if (pending_.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }
}

void TPlantWorkers::RunBlocks(std::size_t count,
                              const std::function<void(std::size_t, std::size_t)>& block) {
    const std::size_t threads = workers_.size() + 1;
    const std::size_t blocks = std::min(threads, count);
    if (blocks <= 1) {
        if (count > 0) block(0, count);
        return;
    }
    std::fill(errors_.begin(), errors_.end(), nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = &block;
        count_ = count;
        blocks_ = blocks;
        pending_ = workers_.size();
        generation_.fetch_add(1);
    }
    start_.notify_all();
    Block(0);
    if (!SpinFor([&] { return pending_.load() == 0; })) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return pending_.load() == 0; });
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = nullptr;
    }
    for (const std::exception_ptr& e : errors_)
        if (e) std::rethrow_exception(e);
}

void TPlantWorkers::Run(std::size_t count, const std::function<void(std::size_t)>& step) {
    RunBlocks(count, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) step(i);
    });
}
