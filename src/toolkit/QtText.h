#pragma once
// The program's texts are UTF-8 below the components; Qt's are UTF-16.
#include <QString>

#include <string_view>

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
