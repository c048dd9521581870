// lumivex-sound: the engine's sound classes from the command line.
//   lumivex-sound decode FILE OUT.wav
//   lumivex-sound play FILE OUT.wav [--loop N] [--fade-in MS] [--volume L,R] [--seconds S]
//   lumivex-sound midi FILE --events | OUT.wav
#include "foundation/UxProgramInfo.h"
#include "tools/sound/SoundCommands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: lumivex-sound decode FILE OUT.wav | play FILE OUT.wav [--loop N] "
    "[--fade-in MS] [--volume L,R] [--seconds S] | midi FILE --events|OUT.wav";

} // namespace

int main(int argc, char** argv) {
    if (UxProgramInfo::answered(argc, argv, "lumivex-sound", usage)) {
        return 0;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        std::string command = args.front();
        args.erase(args.begin());
        if (command == "decode")
            return decodeCommand(args);
        if (command == "play")
            return playCommand(args);
        if (command == "midi")
            return midiCommand(args);
    }
    std::fprintf(stderr, "%s\n", usage);
    return 2;
}
