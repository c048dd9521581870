// The executable: run from a game folder, it hands its arguments to the
// engine's entry as one command line, the way Windows gives it.
#include "app/main/WinMain.h"
#include "platform/WinMessages.h"

#include <cstring>
#include <string>

namespace {

// Arguments with blanks are quoted so that the command line splits back
// into the same words.
std::string commandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) {
            line += ' ';
        }
        const bool quote = !*argv[i] || std::strpbrk(argv[i], " \t");
        line += quote ? "\"" + std::string(argv[i]) + "\"" : std::string(argv[i]);
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    std::string line = commandLineOf(argc, argv);
    return WinMain(nullptr, nullptr, line.data(), SW_SHOWNORMAL);
}
