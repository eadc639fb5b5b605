// The threads of a run: blocks of plants, the size of a step's split, and a pool that
// cannot create all the threads asked for (it works with the ones it has and says so).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "OrParallel.h"

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a step over `count` items and gives how often each item was visited and by how
// many different threads.
struct TCoverage {
    std::vector<int> Visits;
    std::size_t Threads = 0;
};

TCoverage Cover(TPlantWorkers& workers, std::size_t count) {
    TCoverage c;
    c.Visits.assign(count, 0);
    std::mutex mutex;
    std::set<std::thread::id> ids;
    workers.RunBlocks(count, [&](std::size_t from, std::size_t to) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ids.insert(std::this_thread::get_id());
        }
        for (std::size_t i = from; i < to; ++i) ++c.Visits[i];
    });
    c.Threads = ids.size();
    return c;
}

// A thread start that fails (as pthread_create does at the user's process limit) once
// `allowed` threads have been started.
TPlantWorkers::TStartThread FailingAfter(int allowed, std::atomic<int>& started) {
    return [allowed, &started](std::function<void()> body) {
        if (started.load() >= allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread");
        ++started;
        return std::thread(std::move(body));
    };
}

}  // namespace

TEST(OrParallel, EveryItemOnceInBlocksNoMoreThanTheMinimumBlockAllows) {
    struct TCase {
        int threads;
        std::size_t minimum, count, blocks;
    };
    const TCase cases[] = {
        {4, 1, 100, 4}, {4, 1, 3, 3},  {4, 1, 1, 1}, {4, 1, 0, 1}, {8, 4, 10, 2},
        {8, 4, 3, 1},   {8, 4, 32, 8}, {8, 6, 4, 1}, {3, 2, 7, 3}, {1, 1, 50, 1},
    };
    for (const TCase& t : cases) {
        TPlantWorkers workers(t.threads);
        workers.SetMinimumBlock(t.minimum);
        const std::string name = "threads " + std::to_string(t.threads) + ", minimum " +
                                 std::to_string(t.minimum) + ", items " + std::to_string(t.count);
        EXPECT_EQ(workers.Threads(), t.threads) << name;
        EXPECT_EQ(workers.BlocksFor(t.count), t.blocks) << name;
        // the same pool for many steps in a row, as a run's days use it
        for (int repeat = 0; repeat < 50; ++repeat) {
            const TCoverage c = Cover(workers, t.count);
            for (std::size_t i = 0; i < t.count; ++i)
                ASSERT_EQ(c.Visits[i], 1) << name << " item " << i;
            ASSERT_LE(c.Threads, t.blocks) << name;
        }
    }
}

TEST(OrParallel, TheFirstExceptionByBlockOrderAfterAllBlocksEnded) {
    TPlantWorkers workers(4);
    std::atomic<int> ended{0};
    try {
        workers.RunBlocks(8, [&](std::size_t from, std::size_t) {
            ++ended;
            if (from >= 2) throw std::runtime_error("block from " + std::to_string(from));
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "block from 2");
    }
    EXPECT_EQ(ended.load(), 4);
    // the pool works on after it
    EXPECT_EQ(Cover(workers, 8).Visits, std::vector<int>(8, 1));
}

TEST(OrParallel, MinimumBlockOfPlantsFromTheirPopulations) {
    struct TCase {
        std::size_t plants, populations, minimum;
    };
    // MinimumBlockWork populations per block at least
    const TCase cases[] = {
        {4, 12, 6},  // the sample: 4 lines x 3 races, one block
        {16, 128, 2}, {32, 512, 1}, {32, 256, 2}, {1, 1, 16}, {0, 0, 1}, {5, 0, 5}, {3, 1000, 1},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(MinimumBlockPlants(t.plants, t.populations), t.minimum)
            << t.plants << " plants, " << t.populations << " populations";
    TPlantWorkers workers(8);
    workers.SetMinimumBlock(MinimumBlockPlants(4, 12));
    EXPECT_EQ(workers.BlocksFor(4), 1u);
}

// The user's process limit lets only some threads be made: the pool works with them
// (or with the calling thread alone), says so, and ends (no thread waits forever).
TEST(OrParallel, APoolAskedForMoreThreadsThanCanBeCreatedWorksWithThoseItHas) {
    for (const int allowed : {0, 1, 3}) {
        std::atomic<int> started{0};
        std::ostringstream notes;
        {
            TPlantWorkers workers(8, FailingAfter(allowed, started), &notes);
            EXPECT_EQ(workers.Threads(), allowed + 1);
            EXPECT_EQ(workers.Requested(), 8);
            for (int repeat = 0; repeat < 20; ++repeat) {
                const TCoverage c = Cover(workers, 40);
                ASSERT_EQ(c.Visits, std::vector<int>(40, 1));
                ASSERT_LE(c.Threads, static_cast<std::size_t>(allowed + 1));
            }
        }
        EXPECT_EQ(notes.str(), "計算用のスレッドを " + std::to_string(7 - allowed) +
                                   " 本作れなかったため、" + std::to_string(allowed + 1) +
                                   " 本で計算します（thread: Resource temporarily unavailable）\n");
    }
    // All made: nothing said.
    std::atomic<int> started{0};
    std::ostringstream notes;
    { TPlantWorkers workers(4, FailingAfter(3, started), &notes); }
    EXPECT_EQ(notes.str(), "");
}

// The same with the system's own limit: a child process with a limit of processes
// too low for eight threads (as an ordinary user under "ulimit -u") must end, and
// with fewer threads.
TEST(OrParallel, UnderALoweredProcessLimitThePoolEndsWithTheThreadsItCouldMake) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit does not hold for root: the child becomes an ordinary user first.
        if (getuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(90);
        }
        const rlimit limit{2, 2};
        if (setrlimit(RLIMIT_NPROC, &limit) != 0) _exit(91);
        std::ostringstream notes;
        int threads = 0;
        {
            TPlantWorkers workers(8, {}, &notes);
            threads = workers.Threads();
            std::atomic<long> sum{0};
            workers.Run(1000, [&](std::size_t i) { sum += static_cast<long>(i); });
            if (sum.load() != 999L * 1000 / 2) _exit(92);
        }
        if (threads >= 8 || notes.str().find("本作れなかったため") == std::string::npos) _exit(93);
        _exit(0);
    }
    int status = 0;
    pid_t done = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the pool did not end under the process limit";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
