#pragma once

#include "foundation/FCPathName.h"
#include "foundation/FCString.h"

#include <string>

// One private-profile ("ini") file, read and written with the Windows rules
// (platform/PrivateProfile.h). The object is itself the text of the last
// value read.
class FCIniFile : public FCString {
public:
    FCIniFile();
    ~FCIniFile() override;

    // Closes first; name is resolved by FCPathName (relative to the current
    // directory). With create, a missing file is created empty. Returns
    // whether the file exists.
    bool open(const char* name, bool create = false);
    void setSection(const char* name);
    // The value (at most 511 bytes), or the default; the section null means
    // the current one. A closed object gives the empty text.
    const FCString& getString(const char* key, const char* defaultValue = "",
                              const char* section = nullptr);
    // The value by toInt; the default only when the key is missing, so a key
    // present with an empty value reads as 0.
    int getInt(const char* key, int defaultValue = 0, const char* section = nullptr);
    // A null value deletes the key, a null key the section. False when closed
    // or when the file cannot be written.
    bool writeString(const char* section, const char* key, const char* value);
    bool writeInt(const char* key, int value, const char* section = nullptr);
    void close();

    bool isOpen() const { return m_state == 1; }
    const FCPathName& path() const { return m_path; }

private:
    const char* sectionOr(const char* section) const;

    FCString m_section;
    FCPathName m_path;
    int m_state = -1;
    std::string m_posixPath;
};
