// Text files: CP932 on disk, UTF-8 in memory; comma text splitting.
#include "WynText.h"

#include "WynError.h"
#include "WynFormat.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// UTF-8 helpers

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at text[pos] (1..4), or 0 when the
// bytes there are not one (overlong forms, surrogates and values above U+10FFFF
// count as malformed). `cp` receives the code point.
size_t Utf8SequenceAt(std::string_view text, size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (pos + len > text.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Valid UTF-8 is copied; every byte that does not start a well-formed sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp;
        const size_t len = Utf8SequenceAt(text, pos, cp);
        if (len == 0) {
            out += kReplacement;
            ++pos;
        } else {
            out.append(text.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// ---------------------------------------------------------------------------
// iconv descriptors, one pair per thread, closed when the thread ends.

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t Get(const char* what) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EWynError(std::string("文字コード変換 (") + what + ") を準備できません");
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd_;
    }

private:
    iconv_t cd_;
};

iconv_t FromCp932() {
    thread_local Converter conv("UTF-8", "CP932");
    return conv.Get("CP932 → UTF-8");
}

iconv_t ToCp932() {
    thread_local Converter conv("CP932", "UTF-8");
    return conv.Get("UTF-8 → CP932");
}

// Converts as much of `in` as iconv accepts, appending to `out`. Returns 0 when all
// of `in` was converted, otherwise the errno of the stop (EILSEQ or EINVAL);
// `in` is advanced past what was converted.
int ConvertChunk(iconv_t cd, std::string_view& in, std::string& out) {
    char buf[4096];
    // iconv takes a non-const input pointer but does not write through it.
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    int result = 0;
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            result = errno;
            break;
        }
    }
    in.remove_prefix(in.size() - srcLeft);
    return result;
}

// Characters that other CP932 tables (and users' keyboards) give with a different
// code point than the one this iconv takes; used only when iconv refuses them.
int Cp932Fallback(char32_t cp) {
    switch (cp) {
        case 0x301C:
            return 0x8160;  // WAVE DASH → the CP932 wave (U+FF5E)
        case 0x2016:
            return 0x8161;  // DOUBLE VERTICAL LINE → U+2225
        case 0x2212:
            return 0x817C;  // MINUS SIGN → U+FF0D
        case 0x00A2:
            return 0x8191;  // ¢ → U+FFE0
        case 0x00A3:
            return 0x8192;  // £ → U+FFE1
        case 0x00AC:
            return 0x81CA;  // ¬ → U+FFE2
        default:
            return -1;
    }
}

enum class EncodeStatus { Ok, Unmappable, Malformed };

struct EncodeResult {
    EncodeStatus status = EncodeStatus::Ok;
    std::string bad;    // the character (UTF-8) that failed
    char32_t cp = 0;    // its code point (Unmappable)
    size_t offset = 0;  // its byte offset in the text
};

EncodeResult EncodeCp932(std::string_view text, std::string* out) {
    EncodeResult res;
    // Check the UTF-8 first so that iconv only ever stops at unmappable characters.
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp;
        const size_t len = Utf8SequenceAt(text, pos, cp);
        if (len == 0) {
            res.status = EncodeStatus::Malformed;
            res.offset = pos;
            res.bad = text.substr(pos, 1);
            return res;
        }
        pos += len;
    }

    std::string local;
    std::string& dst = out ? *out : local;
    dst.clear();
    dst.reserve(text.size());
    iconv_t cd = ToCp932();
    std::string_view rest = text;
    while (!rest.empty()) {
        const int err = ConvertChunk(cd, rest, dst);
        if (err == 0) break;
        // Valid UTF-8 was checked above, so iconv stopped at a character it cannot map.
        char32_t cp = 0;
        size_t len = Utf8SequenceAt(rest, 0, cp);
        if (len == 0) len = 1;  // cannot happen; keeps the loop moving
        const int code = Cp932Fallback(cp);
        if (code < 0) {
            res.status = EncodeStatus::Unmappable;
            res.cp = cp;
            res.bad = rest.substr(0, len);
            res.offset = static_cast<size_t>(rest.data() - text.data());
            return res;
        }
        dst += static_cast<char>(code >> 8);
        dst += static_cast<char>(code & 0xFF);
        rest.remove_prefix(len);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return res;
}

// ---------------------------------------------------------------------------
// Files

std::string SystemReason(int err) {
    switch (err) {
        case ENOENT:
            return "フォルダまたはファイルがありません";
        case ENOTDIR:
            return "フォルダがありません";
        case EACCES:
        case EPERM:
            return "アクセスが拒否されました";
        case ENOSPC:
            return "ディスクの空き容量が足りません";
        case EDQUOT:
            return "ディスクの割り当て容量を超えました";
        case EROFS:
            return "読み取り専用の場所です";
        case EISDIR:
            return "フォルダです";
        case EIO:
            return "入出力エラー";
        case ENAMETOOLONG:
            return "名前が長すぎます";
        case EAGAIN:
            return "一時的に使えません。しばらくしてからやり直してください";
        case ENOMEM:
            return "メモリが足りません";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます";
        case ELOOP:
            return "シンボリックリンクが多すぎます";
        case EEXIST:
            return "同じ名前のファイルがあります";
        case EBUSY:
        case ETXTBSY:
            return "使用中です";
        case EFBIG:
            return "ファイルが大きすぎます";
        default:
            // Every reason the user reads is Japanese: the system's text is not.
            return "システムのエラー（番号 " + std::to_string(err) + "）";
    }
}

[[noreturn]] void ThrowWriteError(const std::string& path, int err) {
    throw EFileError(path + " に書き込めません (" + SystemReason(err) + ")");
}

std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EFileError(path + " を開けません");
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            throw EFileError(path + " を開けません");
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Temporary files of saves. A save writes ".~<hash>-<pid>-<n>.tmp" beside its target,
// <hash> naming the target's file name, so that the name stays short whatever the
// target's length. Earlier versions wrote "<target>.tmp~<pid>-<n>"; those are
// recognised as well.

constexpr std::string_view TempLead = ".~";
constexpr std::string_view TempTail = ".tmp";
constexpr std::string_view OldTempMark = ".tmp~";

std::string NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(h));
    return buf;
}

bool AllDigits(std::string_view s) {
    if (s.empty() || s.size() > 18) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "<pid>-<n>": the pid, or -1.
long long PidOf(std::string_view text) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos || !AllDigits(text.substr(0, dash)) ||
        !AllDigits(text.substr(dash + 1)))
        return -1;
    return std::stoll(std::string(text.substr(0, dash)));
}

// The pid of the save that made the temporary file `name`, whatever its target; -1
// when it is no temporary file of a save.
long long TempPidOf(std::string_view name) {
    if (name.size() > TempLead.size() + 9 + TempTail.size() &&
        name.substr(0, TempLead.size()) == TempLead &&
        name.substr(name.size() - TempTail.size()) == TempTail) {
        const std::string_view hash = name.substr(TempLead.size(), 8);
        const std::string_view rest = name.substr(TempLead.size() + 8);
        if (hash.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
            rest[0] == '-' && rest.size() > TempTail.size() + 1) {
            const long long pid = PidOf(rest.substr(1, rest.size() - 1 - TempTail.size()));
            if (pid >= 0) return pid;
        }
    }
    const size_t mark = name.rfind(OldTempMark);
    if (mark == std::string_view::npos || mark == 0) return -1;
    return PidOf(name.substr(mark + OldTempMark.size()));
}

// The folder part of a path with its separator ("" for a bare name) and the name.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when no running process can be writing the file any more: its process has
// ended (a pid of this process is a save of its own, running or not).
bool SaveProcessGone(long long pid) {
    if (pid <= 0 || pid > 0x7fffffff || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The temporary files of saves a folder held when it was last searched: searching the
// folder before every save would make writing a folder of many files slow, so a folder
// is searched again only when its last search is a few seconds old.
struct TTempScan {
    std::chrono::steady_clock::time_point When;
    std::vector<std::string> Names;
};

std::mutex tempScanMutex;
std::map<std::string, TTempScan>& TempScans() {
    static std::map<std::string, TTempScan> scans;
    return scans;
}

// Removes the temporary files of earlier saves in the folder (of this target or of any
// other, which may never be saved again) whose process has ended and that no process
// holds (a save holds its own with flock while it writes).
void RemoveStaleTemps(const std::string& folder) {
    std::vector<std::string> stale;
    {
        std::lock_guard<std::mutex> guard(tempScanMutex);
        TTempScan& scan = TempScans()[folder];
        const auto now = std::chrono::steady_clock::now();
        if (scan.When == std::chrono::steady_clock::time_point{} ||
            now - scan.When > std::chrono::seconds(2)) {
            scan.Names.clear();
            scan.When = now;
            if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
                while (const dirent* e = ::readdir(dir)) {
                    const std::string_view entry(e->d_name);
                    if (entry.find(TempTail) != std::string_view::npos ||
                        entry.find(OldTempMark) != std::string_view::npos)
                        scan.Names.emplace_back(entry);
                }
                ::closedir(dir);
            }
        }
        for (auto it = scan.Names.begin(); it != scan.Names.end();) {
            if (SaveProcessGone(TempPidOf(*it))) {
                stale.push_back(*it);
                it = scan.Names.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const std::string& entry : stale) {
        const std::string path = folder + entry;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

std::string TempNameFor(const std::string& folder, const std::string& name) {
    static std::atomic<unsigned> counter{0};
    return folder + std::string(TempLead) + NameHash(name) + "-" + std::to_string(::getpid()) +
           "-" + std::to_string(counter.fetch_add(1)) + std::string(TempTail);
}

}  // namespace

// ---------------------------------------------------------------------------

std::string Cp932ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    iconv_t cd = FromCp932();
    while (!bytes.empty()) {
        const int err = ConvertChunk(cd, bytes, out);
        if (err == 0) break;
        // An undefined byte, a lead byte without a valid trail byte, or a lead byte at
        // the very end: one replacement character, then go on with the next byte.
        out += kReplacement;
        bytes.remove_prefix(1);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::string Utf8ToCp932(std::string_view text) {
    std::string out;
    const EncodeResult res = EncodeCp932(text, &out);
    switch (res.status) {
        case EncodeStatus::Ok:
            break;
        case EncodeStatus::Unmappable:
            throw EWynError("文字 '" + res.bad + "' (" + CodePointName(res.cp) +
                            ") はシフトJIS (CP932) で保存できません");
        case EncodeStatus::Malformed: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(res.bad[0]));
            throw EWynError("文字列に UTF-8 として正しくないバイト " + std::string(buf) + " (" +
                            std::to_string(res.offset + 1) + " バイト目) があります");
        }
    }
    return out;
}

bool CanEncodeCp932(std::string_view text, std::string* bad) {
    const EncodeResult res = EncodeCp932(text, nullptr);
    if (res.status == EncodeStatus::Ok) return true;
    if (bad) *bad = res.status == EncodeStatus::Unmappable ? res.bad : std::string(kReplacement);
    return false;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    return DecodeTextLines(ReadWholeFile(path));
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t pos = 0; pos < bytes.size();) {
        char32_t cp = 0;
        const size_t len = Utf8SequenceAt(bytes, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

bool IsValidCp932(std::string_view bytes) {
    iconv_t cd = FromCp932();
    std::string out;
    const int err = ConvertChunk(cd, bytes, out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return err == 0;
}

TTextEncoding DetectTextEncoding(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return TTextEncoding::Utf8Bom;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && IsValidUtf8(bytes) && !IsValidCp932(bytes)) return TTextEncoding::Utf8;
    return TTextEncoding::Cp932;
}

std::string DecodeText(std::string_view bytes) {
    switch (DetectTextEncoding(bytes)) {
        case TTextEncoding::Utf8Bom:
            return SanitizeUtf8(bytes.substr(3));
        case TTextEncoding::Utf8:
            return std::string(bytes);
        case TTextEncoding::Cp932:
            break;
    }
    return Cp932ToUtf8(bytes);
}

bool HasUndecodedBytes(std::string_view text) {
    return text.find(kReplacement) != std::string_view::npos;
}

void CheckDecodedLine(std::string_view line, const std::string& path, int lineNumber) {
    if (!HasUndecodedBytes(line)) return;
    throw EWynError(
        Format("%s の %d 行目の文字を読めません（ファイルの文字コードは CP932 "
               "(シフトJIS) か UTF-8 にしてください）",
               {path, lineNumber}));
}

std::vector<std::string> DecodeTextLines(std::string_view data) {
    const std::string text = DecodeText(data);

    // CR and LF never occur inside a UTF-8 sequence, so the split can work on bytes.
    std::vector<std::string> lines;
    size_t start = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text, start, pos - start);
            ++pos;
            if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
            start = pos;
        } else {
            ++pos;
        }
    }
    if (start < text.size()) lines.emplace_back(text, start, text.size() - start);
    return lines;
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += Utf8ToCp932(line);
        bytes += "\r\n";
    }
    WriteFileBytesAtomic(path, bytes);
}

namespace {

// How a file is written through its temporary file.
enum class TWriteMode {
    Durable,  // synced before the rename, the folder after it
    Buffered  // left to the system's cache; the caller syncs the folder once
};

// Writes the bytes to a temporary file beside the target and renames it over the
// target, keeping the permission bits of the file being replaced (a new file gets the
// usual default, 0666 less the umask).
void WriteThroughTemp(const std::string& path, std::string_view bytes, TWriteMode mode) {
    CheckFileNameLength(path);
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) ThrowWriteError(path, EISDIR);
    // A rename would replace a file whose own bits forbid writing it: refused, as an
    // editor refuses it (also to a user, such as root, whom the system would let write).
    if (exists && (::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0))
        throw EFileError(path + " は書き込みが禁止されているため保存できません");

    std::string folder, name;
    SplitPath(path, folder, name);
    // (result files are not searched for leftovers: a run clears its result folder first)
    if (mode == TWriteMode::Durable) RemoveStaleTemps(folder);
    const std::string temp = TempNameFor(folder, name);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) ThrowWriteError(path, errno);
    // Held until the file is renamed or removed: a later save then knows it is no
    // leftover (a file system without flock leaves the check to the pid alone).
    ::flock(fd, LOCK_EX | LOCK_NB);

    auto fail = [&](int err, bool open) {
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        ThrowWriteError(path, err);
    };

    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) fail(errno, true);
    if (!WriteAll(fd, bytes)) fail(errno, true);
    if (mode == TWriteMode::Durable) {
        if (::fsync(fd) != 0) fail(errno, true);
    } else {
        // The disk may begin writing the file now (without waiting for it): the
        // folder's sync at the end then has less left to wait for.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    if (::close(fd) != 0) fail(errno, false);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno, false);
}

}  // namespace

void WriteFileBytesAtomic(const std::string& path, std::string_view bytes) {
    WriteThroughTemp(path, bytes, TWriteMode::Durable);
    // Make the rename itself durable; a failure here no longer endangers the data.
    const size_t slash = path.find_last_of('/');
    const std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void CheckFileNameLength(const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    // The limit of the nearest folder that exists (the folder itself may be made later).
    long limit = -1;
    std::string probe = folder.empty() ? std::string(".") : folder;
    for (int depth = 0; depth < 64 && limit <= 0; ++depth) {
        errno = 0;
        limit = ::pathconf(probe.c_str(), _PC_NAME_MAX);
        if (limit > 0) break;
        while (probe.size() > 1 && probe.back() == '/') probe.pop_back();
        const size_t slash = probe.find_last_of('/');
        if (probe == "/" || probe == ".") break;
        probe = slash == std::string::npos
                    ? std::string(".")
                    : (slash == 0 ? std::string("/") : probe.substr(0, slash));
    }
    if (limit <= 0) limit = NAME_MAX;
    if (name.size() > static_cast<size_t>(limit))
        throw EFileError("ファイル名 " + name + " は " + std::to_string(name.size()) +
                         " バイトあり、このフォルダに置ける長さ（" + std::to_string(limit) +
                         " バイトまで）を超えています。タイトルを短くしてください（" + path + "）");
}

bool IsSaveTempName(std::string_view name) { return TempPidOf(name) >= 0; }

// ---------------------------------------------------------------------------
// Files written again by every run (result files): buffered, synced once per folder

void AppendTextLine(std::string& bytes, std::string_view line) {
    // ASCII is the same in CP932; only other text goes through the converter.
    bool ascii = true;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0 || u >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        bytes += line;
    else
        bytes += Utf8ToCp932(line);
    bytes += "\r\n";
}

void WriteTextLinesBuffered(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    bytes.reserve(size);
    for (const std::string& line : lines) AppendTextLine(bytes, line);
    WriteBytesBuffered(path, bytes);
}

void WriteBytesBuffered(const std::string& path, std::string_view bytes) {
    WriteThroughTemp(path, bytes, TWriteMode::Buffered);
}

void SyncFolder(const std::string& folder) {
    const std::string dir = folder.empty() ? std::string(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowWriteError(dir, errno);
    // The file system of the folder writes everything it holds, then the folder's entries.
    const bool done = ::syncfs(fd) == 0 && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!done) ThrowWriteError(dir, err);
}

// ---------------------------------------------------------------------------
// Comma text

namespace {
bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}
}  // namespace

std::vector<std::string> SplitCommaText(std::string_view line) {
    std::vector<std::string> items;
    const size_t n = line.size();
    size_t p = 0;
    while (p < n && IsBlank(line[p])) ++p;
    while (p < n) {
        std::string item;
        if (line[p] == '"') {
            ++p;
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        item += '"';
                        p += 2;
                    } else {
                        ++p;  // the closing quote
                        break;
                    }
                } else {
                    item += line[p++];
                }
            }
        } else {
            const size_t start = p;
            while (p < n && !IsBlank(line[p]) && line[p] != ',') ++p;
            item.assign(line.substr(start, p - start));
        }
        items.push_back(std::move(item));
        while (p < n && IsBlank(line[p])) ++p;
        if (p < n && line[p] == ',') {
            ++p;
            while (p < n && IsBlank(line[p])) ++p;
        }
    }
    return items;
}

std::string CommaItem(std::string_view text) {
    bool plain = !text.empty();
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= ' ' || ch == ',' || ch == '"') plain = false;
    }
    return plain ? std::string(text) : QuoteItem(text);
}

std::string QuoteItem(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}
