#pragma once

#include "foundation/FCIdString.h"
#include "foundation/FCString.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// A key/value file of the system's own text format (the configuration file
// "config.rnf" and any file a scenario module keeps this way):
//
//   key=value            one pair per line; a tab starts a trailing comment
//   ; comment
//   <--                  a value of several lines: the block's number says
//   key=first line       how to join them (bit 0: without line breaks,
//   more lines           bit 1: each line only up to its first tab)
//   -->
//
// A file whose first line is "rnftype=1,<seed>" came scrambled with a game;
// the rest of it is descrambled when read (UxTextScrambler). Such a file is
// never written over: the system writes plain files only.
//
// Saving to the bound file merges: the file is read again under a lock and
// only the keys that this object set or removed since it last read the file
// are changed in it, so two writers of one file do not undo each other's keys.
// Saving to any other file writes this object's entries as they are. Files are
// replaced atomically; failures are not reported (the file then stays as it
// was).
class UxRnf {
public:
    // Flag bit: save to the bound file when the object is destroyed.
    static constexpr unsigned saveOnDestroy = 1;

    // Binds to path (null = none) and reads it; sets saveOnDestroy.
    explicit UxRnf(const char* path = nullptr);
    virtual ~UxRnf();
    UxRnf(const UxRnf&) = delete;
    UxRnf& operator=(const UxRnf&) = delete;

    // Clears the entries and reads path if it exists; true when it was read.
    bool load(const char* path);
    // Parses text into the entries (a key present keeps its value); without
    // keep, the entries and saveOnDestroy are cleared first.
    void parse(const char* text, bool keep);

    // index >= 0 is appended to the key in decimal ("wincnf" 3 is "wincnf3").
    bool getString(FCString& out, const char* key, int index = -1) const;
    bool getInt(int& out, const char* key, int index = -1) const;
    // A missing key yields the default, which store also enters. True when
    // the key was present.
    bool getString(FCString& out, const char* key, const char* defaultValue, int index, bool store);
    bool getInt(int& out, const char* key, int defaultValue, int index, bool store);
    void setString(const char* key, const char* value, int index = -1);
    void setInt(const char* key, int value, int index = -1);
    void remove(const char* key, int index = -1);

    // Writes to path (null = the bound file; nothing when none). An empty
    // result with deleteIfEmpty deletes the file instead. True when written.
    bool save(const char* path = nullptr, bool deleteIfEmpty = false);

    // "%number%" in the file text is replaced by text before parsing.
    void addVariable(int number, const char* text);

    unsigned flags() const { return m_flags; }
    void setFlags(unsigned flags) { m_flags = flags; }
    // The full path of the bound file; empty when none.
    const FCString& path() const { return m_path; }
    // True when the bound file was read descrambled.
    bool isScrambled() const { return m_scrambled; }
    // The entries in the file format, in key order.
    FCString text() const;

    struct KeyOrder {
        bool operator()(const FCString& a, const FCString& b) const;
    };
    using Entries = std::map<FCString, FCString, KeyOrder>;
    const Entries& entries() const { return m_entries; }

private:
    static FCString keyOf(const char* key, int index);
    // The file text with "%number%" replaced by the variables.
    FCString withVariables(const std::string& bytes) const;
    // entries with the changes since the bound file was last read or written.
    Entries withChanges(Entries entries) const;
    void enter(const FCString& key, const char* value);

    FCString m_path;
    Entries m_entries;
    unsigned m_flags = saveOnDestroy;
    std::vector<FCIdString> m_variables;
    // Keys set (with their value) or removed (nothing) since the bound file
    // was last read or written.
    std::map<FCString, std::optional<FCString>, KeyOrder> m_changes;
    bool m_scrambled = false;
};
