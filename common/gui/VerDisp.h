#pragma once
// Version information of a program file.
//
// A program carries its version information as a block in its file, written by
// WYN_VERSION_RESOURCE in exactly one of its sources; the version itself comes
// from the build. TVerDisp reads that block back from any program file, so a
// program can show its own version and the other program's.
#include <QString>

// Defines the block. Use once, at namespace scope, in the program's own sources.
// The reader below never holds the marker as one piece, so the only marker in a
// file is the block itself.
#define WYN_VERSION_RESOURCE(version)               \
    extern "C" {                                    \
    extern const char WynVersionResource[];         \
    [[gnu::used]] const char WynVersionResource[] = \
        "\x7fWYNVERSIONINFO\x01"                    \
        "FileVersion"                               \
        "\x02" version "\x03";                      \
    }

class TVerDisp {
public:
    QString FileName;     // path of the file to read
    QString FileVersion;  // after Execute: the "FileVersion" text

    // Reads the "FileVersion" text of FileName; false when the file cannot be read
    // or holds no version information.
    bool Execute();
};

// The file version of the program file at path, or "Not Found".
QString GetFileVersionText(const QString& path);
