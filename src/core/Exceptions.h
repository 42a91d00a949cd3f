#pragma once
// The error classes that leave the core and reach the application's error display.
#include <exception>
#include <string>
#include <utility>

// Root of every error the program raises itself; carries the text shown to the user.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    const std::string& message() const noexcept { return Message; }

private:
    std::string Message;
};

// A value that cannot be turned into a date or a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Text of the conversion error raised for a record that is not a calendar date.
inline constexpr const char* kInvalidDateMessage = "日付に変換できない値が渡されました";
