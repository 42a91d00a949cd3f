#pragma once
// The program's own texts and the rules that turn values into them or text into values, in
// UTF-8 for both faces: captions, messages, dates in words, the error display's text and the
// reading of a number typed into a box.
#include "DateUtils.h"
#include "YMD.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kAppTitle = "Quib";
inline constexpr std::string_view kBirthFileName = "Birth.txt";
inline constexpr std::string_view kBirthDialogCaption = "誕生日の変更";
inline constexpr std::string_view kTargetDialogCaption = "対象日の変更";
inline constexpr std::string_view kBirthConflictMessage = "誕生日が矛盾してます．";
inline constexpr std::string_view kTargetConflictMessage = "対象日が矛盾してます．";
inline constexpr std::string_view kSaveFailedMessage = "Birth.txt を保存できませんでした．";

// The date as it is read: "2000年5月15日".
std::string DateInWords(std::uint16_t year, std::uint16_t month, std::uint16_t day);
std::string DateInWords(TDateTime date);
// "誕生日1945年8月15日": the record's fields as they are, valid or not.
std::string BirthInWords(const TYMD& birth);
// The main window's caption: "Quib - 誕生日1945年8月15日".
std::string MainCaption(const TYMD& birth);

// The text the error display shows: "." is appended unless the message is empty or its last
// character, as the user sees it (a whole character, whatever its encoding), is an ASCII
// character up to "." itself.
std::string ErrorDisplayText(std::string_view message);

// The text with full-width digits, plus and minus signs (and the minus sign U+2212) and the
// ideographic space in their ASCII forms: what an input method in full-width mode types for a
// number. Every other character is kept as it is.
std::string NarrowDigits(std::string_view text);
// The integer a box's text holds, read as the user typed it: full-width digits and signs count,
// white space at either end is ignored, then an optional sign and decimal digits only, within
// 32 bits. False for anything else.
bool ReadBoxInteger(std::string_view text, std::int32_t& value);
// The same, raising the conversion error "'<text>' は整数ではありません" with the text as the box
// shows it when it holds no integer.
std::int32_t BoxInteger(std::string_view text);

// Text converted for the Windows face's wide calls and back; invalid bytes become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
