#pragma once
// Profile (INI) files with the Windows rules, in CP932 with CR LF:
//  - "[section]" lines open sections; "key=value" lines inside them;
//  - sections and keys are compared ignoring the case of ASCII letters;
//  - blanks around keys and values are ignored; on reading, one pair of surrounding
//    double quotes is removed from a value;
//  - writing changes the value of an existing key in place and keeps every other
//    line of the file as it was; a new key goes after the last key of its section,
//    a new section at the end of the file.
#include <string>
#include <string_view>
#include <vector>

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty profile.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // The value as a decimal integer; absent or not a number gives def.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Writes "key=value" verbatim (no quotes added) into the profile in memory.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);

    // Saves the profile in memory to the file (temporary file, then rename).
    void UpdateFile() const;

private:
    std::string path_;
    std::vector<std::string> lines_;
};
