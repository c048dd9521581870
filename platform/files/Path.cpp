#include "platform/files/Path.h"

#include "platform/text/CodePage.h"
#include "platform/system/SystemError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

struct Name {
    std::string codePage;
    std::string utf8;
};

// A Windows-style path cut into its root and its names.
struct SplitPath {
    std::string root; // "/" or "" for a relative path
    std::vector<Name> names;
    bool folder = false; // the path ended in a separator
};

// Skips the drive or network prefix and returns where the names begin.
const char* splitRoot(const char* path, std::string& root) {
    const bool hasDrive = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    if (hasDrive) {
        root = isSeparator(path[2]) ? "/" : "";
        return path + 2;
    }
    root = isSeparator(path[0]) ? "/" : "";
    return path;
}

SplitPath splitPath(const char* path) {
    SplitPath split;
    const char* p = splitRoot(path, split.root);
    std::string name;
    auto takeName = [&] {
        if (!name.empty()) {
            split.names.push_back(Name{name, toUtf8(name)});
        }
        name.clear();
    };
    while (*p) {
        split.folder = isSeparator(*p);
        if (split.folder) {
            takeName();
            ++p;
            continue;
        }
        const char* next = charNext(p);
        name.append(p, next);
        p = next;
    }
    takeName();
    return split;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool nameExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool isDotName(const std::string& name) {
    return name == "." || name == "..";
}

// What two names that differ only in letter case have in common, in the
// code page: a disk name seen through it has "?" for each character that the
// code page cannot hold, as the class library saw it when it listed the name.
std::string nameKey(std::string_view codePageName) {
    return mapCase(codePageName, LCMAP_UPPERCASE);
}

// The entry of folder whose name equals name apart from letter case (and
// characters the code page lacks); the smallest such name when several do,
// so that the choice never varies.
std::optional<std::string> findIgnoringCase(const std::string& folder, const Name& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return std::nullopt;
    }
    const std::string wanted = nameKey(name.codePage);
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (nameKey(fromUtf8(entry->d_name)) == wanted && (!found || *found > entry->d_name)) {
            found = entry->d_name;
        }
    }
    ::closedir(dir);
    return found;
}

std::string joinAll(const SplitPath& split) {
    std::string path = split.root;
    for (const Name& name : split.names) {
        path = join(path, name.utf8);
    }
    return path;
}

// Builds the path name by name, replacing each missing name by one that
// differs only in case; after a name that matches nothing the rest is kept.
std::string resolveCase(const SplitPath& split) {
    std::string path = split.root;
    bool searching = true;
    for (const Name& name : split.names) {
        std::string next = join(path, name.utf8);
        if (searching && !isDotName(name.utf8) && !nameExists(next)) {
            const auto match = findIgnoringCase(path, name);
            searching = match.has_value();
            if (match) {
                next = join(path, *match);
            }
        }
        path = std::move(next);
    }
    return path;
}

} // namespace

std::optional<std::string> toPosixPath(const char* windowsPath) {
    if (!windowsPath || !*windowsPath) {
        setLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    if (std::strncmp(windowsPath, "%:", 2) == 0) {
        setLastError(ERROR_NOT_READY);
        return std::nullopt;
    }
    const SplitPath split = splitPath(windowsPath);
    std::string path = joinAll(split);
    if (!nameExists(path)) {
        path = resolveCase(split);
    }
    if (path.empty()) {
        path = ".";
    }
    if (split.folder && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string toWindowsPath(std::string_view posixPath) {
    std::string utf8(posixPath);
    std::replace(utf8.begin(), utf8.end(), '/', '\\');
    std::string path = fromUtf8(utf8);
    return posixPath.substr(0, 1) == "/" ? rootDrive + path : path;
}

std::optional<std::string> currentDirectory() {
    std::vector<char> buffer(256);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            setLastErrorFromErrno(errno);
            return std::nullopt;
        }
        buffer.resize(buffer.size() * 2);
    }
    return toWindowsPath(buffer.data());
}

std::string withoutTrailingSlash(std::string posixPath) {
    while (posixPath.size() > 1 && posixPath.back() == '/') {
        posixPath.pop_back();
    }
    return posixPath;
}

} // namespace platform
