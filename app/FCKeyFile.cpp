/*
 * Adapts a UxRnf to single keyed values. open makes a new UxRnf bound to path, which reads the
 * file, and clears its flags so that nothing is saved when it is destroyed. Every value uses the
 * plain key (index -1), and reads never enter their defaults.
 */
#include "app/FCKeyFile.h"

#include "foundation/FCPathName.h"
#include "platform/files/FileSystem.h"

FCKeyFile::FCKeyFile() = default;

FCKeyFile::~FCKeyFile() = default;

bool FCKeyFile::open(const char* path) {
    m_file = std::make_unique<UxRnf>(path);
    m_file->setFlags(0);
    // The UxRnf is bound even when the file is missing, so a later save creates it. A null path
    // gives an unbound UxRnf and false.
    return path && platform::fileAttributes(FCPathName(path)) != INVALID_FILE_ATTRIBUTES;
}

int FCKeyFile::getInt(const char* key, int defaultValue) {
    int value = defaultValue;
    if (m_file) {
        m_file->getInt(value, key, defaultValue, -1, false);
    }
    return value;
}

bool FCKeyFile::getBool(const char* key, bool defaultValue) {
    return getInt(key, defaultValue ? 1 : 0) != 0;
}

const FCString& FCKeyFile::getString(const char* key, const char* defaultValue) {
    // m_spare is shared by all reads; the returned reference changes with the next getString.
    m_spare = defaultValue;
    if (m_file) {
        m_file->getString(m_spare, key, defaultValue, -1, false);
    }
    return m_spare;
}

void FCKeyFile::setString(const char* key, const char* value) {
    // An unbound UxRnf has an empty path, so sets are ignored then.
    if (m_file && m_file->path().length() > 0) {
        m_file->setString(key, value);
    }
}

void FCKeyFile::setInt(const char* key, int value) {
    if (m_file && m_file->path().length() > 0) {
        m_file->setInt(key, value);
    }
}

bool FCKeyFile::save() {
    return m_file && m_file->save();
}

void FCKeyFile::close() {
    m_file.reset();
}
