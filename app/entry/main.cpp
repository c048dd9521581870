// The executable: run in a game folder, or given one as its first argument,
// it hands its other arguments to the engine's entry as one command line,
// the way Windows gives it.
#include "app/main/WinMain.h"
#include "foundation/FCFileUty.h"
#include "foundation/UxProgramInfo.h"
#include "platform/WinMessages.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int usageExitCode = 2;

constexpr const char* usage =
    "usage: lumivex [GAME_FOLDER] [/E MODE] [/P KIND] [/C TARGET] [/U USER_FOLDER]\n"
    "\n"
    "Runs the game in GAME_FOLDER, or else in the current folder: the folder\n"
    "that holds the game's Lumivex.ini.\n"
    "\n"
    "Options, Windows-style, each with its value as a word of its own:\n"
    "  /E MODE         editor mode: 1 position editing, 2 layout editing\n"
    "  /P KIND         the kind of the external editor that drives the game\n"
    "  /C TARGET       the title of the editor's window\n"
    "  /U USER_FOLDER  the folder of saves and configuration in place of the\n"
    "                  game's USER_FOLDER (by default userdata in the game folder)\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "\n"
    "Settings of the environment:\n"
    "  LUMIVEX_HEADLESS=1|0      without a display, or never so (unset: when there is none)\n"
    "  LUMIVEX_SCREEN            headless screen, WIDTHxHEIGHT[xBITS][@HZ]\n"
    "  LUMIVEX_INPUT_SCRIPT      headless: a file of timed input steps\n"
    "  LUMIVEX_DIALOG_ANSWERS    headless: answers of message boxes, such as yes,retry,ok\n"
    "  LUMIVEX_MENU_ANSWER       headless: the command a pop-up menu chooses\n"
    "  LUMIVEX_LIST_ANSWER       headless: the row a list choice takes, or ok\n"
    "  LUMIVEX_AUDIO             headless: none or failing sound output\n"
    "  LUMIVEX_CD_FOLDER         the folder that stands for the CD drive\n"
    "  LUMIVEX_SOUNDFONT         the General MIDI SoundFont\n"
    "  LUMIVEX_MIDI_PORT         MIDI to an ALSA sequencer port (client:port, a name, alsa)\n"
    "  LUMIVEX_DEBUG_OUTPUT=1    the developer's trace lines on standard error";

// Arguments with blanks are quoted so that the command line splits back
// into the same words.
std::string commandLineOf(const std::vector<const char*>& arguments) {
    std::string line;
    for (const char* argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        const bool quote = !*argument || std::strpbrk(argument, " \t");
        line += quote ? "\"" + std::string(argument) + "\"" : std::string(argument);
    }
    return line;
}

// Whether a word is a Windows-style switch ("/E") rather than a path.
bool isSwitch(const char* word) {
    return *word == '/' && !std::strchr(word + 1, '/');
}

// Without the game's settings the engine would start a game of defaults
// and ask to create a user folder where there is nothing to play.
// notFolder: a first argument that named no folder.
bool holdsGame(const char* notFolder) {
    if (FCFileUty::exists("Lumivex.ini", nullptr)) {
        return true;
    }
    std::error_code ignored;
    std::fprintf(stderr, "lumivex: no game in %s: it holds no Lumivex.ini\n",
                 std::filesystem::current_path(ignored).c_str());
    if (notFolder && !isSwitch(notFolder)) {
        std::fprintf(stderr, "lumivex: \"%s\" is not a folder\n", notFolder);
    }
    std::fprintf(stderr, "Run lumivex in a game folder, or name one: lumivex GAME_FOLDER "
                         "(lumivex --help tells more).\n");
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (UxProgramInfo::answered(argc, argv, "lumivex", usage)) {
        return 0;
    }
    std::vector<const char*> arguments(argv + 1, argv + argc);
    const char* first = arguments.empty() ? nullptr : arguments.front();
    std::error_code ignored;
    const bool namesFolder = first && std::filesystem::is_directory(first, ignored);
    if (namesFolder) {
        if (chdir(first) != 0) {
            std::fprintf(stderr, "lumivex: cannot enter %s: %s\n", first, std::strerror(errno));
            return usageExitCode;
        }
        arguments.erase(arguments.begin());
    }
    if (!holdsGame(namesFolder ? nullptr : first)) {
        return usageExitCode;
    }
    std::string line = commandLineOf(arguments);
    return WinMain(nullptr, nullptr, line.data(), SW_SHOWNORMAL);
}
