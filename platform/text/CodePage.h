// Multibyte text in the Windows code pages the system speaks: 932 (Japanese),
// 936 (simplified Chinese), 950 (traditional Chinese), 1252 (western) and
// 65001 (UTF-8). Lead bytes and stepping come from our own tables; conversions
// go through iconv with the Windows variants of the tables ("CP932", not
// "SHIFT_JIS"). Nothing here switches a process-wide locale.
//
// Every operation takes a code page; 0 (CP_ACP) and 3 (CP_THREAD_ACP) mean the
// process's current code page. Conversions never fail: bytes that do not decode
// become U+FFFD, characters that the target code page lacks become '?'.
//
// wchar_t is 32 bits on Linux, so "wide" text here is UTF-32 in wchar_t;
// UTF-16 is offered separately as char16_t for records that store it.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

namespace platform {

// The process's multibyte code page (932 until the language state sets it).
int currentCodePage();
void setCurrentCodePage(int codePage);
// 0 and CP_THREAD_ACP become the current code page; others stay as they are.
int resolveCodePage(int codePage);
// True for 932, 936, 950, 1252 and 65001.
bool isSupportedCodePage(int codePage);

// True when byte starts a double-byte character of the code page. UTF-8 and
// 1252 have no lead bytes.
bool isLeadByte(int codePage, unsigned char byte);

// CharNextA: the next character after p; stays on a terminating zero; a lead
// byte followed by zero counts as one byte. UTF-8 steps whole sequences.
const char* charNext(const char* p, int codePage = 0);
// CharPrevA: the start of the character before p, never below start; start
// when p is not above it.
const char* charPrev(const char* start, const char* p, int codePage = 0);
// Code of the character at p: a single byte, or lead * 256 + trail for a
// double-byte character (UTF-8: the bytes of the sequence, big-endian).
unsigned int charCode(const char* p, int codePage = 0);
// Number of bytes of the character at p (0 at the terminating zero).
int charSize(const char* p, int codePage = 0);

// Conversions between the code page and UTF-8, UTF-32 (wchar_t) and UTF-16.
std::string toUtf8(std::string_view text, int codePage = 0);
std::string fromUtf8(std::string_view utf8, int codePage = 0);
std::wstring toWide(std::string_view text, int codePage = 0);
std::string fromWide(std::wstring_view text, int codePage = 0);
std::u16string toUtf16(std::string_view text, int codePage = 0);
std::string fromUtf16(std::u16string_view text, int codePage = 0);

// In-place case change of the ASCII letters of a zero-terminated text; bytes
// of double-byte characters are never touched.
void toLowerAscii(char* text, int codePage = 0);
void toUpperAscii(char* text, int codePage = 0);
// LCMapStringA with LCMAP_LOWERCASE or LCMAP_UPPERCASE: the letters of every
// script we know a case pairing for (Latin, Greek, Cyrillic, full-width Latin)
// change case; other flags return the text unchanged.
std::string mapCase(std::string_view text, DWORD flags, int codePage = 0);

// lstrcmpA: <0, 0 or >0. An approximation of Windows' word sort: characters
// are first compared ignoring case, then lower case sorts before upper case,
// and last the bytes decide, so that 0 means byte-for-byte equality.
int compare(const char* a, const char* b, int codePage = 0);
// lstrcmpiA: 0 when the texts are equal ignoring the case of letters.
int compareIgnoreCase(const char* a, const char* b, int codePage = 0);

} // namespace platform
