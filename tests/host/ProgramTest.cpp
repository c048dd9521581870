// The programs as a shell or a desktop entry starts them: --help and
// --version, a start where there is no game, and a game named by its
// folder from elsewhere.
#include "DemoGame.h"

#include "foundation/UxProgramInfo.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Exit code and the two output streams of one run; status is -1 when the shell did not exit
// normally.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs program with arguments (already quoted for the shell) in folder.
Outcome run(const fs::path& folder, const std::string& program, const std::string& arguments,
            const std::string& environment = "") {
    // The process id in the name keeps test processes running at once from sharing output files.
    const fs::path out = fs::temp_directory_path() / ("lvxprog." + std::to_string(getpid()));
    // The cd makes folder the program's working directory, and variables in environment go right
    // before the program so they apply to it alone.
    const std::string command = "cd '" + folder.string() + "' && LUMIVEX_HEADLESS=1 " +
                                environment + " '" + program + "' " + arguments + " > '" +
                                out.string() + ".out' 2> '" + out.string() + ".err'";
    const int status = std::system(command.c_str());
    // WIFEXITED and WEXITSTATUS decode the wait status from std::system, so a program ending with
    // exit(2) gives 2.
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(out.string() + ".out"),
                    contentsOf(out.string() + ".err")};
    fs::remove(out.string() + ".out");
    fs::remove(out.string() + ".err");
    return outcome;
}

// A new empty directory that mkdtemp names by replacing the six X's in place, which is why the
// pattern is passed as a writable buffer; it is removed with its contents on destruction.
class EmptyFolder {
public:
    EmptyFolder() {
        std::string pattern = (fs::temp_directory_path() / "lvxempty.XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~EmptyFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(ProgramTest, EveryProgramAnswersHelpAndVersion) {
    const EmptyFolder folder;
    struct Program {
        const char* path;
        const char* name;
    };
    for (const Program& program :
         {Program{LUMIVEX_EXECUTABLE, "lumivex"}, Program{LUMIVEX_IMAGE_TOOL, "lumivex-image"},
          Program{LUMIVEX_SOUND_TOOL, "lumivex-sound"}}) {
        SCOPED_TRACE(program.name);
        const Outcome help = run(folder.path(), program.path, "--help");
        EXPECT_EQ(help.status, 0);
        // rfind from position 0 returns 0 only when the text starts with the usage prefix.
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program.name + " ", 0), 0u);
        EXPECT_EQ(help.err, "");
        const Outcome version = run(folder.path(), program.path, "--version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string(program.name) + " " + UxProgramInfo::version() + "\n");
        EXPECT_EQ(version.err, "");
    }
    const std::string help = run(folder.path(), LUMIVEX_EXECUTABLE, "--help").out;
    for (const char* item : {"GAME_FOLDER", "/E MODE", "/P KIND", "/U USER_FOLDER",
                             "LUMIVEX_HEADLESS", "LUMIVEX_DIALOG_ANSWERS"}) {
        EXPECT_NE(help.find(item), std::string::npos) << item;
    }
    // Help and version must not write anything into the working directory.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Where there is no game, the executable says so and how to run one, and
// ends before any question (no box, no user folder).
TEST(ProgramTest, StartWithoutAGameSaysSoBeforeAnyQuestion) {
    const EmptyFolder folder;
    struct Case {
        const char* arguments;
        const char* said;
    };
    // An empty argument list and "/E 1" leave the empty working folder as the game folder; a
    // quoted name with a space and an absolute path that does not exist are both reported as not a
    // folder.
    for (const Case& c : {Case{"", "no game in"}, Case{"/E 1", "no game in"},
                          Case{"'no such folder'", "\"no such folder\" is not a folder"},
                          Case{"/nowhere/at/all", "\"/nowhere/at/all\" is not a folder"}}) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = run(folder.path(), LUMIVEX_EXECUTABLE, c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("Lumivex.ini"), std::string::npos);
        EXPECT_NE(outcome.err.find("lumivex GAME_FOLDER"), std::string::npos);
        // No "messagebox:" on standard error shows that no dialog was raised before the program
        // ended.
        EXPECT_EQ(outcome.err.find("messagebox:"), std::string::npos);
        EXPECT_TRUE(fs::is_empty(folder.path()));
    }
}

// A game named by its folder plays from anywhere, its user folder inside
// the game folder as before.
TEST(ProgramTest, FirstArgumentNamesTheGameFolder) {
    DemoGame game;
    // The input script is written into the game folder and handed over through
    // LUMIVEX_INPUT_SCRIPT in the environment.
    std::ofstream(game.folder() / "input.txt") << "800 key 13\n600 key 27\n600 wheel -1\n";
    const EmptyFolder elsewhere;
    const Outcome outcome =
        run(elsewhere.path(), LUMIVEX_EXECUTABLE, "'" + game.folder().string() + "'",
            "LUMIVEX_INPUT_SCRIPT='" + (game.folder() / "input.txt").string() + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // A non-negative line shows the scenario reached EXIT_ENTRY.
    EXPECT_GE(lineOf(game.log(), "EXIT_ENTRY"), 0);
    // The user folder appears inside the game folder, while the folder the program was started
    // from stays empty.
    EXPECT_TRUE(fs::is_directory(game.folder() / "userdata"));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

} // namespace
