#include "OrRunLock.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace {

std::mutex registryMutex;
// The locks this process holds, by folder. A forked process starts without any: the
// locks it inherited are its parent's.
std::map<std::string, std::weak_ptr<TRunLock>>& Registry() {
    static std::map<std::string, std::weak_ptr<TRunLock>> registry;
    static pid_t owner = ::getpid();
    if (owner != ::getpid()) {
        registry.clear();
        owner = ::getpid();
    }
    return registry;
}

std::string WithoutSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == PathDelim) folder.pop_back();
    return folder;
}

}  // namespace

std::shared_ptr<TRunLock> TRunLock::Take(const std::string& folder, const std::string& title) {
    const std::string key = WithoutSeparator(folder);
    std::lock_guard<std::mutex> guard(registryMutex);
    auto& registry = Registry();
    if (auto held = registry[key].lock()) return held;
    if (!DirectoryExists(key)) return nullptr;

    const std::string path = key + PathDelim + RunLockFileName;
    // The holder before us removes the file when it ends: the lock counts only on the
    // file that still bears the name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            throw EFileError(
                Format("%s を作成できません (%s)", {path, std::string(std::strerror(errno))}));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK || err == EINTR)
                throw EWynError(Format(
                    "実行条件データ 「%s」 は別のシミュレーションが実行中のため実行できません"
                    "（実行中のシミュレーションが終わってから実行してください）",
                    {title}));
            return nullptr;  // no flock here (ENOLCK, EOPNOTSUPP): nothing to hold
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            std::shared_ptr<TRunLock> lock(new TRunLock(path, fd, static_cast<int>(::getpid())));
            registry[key] = lock;
            return lock;
        }
        ::close(fd);
    }
    throw EFileError(Format("%s をロックできません", {path}));
}

TRunLock::~TRunLock() {
    // Removed while still held, so that no other run takes the file being removed.
    if (pid_ == static_cast<int>(::getpid())) ::unlink(path_.c_str());
    ::close(fd_);
}
