/*
 * Builds the Japanese captions and date texts, reads integers out of box text and converts between
 * UTF-8 and UTF-16. DecodeAt does the UTF-8 reading for ErrorDisplayText, NarrowDigits and
 * ToUtf16, so the three agree on where a character ends. A typed number passes through
 * NarrowDigits, loses its outer blanks in ReadBoxInteger and is then parsed; BoxInteger adds the
 * exception. Nothing is kept between calls.
 */
#include "Texts.h"

#include "Exceptions.h"
#include "StrUtils.h"

namespace {
// The code point that starts at text[at], and its length in bytes; U+FFFD and one byte for a
// byte that starts no well-formed character.
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Preset for every failing return: a caller that adds length then moves on by a single byte
    // and tries again at the next one.
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t count = 0;
    char32_t code = 0;
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        code = lead & 0x1Fu;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        code = lead & 0x0Fu;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        code = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return U'\uFFFD';
    }
    // Checked before the loop reads on, as a character cut off by the end of the text would
    // otherwise be read past the view.
    if (at + count > text.size())
        return U'\uFFFD';
    for (std::size_t i = 1; i < count; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return U'\uFFFD';
        // Each continuation byte adds six bits: for "年", E5 B9 B4, code goes 0x5, 0x179, 0x5E74.
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // Rejects overlong forms (C0 80 would give 0, below 0x80), values past Unicode's end and
    // surrogate halves.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return U'\uFFFD';
    length = count;
    return code;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// ASCII blanks only; NarrowDigits has already turned the ideographic space into a plain one by the
// time ReadBoxInteger asks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

std::string DateInWords(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

std::string DateInWords(TDateTime date) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    DecodeDate(date, year, month, day);
    return DateInWords(year, month, day);
}

std::string BirthInWords(const TYMD& birth) {
    return "誕生日" + DateInWords(birth.Year, birth.Month, birth.Day);
}

std::string MainCaption(const TYMD& birth) {
    return "Quib - " + BirthInWords(birth);
}

std::string ErrorDisplayText(std::string_view message) {
    if (message.empty())
        return {};
    // The last character's first byte: step back over continuation bytes.
    std::size_t start = message.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(message[start]) & 0xC0) == 0x80 &&
           message.size() - start < 4)
        --start;
    std::size_t length = 0;
    char32_t last = DecodeAt(message, start, length);
    // For "A" followed by a stray 0x80, start steps back to "A" and length is 1, one short of the
    // end.
    if (start + length != message.size())
        last = U'\uFFFD'; // a broken tail shows as a replacement character
    std::string text(message);
    // So "!" (0x21) gets no full stop, while "?" (0x3F), a digit or "。" (U+3002) does.
    if (last > U'.')
        text += '.';
    return text;
}

std::string NarrowDigits(std::string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t code = DecodeAt(text, at, length);
        if (code >= U'０' && code <= U'９')
            narrow += static_cast<char>('0' + (code - U'０'));
        else if (code == U'－' || code == U'\u2212')
            narrow += '-';
        else if (code == U'＋')
            narrow += '+';
        else if (code == U'\u3000')
            narrow += ' ';
        else
            narrow.append(text.substr(at, length));
        // Length is at least 1, so the loop ends; a malformed byte was copied unchanged, not
        // replaced by U+FFFD.
        at += length;
    }
    return narrow;
}

bool ReadBoxInteger(std::string_view text, std::int32_t& value) {
    const std::string narrow = NarrowDigits(text);
    std::size_t begin = 0;
    std::size_t end = narrow.size();
    while (begin < end && IsBlank(narrow[begin]))
        ++begin;
    while (end > begin && IsBlank(narrow[end - 1]))
        --end;
    return TryStrToInt(std::string_view(narrow).substr(begin, end - begin), value);
}

std::int32_t BoxInteger(std::string_view text) {
    std::int32_t value = 0;
    if (!ReadBoxInteger(text, value))
        throw EConvertError("'" + std::string(text) + "' は整数ではありません");
    return value;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string wide;
    wide.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 0;
        const char32_t code = DecodeAt(utf8, at, length);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction; its top bits 0x3D give D83D and its low
            // ten bits 0x200 give DE00.
            wide += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(code);
        }
        at += length;
    }
    return wide;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string text;
    // Three bytes per unit is the most needed: a surrogate pair takes four for its two units.
    text.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        // The length test comes before the look at the next unit, so a high half at the very end
        // is not paired with something beyond the view; it becomes U+FFFD below.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = U'\uFFFD';
        }
        AppendUtf8(text, code);
    }
    return text;
}
