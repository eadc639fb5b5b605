/*
 * Splits a step over contiguous blocks of items and runs them on a pool of threads. RunThreadCount
 * and MinimumBlockPlants choose how many threads and how many items a block needs at least. The
 * constructor starts the workers, and each worker waits in Work on its own TSignal counter.
 * RunBlocks stores the step's shared fields, bumps the counters of the workers that have a block,
 * runs block 0 on the calling thread, waits for pending_ to reach zero and then rethrows the first
 * stored exception. The destructor sets stop_ and wakes every worker before joining it.
 */
#include "OrParallel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "OrRunOptions.h"
#include "WynFormat.h"

#include <sched.h>

namespace {

// Reads the affinity mask, so a process limited to some processors counts only those; otherwise it
// falls back to hardware_concurrency, or to 1 when that reports 0.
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

std::size_t MinimumBlockPlants(std::size_t plants, std::size_t populations) {
    if (plants == 0 || populations == 0) return std::max<std::size_t>(plants, 1);
    // plants whose populations reach the minimum work, rounded up
    return std::max<std::size_t>(1, (MinimumBlockWork * plants + populations - 1) / populations);
}

namespace {

// How long a thread spins for the next step before it sleeps.
constexpr auto SpinTime = std::chrono::microseconds(200);

template <class Ready>
bool SpinFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + SpinTime;
    for (int i = 0;; ++i) {
        if (ready()) return true;
        // Reads the clock only once every 64 polls, which keeps the busy wait cheap.
        if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

std::thread StartStdThread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace

TPlantWorkers::TPlantWorkers(int threads, const TStartThread& start, std::ostream* notes) {
    requested_ = RunThreadCount(threads);
    // The calling thread is index 0, so the workers take indices 1..wanted and signals_ holds
    // wanted+1 entries.
    const std::size_t wanted = static_cast<std::size_t>(requested_ - 1);
    signals_ = std::make_unique<TSignal[]>(wanted + 1);
    workers_.reserve(wanted);
    std::string failure;
    for (std::size_t w = 1; w <= wanted; ++w) {
        try {
            auto body = [this, w] { Work(w); };
            workers_.push_back(start ? start(body) : StartStdThread(body));
        } catch (const std::system_error& e) {
            failure = e.what();
            break;
        } catch (const std::bad_alloc&) {
            failure = "メモリが足りません";
            break;
        }
    }
    // Gets one error slot per thread that actually runs; BlocksFor never gives more blocks than
    // that.
    errors_.resize(workers_.size() + 1);
    if (workers_.size() < wanted) {
        // The run goes on with fewer threads: the results are the same, only slower.
        const std::string text =
            Format("計算用のスレッドを %d 本作れなかったため、%d 本で計算します（%s）",
                   {static_cast<int>(wanted - workers_.size()), Threads(), failure});
        if (notes != nullptr)
            *notes << text << '\n';
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    }
}

TPlantWorkers::~TPlantWorkers() {
    stop_.store(true);
    for (std::size_t w = 1; w <= workers_.size(); ++w) {
        // The bump makes the counter differ from the worker's seen value, so the worker leaves its
        // wait and then finds stop_ set.
        signals_[w].Step.fetch_add(1);
        signals_[w].Step.notify_one();
    }
    for (std::thread& t : workers_) t.join();
}

void TPlantWorkers::SetMinimumBlock(std::size_t items) {
    minimumBlock_ = std::max<std::size_t>(items, 1);
}

std::size_t TPlantWorkers::BlocksFor(std::size_t count) const {
    const std::size_t threads = workers_.size() + 1;
    // With 3 threads and a minimum of 32: 100 items give min(3, 3) = 3 blocks, and 20 items give
    // 0, which is raised to 1.
    return std::max<std::size_t>(1, std::min(threads, count / minimumBlock_));
}

void TPlantWorkers::Block(std::size_t block) {
    // With 10 items in 3 blocks, the ranges are 0..3, 3..6 and 6..10.
    const std::size_t from = count_ * block / blocks_;
    const std::size_t to = count_ * (block + 1) / blocks_;
    try {
        if (from < to) (*step_)(from, to);
    } catch (...) {
        // Catches every exception so a worker thread survives the step; the slot index is the
        // block number, which keeps block order.
        errors_[block] = std::current_exception();
    }
}

void TPlantWorkers::Work(std::size_t worker) {
    std::atomic<std::uint32_t>& signal = signals_[worker].Step;
    std::uint32_t seen = 0;
    for (;;) {
        // Woken only for the steps this worker has a block of.
        if (!SpinFor([&] { return signal.load() != seen; }))
            while (signal.load() == seen) signal.wait(seen);
        seen = signal.load();
        if (stop_.load()) return;
        Block(worker);
        // Only the last worker to finish wakes the caller.
        if (pending_.fetch_sub(1) == 1) pending_.notify_one();
    }
}

void TPlantWorkers::RunBlocks(std::size_t count,
                              const std::function<void(std::size_t, std::size_t)>& block) {
    const std::size_t blocks = BlocksFor(count);
    if (blocks <= 1) {
        if (count > 0) block(0, count);
        return;
    }
    // Clears the errors of the previous step before any block runs.
    std::fill(errors_.begin(), errors_.end(), nullptr);
    step_ = &block;
    count_ = count;
    blocks_ = blocks;
    pending_.store(static_cast<std::uint32_t>(blocks - 1));
    // The step's values above are written before a worker sees its signal change.
    for (std::size_t w = 1; w < blocks; ++w) {
        signals_[w].Step.fetch_add(1);
        signals_[w].Step.notify_one();
    }
    Block(0);
    if (!SpinFor([&] { return pending_.load() == 0; }))
        for (std::uint32_t left = pending_.load(); left != 0; left = pending_.load())
            pending_.wait(left);
    step_ = nullptr;
    for (const std::exception_ptr& e : errors_)
        if (e) std::rethrow_exception(e);
}

void TPlantWorkers::Run(std::size_t count, const std::function<void(std::size_t)>& step) {
    RunBlocks(count, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) step(i);
    });
}
