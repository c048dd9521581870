// The folders that Windows names by number (the shell's CSIDL values), and the
// other well-known places of the process, as POSIX paths without a trailing
// "/" (the root excepted).
//
// Shell folders live on the XDG base and user directories. HOME comes from
// the environment (the password database when unset); each XDG variable is
// used when set to an absolute path, else its documented default:
//
//   5 personal, 12 documents       XDG_DOCUMENTS_DIR    ~/Documents
//   0 desktop, 16 desktop folder   XDG_DESKTOP_DIR      ~/Desktop
//   13 music, 14 video, 39 pictures XDG_MUSIC_DIR, XDG_VIDEOS_DIR, XDG_PICTURES_DIR
//   21 templates                   XDG_TEMPLATES_DIR    ~/Templates
//   26 roaming application data    XDG_CONFIG_HOME      ~/.config
//   28 local application data      XDG_DATA_HOME        ~/.local/share
//   32 internet cache              XDG_CACHE_HOME       ~/.cache
//   20 fonts                       XDG_DATA_HOME/fonts
//   35 common application data     first of XDG_DATA_DIRS  /usr/local/share
//   40 profile                     HOME
//
// The user directories (XDG_*_DIR) are read from the environment first and
// then from $XDG_CONFIG_HOME/user-dirs.dirs. Roaming data follows the user
// like settings do, hence the configuration home; local data is the data
// home. Every other number, the Windows and system folders among them, has no
// counterpart here and gives nothing. Nothing is created.
#pragma once

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> shellFolder(int csidl);

// The running executable (/proc/self/exe).
std::optional<std::string> executablePath();

// TMPDIR when set to an absolute path, else /tmp.
std::string temporaryFolder();

// The folder that stands for the first CD drive: LUMIVEX_CD_FOLDER when it
// names an existing folder; nothing otherwise (there is no CD drive).
std::optional<std::string> cdFolder();

} // namespace platform
