/*
 * Wraps one private-profile file. open resolves the name to a POSIX path and marks the object
 * open; reads go through getString, which leaves the value in the object's own text; writes go
 * straight to the file. setSection picks the section that is used when a call passes none.
 */
#include "app/FCIniFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Path.h"
#include "platform/files/PrivateProfile.h"

#include <sys/stat.h>

FCIniFile::FCIniFile() = default;

FCIniFile::~FCIniFile() = default;

bool FCIniFile::open(const char* name, bool create) {
    close();
    m_path.set(name);
    m_posixPath = platform::toPosixPath(m_path).value_or("");
    // close() ran first, so a name that cannot be converted leaves the object closed.
    if (m_posixPath.empty()) {
        return false;
    }
    // The object counts as open even when the file is missing or cannot be created, so reads then
    // give their defaults.
    m_state = 1;
    struct stat info;
    bool exists = stat(m_posixPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!exists && create) {
        exists = platform::replaceWholeFile(m_posixPath, "");
    }
    return exists;
}

void FCIniFile::setSection(const char* name) {
    m_section = name;
}

const char* FCIniFile::sectionOr(const char* section) const {
    return section ? section : m_section.text();
}

const FCString& FCIniFile::getString(const char* key, const char* defaultValue,
                                     const char* section) {
    // The 512-byte buffer limits a value to 511 bytes plus its terminator. A closed object leaves
    // the buffer empty.
    char buffer[512] = "";
    if (isOpen()) {
        platform::getPrivateProfileString(sectionOr(section), key, defaultValue, buffer,
                                          sizeof buffer, m_posixPath.c_str());
    }
    FCString::operator=(buffer);
    return *this;
}

int FCIniFile::getInt(const char* key, int defaultValue, const char* section) {
    static const char missing[] = "_dummy_";
    // A sentinel default tells a missing key from an empty one. A value stored literally as
    // _dummy_ also reads as the default.
    if (getString(key, missing, section) == missing) {
        return defaultValue;
    }
    return toInt();
}

bool FCIniFile::writeString(const char* section, const char* key, const char* value) {
    return isOpen() &&
           platform::writePrivateProfileString(section, key, value, m_posixPath.c_str());
}

bool FCIniFile::writeInt(const char* key, int value, const char* section) {
    FCString text;
    text.appendInt(value);
    // writeInt puts in the current section for a null one; writeString takes its section as given.
    return writeString(sectionOr(section), key, text);
}

void FCIniFile::close() {
    m_state = -1;
    m_posixPath.clear();
}
