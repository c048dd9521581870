// Private-profile ("ini") files with the behaviour of the Windows functions of
// the same names: section and key names match without regard to case (and to
// blanks around them); values lose blanks and tabs at both ends, then one pair
// of matching quotes (" or ') around them; lines whose first non-blank
// character is ';' are comments. A missing file reads as empty, so every read
// yields its default.
//
// Writes keep the rest of the file as it was (comments and blank lines
// included), replace the file atomically and are serialised between the
// threads of the process and between processes. Paths are POSIX paths; texts
// are in the current code page. A file that begins with a UTF-8 or UTF-16LE
// byte-order mark holds Unicode text, as Windows reads it: names and values are
// converted, and lines that a write does not change keep their bytes.
#pragma once

#include "platform/WinTypes.h"

namespace platform {

// GetPrivateProfileStringA. With a key: the value, or the default (null =
// empty; trailing blanks removed, quotes stripped like a value) when the key
// is missing or has no "=". Without a key: the section's key names; without a
// section: the section names; each list as zero-terminated names followed by
// one more zero. At most size - 1 bytes are copied (size - 2 for a list);
// returns the bytes copied without the final zero.
DWORD getPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* posixPath);

// GetPrivateProfileIntA: the value read as an integer (blanks, a sign, and the
// prefixes "0x", "0o", "0b" are understood; reading stops at the first other
// character); the default when the key is missing or its value empty.
UINT getPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* posixPath);

// GetPrivateProfileSectionA: the section's lines "key=value" (keys without "="
// as they are; comments left out), each zero-terminated, then one more zero.
DWORD getPrivateProfileSection(const char* section, char* buffer, DWORD size,
                               const char* posixPath);

// GetPrivateProfileSectionNamesA.
DWORD getPrivateProfileSectionNames(char* buffer, DWORD size, const char* posixPath);

// WritePrivateProfileStringA. A null value deletes the key, a null key the
// whole section. A new key goes after the last key of its section, a new
// section at the end of the file. A value or name holding a line break, or a
// key or value without a section, is refused (ERROR_INVALID_PARAMETER), since
// it could not be read back as written. All three null only flushes (nothing
// is cached) and succeeds. FALSE when the file cannot be written; the file is
// then unchanged.
BOOL writePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* posixPath);

} // namespace platform
