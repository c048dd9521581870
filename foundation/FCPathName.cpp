/*
 * Holds a path as text, set from a name, a special-folder code or the current directory, and edits
 * its separator, extension, folder and file name. Separator and dot searches step by
 * platform::charNext, so a double-byte trail byte is never taken for either.
 */
#include "foundation/FCPathName.h"

#include "foundation/Diagnostic.h"
#include "platform/text/CodePage.h"
#include "platform/files/Path.h"
#include "platform/files/SpecialFolder.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr int pathUnit = 512;

// The last "\" of text that is not the trail byte of a double-byte
// character, or null.
const char* lastSeparator(const char* text) {
    const char* found = nullptr;
    for (const char* p = text; *p; p = platform::charNext(p)) {
        if (*p == '\\') {
            found = p;
        }
    }
    return found;
}

// The first CD drive in Windows style, searched for until it is found and
// then kept for the rest of the process.
std::optional<std::string> firstCdDrive() {
    // Only a found drive is kept; while none exists, each call asks platform::cdFolder again under
    // the lock.
    static std::mutex lock;
    static std::optional<std::string> found;
    std::lock_guard<std::mutex> guard(lock);
    if (!found) {
        if (const auto folder = platform::cdFolder()) {
            found = platform::toWindowsPath(*folder);
        }
    }
    return found;
}

// A network name, a name with a drive, or a POSIX absolute path (as a user
// of this system may type one).
bool isFullName(const char* name) {
    // "\\host\share", "C:\x" and "/usr" count as full; name[0] is tested before name[1], so an
    // empty name is never read past its terminator.
    return (name[0] == '\\' && name[1] == '\\') || (name[0] && name[1] == ':') || name[0] == '/';
}

} // namespace

FCPathName::FCPathName() : m_text(pathUnit) {
    setCurrentDirectory();
}

FCPathName::FCPathName(const char* name) : m_text(pathUnit) {
    set(name);
}

FCPathName::FCPathName(int code, bool withSeparator) : m_text(pathUnit) {
    setSpecial(code, withSeparator);
}

FCPathName::~FCPathName() = default;

void FCPathName::setRelative(const FCString& name) {
    const FCString given(name.text());
    setCurrentDirectory();
    m_text.append(given);
}

void FCPathName::set(const FCString& name) {
    set(name.text());
}

void FCPathName::set(const char* name) {
    if (!name) {
        setCurrentDirectory();
        return;
    }
    const FCString given(name);
    // For "%:\data\a.bin" the text becomes the CD drive's text followed by "\data\a.bin"; with no
    // CD folder the "%:" stays in place.
    if (std::strncmp(name, "%:", 2) == 0) {
        const auto drive = firstCdDrive();
        m_text.create(pathUnit, drive ? drive->c_str() : "%:");
        m_text.append(given.text() + 2);
    } else if (isFullName(name)) {
        m_text.create(pathUnit, given);
    } else {
        setRelative(given);
    }
}

void FCPathName::setSpecial(int code, bool withSeparator) {
    // Emptied first, so the Windows and system folders, and an executable path that cannot be
    // found, leave the empty text.
    m_text.create(pathUnit, "");
    switch (code) {
    case executableFile:
        if (const auto path = platform::executablePath()) {
            m_text.create(pathUnit, platform::toWindowsPath(*path).c_str());
        }
        return;
    case executableFolder:
        setExecutableFolder(withSeparator);
        return;
    case windowsFolder:
    case systemFolder:
        return;
    case temporaryFolder:
        // Like the system's temporary path, it always ends in a separator.
        set(platform::toWindowsPath(platform::temporaryFolder()).c_str());
        addSeparator();
        return;
    case 0x7779:
    case 0x777D:
    case 0x777E:
    case 0x777F:
    case 0x7780:
        setCurrentDirectory();
        return;
    default:
        setShellFolder(code, withSeparator);
    }
}

void FCPathName::setSpecial(int code) {
    setSpecial(code, true);
}

void FCPathName::setShellFolder(int code, bool withSeparator) {
    const auto folder = platform::shellFolder(code);
    // A shell folder that cannot be found leaves the empty text that setSpecial set.
    if (!folder) {
        return;
    }
    set(platform::toWindowsPath(*folder).c_str());
    if (withSeparator) {
        addSeparator();
    }
}

void FCPathName::setExecutableFolder(bool withSeparator) {
    // For "C:\game\run.exe" the result is "C:\game\" with the separator and "C:\game" without;
    // when getDirectory finds no usable separator, folder stays empty and so does the path.
    setSpecial(executableFile, false);
    FCString folder(pathUnit);
    getDirectory(folder, withSeparator);
    m_text.create(pathUnit, folder);
}

void FCPathName::setCurrentDirectory() {
    const auto folder = platform::currentDirectory();
    // On failure the error is reported and the previous text is kept.
    if (!folder) {
        reportSystemError("FCPathName - create()");
        return;
    }
    m_text.create(pathUnit, folder->c_str());
    addSeparator();
}

bool FCPathName::isFile() const {
    const char* separator = lastSeparator(m_text);
    // True with no separator or with text after the last one: "C:\a\b" and "abc" are files,
    // "C:\a\" is a folder.
    return !separator || separator[1] != '\0';
}

void FCPathName::addSeparator() {
    if (isFile()) {
        m_text.append("\\");
    }
}

const char* FCPathName::extensionDot() const {
    const char* dot = nullptr;
    // Starts at the file name, so the dot in a folder such as "C:\x.y\file" is not found; for
    // "a.tar.gz" the last dot, before "gz", is.
    for (const char* p = fileName(); *p; p = platform::charNext(p)) {
        if (*p == '.') {
            dot = p;
        }
    }
    return dot;
}

void FCPathName::setExtension(const char* ext) {
    if (!isFile() || !ext) {
        return;
    }
    const char* dot = extensionDot();
    // For "run.exe" and ".bin" the stem "run" is kept and the path becomes "run.bin"; without a
    // dot, "readme" and ".txt" give "readme.txt".
    if (dot) {
        FCString stem(pathUnit);
        stem.append(m_text, int(dot - m_text.text()));
        m_text.create(pathUnit, stem);
    }
    m_text.append(ext);
}

bool FCPathName::hasExtension(const char* ext) const {
    const char* dot = extensionDot();
    return isFile() && ext && dot && platform::compareIgnoreCase(dot + 1, ext) == 0;
}

void FCPathName::getDirectory(FCString& out, bool withSeparator) const {
    const char* separator = lastSeparator(m_text);
    // out is left unchanged when there is no separator or the last one is the first character.
    if (!separator || separator == m_text.text()) {
        return;
    }
    FCString folder(pathUnit);
    folder.append(m_text, int(separator - m_text.text()) + (withSeparator ? 1 : 0));
    out = folder;
}

const char* FCPathName::fileName() const {
    const char* separator = lastSeparator(m_text);
    return separator ? separator + 1 : m_text.text();
}
