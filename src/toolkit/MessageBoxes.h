#pragma once
// The boxes the program shows: the error display, the plain message box and the beep, and what
// tests capture of them instead.
#include <QString>

#include <functional>
#include <string>

// What a box would have shown; tests capture these instead of blocking.
struct ShownBox {
    enum class Kind { Plain, Error, Beep };
    Kind kind;
    QString caption; // empty for a beep
    QString text;    // empty for a beep
};
using BoxInterceptor = std::function<void(const ShownBox&)>;

// The text the error display shows: "." is appended unless the message is empty or its last
// character is an ASCII character up to "." itself.
QString ErrorDisplayText(const QString& message);

// Shorthands for the program's own messages.
void ShowMessage(const QString& text);
void ShowMessage(const std::string& utf8);
void MessageBeep();
