#pragma once
// What the fuzz targets of the file readers share: a scratch folder of the process for
// the readers that read a path, the check of the messages a reader raises, and the
// entry point every target defines.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kevfuzz {

// A folder of this process (under /dev/shm when there is one), with its trailing
// separator; removed with its content when the process ends.
const std::string& ScratchDir();

// Writes the bytes to the file `name` of the scratch folder (folders in the name are
// created) and returns its path.
std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);

std::string_view Bytes(const std::uint8_t* data, std::size_t size);

// A reader's message is shown to the user as it is: it must not be empty and must be
// well-formed UTF-8. Aborts with the message otherwise.
void CheckMessage(const std::exception& e);
// The same for a text a reader produced for display.
void CheckText(std::string_view text, const char* what);

// The conditions report of a data set that loaded: every line well-formed UTF-8.
template <typename P>
void CheckReport(const P& params) {
    std::vector<std::string> lines;
    params.Describe(lines);
    for (const std::string& line : lines) CheckText(line, "report line");
}

// Aborts with the text: a property a reader promises does not hold.
[[noreturn]] void Fail(const std::string& what);

// Runs the reader; its own errors (EWynError and derived, the messages the user sees)
// are expected and checked, anything else escapes and counts as a finding.
template <typename F>
void Expect(F&& reader) {
    try {
        reader();
    } catch (const std::exception& e) {
        CheckMessage(e);
    }
}

}  // namespace kevfuzz
