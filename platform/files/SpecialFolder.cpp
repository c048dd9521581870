/*
 * Maps Windows shell folder numbers and a few process locations to POSIX paths. Each call reads
 * them afresh from the environment, the password database, the XDG user-dirs file and /proc, and
 * nothing is cached or created. Each path is built in layers: an absolute environment variable
 * comes first, then the user-dirs.dirs line (for the user directories only), then a folder under
 * the home directory.
 */
#include "platform/files/SpecialFolder.h"

#include "platform/files/Path.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Unset, empty and relative values all count as missing, so callers fall through to their
// defaults.
std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') {
        return std::string(value);
    }
    return std::nullopt;
}

// The password database covers a process started without HOME; "/" is the last resort when it has
// no entry either.
std::string home() {
    if (auto value = absoluteVariable("HOME")) {
        return withoutTrailingSlash(*value);
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? withoutTrailingSlash(entry->pw_dir) : std::string("/");
}

std::string baseDirectory(const char* variable, const char* underHome) {
    if (auto value = absoluteVariable(variable)) {
        return withoutTrailingSlash(*value);
    }
    return home() + "/" + underHome;
}

// A line of user-dirs.dirs: NAME="$HOME/Folder" or NAME="/absolute".
std::optional<std::string> userDirectoryFromFile(const std::string& name) {
    // A missing file reads no lines and so gives nothing. A line must start exactly with NAME="
    // and end in a quote, otherwise it is skipped.
    std::ifstream file(baseDirectory("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    const std::string prefix = name + "=\"";
    for (std::string line; std::getline(file, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // Only a leading $HOME is expanded: with home /home/u, "$HOME/Music" becomes
        // "/home/u/Music". A value that is still relative is passed over for a later line.
        if (value.compare(0, 5, "$HOME") == 0) {
            value = home() + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') {
            return withoutTrailingSlash(value);
        }
    }
    return std::nullopt;
}

// The environment is checked before the file, so an exported XDG_*_DIR overrides the user's saved
// setting.
std::string userDirectory(const char* variable, const char* fallback) {
    if (auto value = absoluteVariable(variable)) {
        return withoutTrailingSlash(*value);
    }
    if (auto value = userDirectoryFromFile(variable)) {
        return *value;
    }
    return home() + "/" + fallback;
}

std::string firstDataDirectory() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    const std::string dirs = value ? value : "";
    // Only the first entry counts: "/usr/share:/opt/share" gives "/usr/share". An unset variable,
    // a leading ":" or a relative first entry gives /usr/local/share.
    const std::string first = dirs.substr(0, dirs.find(':'));
    return first.empty() || first[0] != '/' ? "/usr/local/share" : withoutTrailingSlash(first);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::optional<std::string> shellFolder(int csidl) {
    switch (csidl) {
    case 0:
    case 16:
        return userDirectory("XDG_DESKTOP_DIR", "Desktop");
    case 5:
    case 12:
        return userDirectory("XDG_DOCUMENTS_DIR", "Documents");
    case 13:
        return userDirectory("XDG_MUSIC_DIR", "Music");
    case 14:
        return userDirectory("XDG_VIDEOS_DIR", "Videos");
    case 39:
        return userDirectory("XDG_PICTURES_DIR", "Pictures");
    case 21:
        return userDirectory("XDG_TEMPLATES_DIR", "Templates");
    case 26:
        return baseDirectory("XDG_CONFIG_HOME", ".config");
    case 28:
        return baseDirectory("XDG_DATA_HOME", ".local/share");
    case 20:
        return baseDirectory("XDG_DATA_HOME", ".local/share") + "/fonts";
    case 32:
        return baseDirectory("XDG_CACHE_HOME", ".cache");
    case 35:
        return firstDataDirectory();
    case 40:
        return home();
    default:
        return std::nullopt;
    }
}

std::optional<std::string> executablePath() {
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink writes no terminating zero and cuts silently, so a length that fills the whole
    // buffer may be truncated and is refused.
    if (length <= 0 || size_t(length) >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), size_t(length));
}

std::string temporaryFolder() {
    return withoutTrailingSlash(absoluteVariable("TMPDIR").value_or("/tmp"));
}

std::optional<std::string> cdFolder() {
    const auto folder = absoluteVariable("LUMIVEX_CD_FOLDER");
    if (folder && isFolder(*folder)) {
        return withoutTrailingSlash(*folder);
    }
    return std::nullopt;
}

} // namespace platform
