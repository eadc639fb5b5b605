/*
 * Helpers shared by the fuzz targets: a scratch folder created on first use and removed at exit,
 * writing fuzz input into it, and checks on readers' messages. Each failed check prints a line and
 * aborts, which the fuzzer reports as a finding.
 */
#include "FuzzSupport.h"

#include "WynError.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <typeinfo>

#include <unistd.h>

namespace kevfuzz {

namespace {

// Rejects overlong forms, surrogates and values above U+10FFFF. Lead bytes C0, C1 and F5–FF are
// refused outright; overlong three- and four-byte forms fail the minimum, e.g. E0 80 80 decodes to
// 0, below 0x800.
bool WellFormedUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        char32_t cp = 0, min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid.
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

struct TScratch {
    std::string Dir;
    TScratch() {
        std::error_code ec;
        // Prefers /dev/shm when it is a writable folder, then $TMPDIR, then /tmp.
        const char* base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? "/dev/shm"
                : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        std::string pattern = std::string(base) + "/kevfuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the created folder's name.
        if (!::mkdtemp(pattern.data())) Fail("no scratch folder in " + std::string(base));
        Dir = pattern + "/";
    }
    // Runs at static destruction, so the folder goes with the process unless it aborts.
    ~TScratch() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

}  // namespace

const std::string& ScratchDir() {
    // Created on the first call only, and shared by every later one.
    static const TScratch scratch;
    return scratch.Dir;
}

std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchDir() + name;
    // The scratch folder ends in '/', so a slash is always found.
    const std::size_t slash = path.rfind('/');
    std::error_code ec;
    std::filesystem::create_directories(path.substr(0, slash), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    // A zero-size input may come with a null pointer, so fwrite is skipped for it.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) Fail("cannot write " + path);
    std::fclose(f);
    return path;
}

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    // An empty view is built without touching data, which may be null when size is zero.
    return size == 0 ? std::string_view()
                     : std::string_view(reinterpret_cast<const char*>(data), size);
}

void CheckMessage(const std::exception& e) {
    // Only EWynError and its derived types count as a reader's own message.
    if (!dynamic_cast<const EWynError*>(&e))
        Fail(std::string("not a message of the program: ") + typeid(e).name() + ": " + e.what());
    const std::string_view what = e.what();
    if (what.empty()) Fail("empty message");
    CheckText(what, "message");
}

void CheckText(std::string_view text, const char* what) {
    if (!WellFormedUtf8(text))
        Fail(std::string(what) + " is not well-formed UTF-8: " + std::string(text));
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "kevfuzz: %s\n", what.c_str());
    // Flushed so the reason is printed before abort ends the process.
    std::fflush(stderr);
    std::abort();
}

}  // namespace kevfuzz
