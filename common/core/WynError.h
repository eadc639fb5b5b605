#pragma once
// Exceptions of both programs. The message is the text the user sees (UTF-8).
#include <stdexcept>
#include <string>

class EWynError : public std::runtime_error {
public:
    explicit EWynError(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not a number or a date where one is required.
class EConvertError : public EWynError {
public:
    explicit EConvertError(const std::string& message) : EWynError(message) {}
};

// A file that cannot be opened, read, written or replaced.
class EFileError : public EWynError {
public:
    explicit EFileError(const std::string& message) : EWynError(message) {}
};
