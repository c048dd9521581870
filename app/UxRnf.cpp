/*
 * Reads, parses, merges and writes rnf key files. Loading reads the bytes, descrambles them when
 * the first line declares it, puts the variables in for %n% and runs the format's state machine
 * into a sorted map. Each set or remove is also logged in m_changes. Saving to the bound file
 * rereads it under a folder lock, applies only the logged changes and replaces the file, then
 * rebuilds the entries and clears the log; any other target receives the entries as they are.
 */
#include "app/UxRnf.h"

#include "foundation/FCPathName.h"
#include "foundation/UxTextScrambler.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Path.h"
#include "platform/text/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A key ends at '=', a blank or a tab, so "key value" splits as well as "key=value".
constexpr const char* separators = "= \t";

// The file as it is on the disk, descrambled when its first line says
// "rnftype=1,<seed>".
struct RnfFile {
    bool exists = false;
    bool scrambled = false;
    std::string bytes;
};

std::string_view trimBlanks(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // For example, "  a b \t" becomes "a b"; an all-blank text becomes empty.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The seed of a type-1 first line of the first 1024 bytes; 0 for any other.
DWORD scrambleSeed(const std::string& bytes) {
    // Only the first line, within the first 1024 bytes, is examined.
    std::string_view head(bytes.data(), std::min<size_t>(bytes.size(), 1024));
    head = head.substr(0, head.find_first_of("\r\n"));
    auto equals = head.find('=');
    if (equals == std::string_view::npos ||
        platform::compareIgnoreCase(std::string(trimBlanks(head.substr(0, equals))).c_str(),
                                    "rnftype") != 0) {
        return 0;
    }
    std::string_view declaration = head.substr(equals + 1);
    auto comma = declaration.find(',');
    FCString type(std::string(trimBlanks(declaration.substr(0, comma))).c_str());
    // A type other than 1, or no comma, means plain. A seed of 0 also means plain, since the
    // caller treats 0 as no scrambling.
    if (type.toInt() != 1 || comma == std::string_view::npos) {
        return 0;
    }
    return FCString(std::string(trimBlanks(declaration.substr(comma + 1))).c_str()).toUInt();
}

RnfFile readRnfFile(const char* windowsPath) {
    RnfFile file;
    auto posixPath = platform::toPosixPath(windowsPath);
    file.exists = posixPath && platform::readWholeFile(*posixPath, file.bytes);
    if (DWORD seed = file.exists ? scrambleSeed(file.bytes) : 0) {
        // The declaration line itself stays plain. It is then parsed as an ordinary rnftype pair,
        // which textOf leaves out.
        size_t plain = UxTextScrambler::skipLines(file.bytes.data(), file.bytes.size(), 1);
        UxTextScrambler(seed).descramble(file.bytes.data() + plain, file.bytes.size() - plain);
        file.scrambled = true;
    }
    return file;
}

// key, then after the separators the value up to the first tab.
void splitPair(FCString& line, FCString& key, FCString& value) {
    key.clear();
    value.clear();
    line.rewind();
    line.getToken(key, separators, true);
    // Without a separator after the key, the value stays empty.
    if (line.skip(separators)) {
        line.getToken(value, "\t", true);
    }
}

// The state machine of the format; calls entered(key, value) for each pair.
template <typename Entered> void parseText(const char* text, Entered entered) {
    FCString all;
    all.create(65536, text);
    FCString line(4096), key, value, part;
    int counter = 0;
    int blockFlags = 0;
    // State: counter 0 is outside a block; 1 is just after "<--", where the key=first line is read
    // (an immediate "-->" ends an empty block with no entry); 2 and up append lines until "-->".
    // Lines starting with ';' are skipped everywhere, even inside blocks. Example with number 0:
    // "<--", "k=a", "b", "-->" gives k = "a\nb"; with number 1 it gives "ab".
    while (all.readLine(line, true, true)) {
        if (*line.text() == ';') {
            continue;
        }
        if (counter == 0) {
            splitPair(line, key, value);
            if (key == "<--") {
                blockFlags = value.toInt();
                counter = 1;
            } else {
                entered(key, value);
            }
        } else if (counter == 1) {
            splitPair(line, key, value);
            counter = key == "-->" ? 0 : 2;
        } else if (line == "-->") {
            entered(key, value);
            counter = 0;
        } else {
            if (!(blockFlags & 1)) {
                value.append("\n");
            }
            if (blockFlags & 2) {
                line.rewind();
                line.getToken(part, "\t", true);
                value.append(part);
            } else {
                value.append(line);
            }
            ++counter;
        }
    }
}

UxRnf::Entries entriesOf(const char* text) {
    UxRnf::Entries entries;
    parseText(text,
              [&](const FCString& key, const FCString& value) { entries.emplace(key, value); });
    return entries;
}

bool isScrambleDeclaration(const FCString& key) {
    return platform::compareIgnoreCase(key.text(), "rnftype") == 0;
}

FCString textOf(const UxRnf::Entries& entries) {
    FCString text(4096);
    for (const auto& [key, value] : entries) {
        // The system writes plain files: a copied declaration would make the
        // file unreadable.
        if (isScrambleDeclaration(key)) {
            continue;
        }
        // A value holding a line break is written as a block with no number, so its lines are
        // joined with line breaks again when that number reads as 0.
        bool block = value.text()[std::strcspn(value.text(), "\n")] != '\0';
        if (block) {
            text.append("<--\n");
        }
        text.append(key);
        text.append("=");
        text.append(value);
        text.append(block ? "\n-->\n" : "\n");
    }
    return text;
}

FCString fullPath(const char* path) {
    return path ? FCPathName(path).text() : FCString();
}

} // namespace

bool UxRnf::KeyOrder::operator()(const FCString& a, const FCString& b) const {
    // Keys are ordered by platform::compare, which sets both map order and key equality.
    return platform::compare(a.text(), b.text()) < 0;
}

UxRnf::UxRnf(const char* path) : m_path(fullPath(path)) {
    if (path) {
        // With a null path the object stays unbound with an empty path, and nothing is read.
        load(m_path);
    }
}

UxRnf::~UxRnf() {
    // Only a bound object with saveOnDestroy saves; FCKeyFile clears the flag.
    if ((m_flags & saveOnDestroy) && m_path.length() > 0) {
        save(nullptr, false);
    }
}

// Loading another file than the bound one changes every entry as far as the
// bound file is concerned: a later save writes what was loaded.
bool UxRnf::load(const char* path) {
    FCString full = fullPath(path);
    const bool boundFile = full == m_path;
    // Every old key is first logged as removed, so that after loading a foreign file a save to the
    // bound file drops keys that the foreign file lacks.
    for (const auto& entry : m_entries) {
        m_changes[entry.first] = std::nullopt;
    }
    m_entries.clear();
    RnfFile file = readRnfFile(full);
    if (boundFile) {
        // The bound file now matches memory, so the log starts over. m_scrambled tracks only the
        // bound file.
        m_changes.clear();
        m_scrambled = file.scrambled;
    }
    // A missing file leaves no entries. For a foreign path, the removals stay logged.
    if (!file.exists) {
        return false;
    }
    m_entries = entriesOf(withVariables(file.bytes));
    if (!boundFile) {
        // The foreign file's keys are logged as set, so a save writes them into the bound file.
        for (const auto& [key, value] : m_entries) {
            m_changes[key] = value;
        }
    }
    return true;
}

FCString UxRnf::withVariables(const std::string& bytes) const {
    FCString text;
    text.create(65536, bytes.c_str());
    for (const FCIdString& variable : m_variables) {
        FCString pattern("%");
        pattern.appendInt(variable.id());
        pattern.append("%");
        text.rewind();
        // Each variable replaces "%id%": addVariable(3, "x") turns "%3%" into x.
        text.replace(pattern, variable);
    }
    return text;
}

UxRnf::Entries UxRnf::withChanges(Entries entries) const {
    for (const auto& [key, change] : m_changes) {
        // A logged value sets its key, and a logged removal erases it.
        change ? void(entries[key] = *change) : void(entries.erase(key));
    }
    return entries;
}

void UxRnf::parse(const char* text, bool keep) {
    if (!keep) {
        for (const auto& entry : m_entries) {
            m_changes[entry.first] = std::nullopt;
        }
        m_entries.clear();
        // A fresh parse also stops the destructor from saving.
        m_flags &= ~saveOnDestroy;
    }
    parseText(text, [this](const FCString& key, const FCString& value) {
        // A key already present keeps its value, and only new keys are logged.
        if (m_entries.emplace(key, value).second) {
            m_changes[key] = value;
        }
    });
}

FCString UxRnf::keyOf(const char* key, int index) {
    FCString full(key);
    if (index >= 0) {
        full.appendInt(index);
    }
    return full;
}

void UxRnf::enter(const FCString& key, const char* value) {
    m_entries[key] = value;
    m_changes[key] = FCString(value);
}

bool UxRnf::getString(FCString& out, const char* key, int index) const {
    auto found = m_entries.find(keyOf(key, index));
    if (found == m_entries.end()) {
        return false;
    }
    out = found->second;
    return true;
}

bool UxRnf::getInt(int& out, const char* key, int index) const {
    FCString text;
    if (!getString(text, key, index)) {
        return false;
    }
    out = text.toInt();
    return true;
}

bool UxRnf::getString(FCString& out, const char* key, const char* defaultValue, int index,
                      bool store) {
    if (getString(out, key, index)) {
        return true;
    }
    out = defaultValue;
    if (store) {
        enter(keyOf(key, index), defaultValue);
    }
    return false;
}

bool UxRnf::getInt(int& out, const char* key, int defaultValue, int index, bool store) {
    if (getInt(out, key, index)) {
        return true;
    }
    out = defaultValue;
    if (store) {
        // The default is entered through setInt, as its decimal text.
        setInt(key, defaultValue, index);
    }
    return false;
}

void UxRnf::setString(const char* key, const char* value, int index) {
    enter(keyOf(key, index), value);
}

void UxRnf::setInt(const char* key, int value, int index) {
    FCString text;
    text.appendInt(value);
    enter(keyOf(key, index), text);
}

void UxRnf::remove(const char* key, int index) {
    FCString full = keyOf(key, index);
    m_entries.erase(full);
    // The removal is logged even for an absent key, so a save deletes that key if another writer
    // added it to the file.
    m_changes[full] = std::nullopt;
}

void UxRnf::addVariable(int number, const char* text) {
    m_variables.emplace_back(text, number);
}

FCString UxRnf::text() const {
    return textOf(m_entries);
}

// The bound file keeps its "%n%" variables as written; the entries in
// memory keep the values put in for them.
bool UxRnf::save(const char* path, bool deleteIfEmpty) {
    FCString target = path ? fullPath(path) : m_path;
    // No target, as when an unbound object saves with a null path, fails at once.
    auto posixPath = target.length() > 0 ? platform::toPosixPath(target) : std::nullopt;
    if (!posixPath) {
        return false;
    }
    bool toBoundFile = target == m_path;
    // The lock is held across the reread and the replacement, so two savers do not interleave.
    platform::FolderLock lock(*posixPath);
    RnfFile present = readRnfFile(target);
    if (present.scrambled) {
        return false;
    }
    // The merge uses the raw bytes without variables, so the bound file keeps its %n% text. Other
    // targets get the entries with the variables already put in.
    const Entries written = toBoundFile ? withChanges(entriesOf(present.bytes.c_str())) : m_entries;
    FCString text = textOf(written);
    // With deleteIfEmpty, an empty result deletes the file; a file already missing counts as done.
    bool done = text.length() == 0 && deleteIfEmpty
                    ? !present.exists || std::remove(posixPath->c_str()) == 0
                    : platform::replaceWholeFile(*posixPath, text.text());
    if (done && toBoundFile) {
        // The entries become the file as it was read plus the changes, with variables put in,
        // which matches what was just written.
        m_entries = withChanges(entriesOf(withVariables(present.bytes)));
        m_changes.clear();
    }
    return done;
}
