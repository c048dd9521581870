// The demo game from start to end, headless, driven by input as a player
// gives it: the chain of entries across both modules, the waits and their
// answers, the system data across runs, the close box, an error in an entry,
// a missing module and a second copy of the game.
#include "DemoGame.h"

#include "DemoStage.h"
#include "platform/audio/headless/AudioCapture.h"
#include "platform/files/Path.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFrame.h"
#include "scenario/FCOasys.h"
#include "surface/FCVSurface24.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

const std::string openingWait = "opening: waiting";
const std::string choiceWait = "choice: waiting";
const std::string secondWait = "second: waiting";

// Answers the waits of the demo up to the end: opening, two choices, the raw
// wait of the second module; the pause ends by its time-out.
void playThrough(DemoGame& game, const char* opening, const char* wheel) {
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    DemoGame::perform(opening);
    ASSERT_TRUE(game.waitForInputWait(choiceWait, 1));
    DemoGame::perform("key 13");
    ASSERT_TRUE(game.waitForInputWait(choiceWait, 2));
    DemoGame::perform("key 27");
    ASSERT_TRUE(game.waitForInputWait(secondWait));
    DemoGame::perform(wheel);
}

TEST(DemoGameTest, ChainRunsAcrossBothModules) {
    DemoGame game;
    game.start();
    playThrough(game, "key 13", "wheel -1");
    EXPECT_EQ(game.finish(), 0);
    const auto log = game.log();
    const char* expected[] = {
        "INIT_ENTRY run 1",      "opening: answer 13",
        "choice: answer 13",     "choice: answer 27",
        "second: title kept",    "second: answer 0xFFF1",
        "interlude: answer 258", "EXIT_ENTRY opening=13 choices=2 second=65521"};
    int previous = -1;
    for (const char* line : expected) {
        const int at = lineOf(log, line);
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    EXPECT_EQ(lineOf(log, "EXCEPTION_ENTRY"), -1);
    EXPECT_TRUE(DemoGame::boxes().empty());
}

// What the headless output played over a whole game: the music from the
// opening on, the voice at each choice, then the MIDI piece.
TEST(DemoGameTest, GamePlaysItsSounds) {
    platform::AudioCapture::start();
    DemoGame game;
    game.start();
    // The player listens to the opening for a while before answering.
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    playThrough(game, "key 13", "wheel -1");
    EXPECT_EQ(game.finish(), 0);
    platform::AudioCapture::stop();
    const std::vector<std::int16_t> samples = platform::AudioCapture::take();
    constexpr std::size_t oneSecond = 2 * 44100;
    EXPECT_GE(samples.size(), oneSecond);
    const auto loud = std::count_if(samples.begin(), samples.end(),
                                    [](std::int16_t sample) { return std::abs(sample) > 1000; });
    EXPECT_GE(std::size_t(loud), oneSecond / 2);
    EXPECT_GE(lineOf(game.log(), "second: tune playing"), 0);
}

// The opening's title picture on the game view, as the player sees it: the
// moon and the mountains of title.png where the game has no windows.
TEST(DemoGameTest, OpeningShowsItsTitlePicture) {
    DemoGame game;
    game.start();
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    const HWND view = FCOasys::instance()->hostWindow();
    const auto colourAt = [view](int x, int y) {
        return platform::captureWindow(view).pixel(x, y) & 0xFFFFFF;
    };
    EXPECT_TRUE(DemoGame::waitUntil([&] { return colourAt(470, 170) == 0xFFF6D0; }));
    EXPECT_EQ(colourAt(320, 450), 0x10182Fu);
    playThrough(game, "key 13", "wheel -1");
    EXPECT_EQ(game.finish(), 0);
}

// The second scene's stage as the player sees it once the character has
// faded in: the star's gold with the title picture around it (its key), the
// character opaque at her centre and the text box over the picture.
TEST(DemoGameTest, SecondSceneShowsItsComposedStage) {
    DemoGame game;
    game.start();
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    DemoGame::perform("key 13");
    ASSERT_TRUE(game.waitForInputWait(choiceWait, 1));
    DemoGame::perform("key 27");
    ASSERT_TRUE(game.waitForInputWait(secondWait));
    ASSERT_GE(lineOf(game.log(), "second: character faded in"), 0);
    FCVSurface24 title(false);
    title.load(platform::toWindowsPath((game.folder() / "title.png").string()).c_str());
    const HWND view = FCOasys::instance()->hostWindow();
    // Frames hold red in the high byte, colour values in the low one.
    const auto seen = [view](int x, int y) {
        const std::uint32_t p = platform::captureWindow(view).pixel(x, y);
        return COLORREF(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    };
    using namespace demoStage;
    EXPECT_TRUE(DemoGame::waitUntil(
        [&] { return seen(starX + starSize / 2, starY + starSize / 2) == starColour; }));
    EXPECT_EQ(seen(starX + 1, starY + 1), title.pixel(starX + 1, starY + 1) & 0xFFFFFF);
    EXPECT_EQ(seen(characterX + characterWidth / 2, characterY + characterHeight / 2),
              characterColour);
    const COLORREF under = title.pixel(boxX + 10, boxY + 10) & 0xFFFFFF;
    COLORREF box = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int t = (under >> shift) & 0xFF;
        const int s = (boxColour >> shift) & 0xFF;
        box |= COLORREF((t * (16 - boxLevel) + s * boxLevel) >> 4) << shift;
    }
    EXPECT_EQ(seen(boxX + 10, boxY + 10), box);
    DemoGame::perform("wheel -1");
    EXPECT_EQ(game.finish(), 0);
}

TEST(DemoGameTest, ClickAndWheelAwayAnswer) {
    DemoGame game;
    game.start();
    playThrough(game, "click 100 100", "wheel 2");
    EXPECT_EQ(game.finish(), 0);
    const auto log = game.log();
    EXPECT_GE(lineOf(log, "opening: answer 13"), 0);
    EXPECT_GE(lineOf(log, "second: answer 0xFFF2"), 0);
}

TEST(DemoGameTest, SimpleWaitIgnoresShiftAndRawWaitTakesAnyKey) {
    DemoGame game;
    game.start();
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    DemoGame::perform("key 16");
    DemoGame::perform("key 32");
    ASSERT_TRUE(game.waitForInputWait(choiceWait, 1));
    DemoGame::perform("key 27");
    ASSERT_TRUE(game.waitForInputWait(secondWait));
    DemoGame::perform("key 65");
    EXPECT_EQ(game.finish(), 0);
    const auto log = game.log();
    EXPECT_GE(lineOf(log, "opening: answer 13"), 0);
    EXPECT_GE(lineOf(log, "second: answer 0x41"), 0);
}

TEST(DemoGameTest, SystemDataIsKeptAcrossRuns) {
    DemoGame game;
    for (int run = 1; run <= 2; ++run) {
        game.clearLog();
        game.start();
        playThrough(game, "key 13", "wheel 1");
        ASSERT_EQ(game.finish(), 0);
        EXPECT_GE(lineOf(game.log(), "INIT_ENTRY run " + std::to_string(run)), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(game.folder() / "userdata" / "LumivexDemo.system.dat"));
}

// Answers every box as the headless backend does, after running a step
// while the box is up.
class WatchingDialogs : public platform::DialogBackend {
public:
    explicit WatchingDialogs(std::function<void()> watch) : m_watch(std::move(watch)) {
        platform::setDialogBackend(this);
    }
    ~WatchingDialogs() override { platform::setDialogBackend(nullptr); }
    int messageBox(HWND owner, const std::string& text, const std::string& caption,
                   UINT flags) override {
        m_watch();
        return platform::HeadlessDialogs::instance().messageBox(owner, text, caption, flags);
    }

private:
    std::function<void()> m_watch;
};

TEST(DemoGameTest, ErrorInAnEntryShowsOnceThenEndsInOrder) {
    DemoGame game;
    // The game's input is shut off before the error's box comes up.
    std::atomic<int> endingAtBox{-1};
    WatchingDialogs watching([&endingAtBox] {
        endingAtBox = FCOasys::instance() && FCOasys::instance()->isEnding() ? 1 : 0;
    });
    game.start();
    playThrough(game, "key 13", "key 69");
    EXPECT_NE(game.finish(), 0);
    EXPECT_EQ(endingAtBox, 1);
    const auto boxes = DemoGame::boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "demo - second");
    const auto log = game.log();
    const int exception = lineOf(log, "EXCEPTION_ENTRY");
    EXPECT_GT(exception, lineOf(log, "second: answer 0x45"));
    EXPECT_GT(lineOf(log, "EXIT_ENTRY"), exception);
    EXPECT_EQ(lineOf(log, "interlude"), -1);
}

TEST(DemoGameTest, ErrorsInTheStartAndInTheErrorHandlerStillReachTheEnd) {
    DemoGame game;
    std::filesystem::copy_file(FAILING_RESIDENT, game.folder() / "resident.so",
                               std::filesystem::copy_options::overwrite_existing);
    game.start();
    EXPECT_NE(game.finish(), 0);
    const auto boxes = DemoGame::boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "failing - INIT_ENTRY");
    EXPECT_NE(boxes[1].text.find("error handler failed"), std::string::npos);
    const auto log = game.log();
    EXPECT_GT(lineOf(log, "EXCEPTION_ENTRY failing"), lineOf(log, "INIT_ENTRY failing"));
    EXPECT_GT(lineOf(log, "EXIT_ENTRY reached"), lineOf(log, "EXCEPTION_ENTRY failing"));
}

// Entries that name what is missing: a module ends the game by an error
// (its own box, then the error's), an entry of the module ends it normally.
TEST(DemoGameTest, EntriesNamingMissingModulesAndEntries) {
    struct Case {
        const char* entry;
        bool fails;
    };
    for (const Case& c : {Case{"toMissingModule", true}, Case{"toMissingEntry", false}}) {
        DemoGame game;
        std::filesystem::copy_file(WAYWARD_SCENE, game.folder() / "wayward_scene.so");
        game.setSetting("release", "scenario", "wayward_scene.dll");
        game.setSetting("release", "entry", c.entry);
        game.start();
        EXPECT_EQ(game.finish() != 0, c.fails) << c.entry;
        const auto boxes = DemoGame::boxes();
        ASSERT_EQ(boxes.size(), c.fails ? 2u : 0u) << c.entry;
        if (c.fails) {
            EXPECT_EQ(boxes[0].caption, "FCString class");
            EXPECT_EQ(boxes[1].caption, "FCOasys - load");
            EXPECT_NE(boxes[1].text.find("nowhere.dll"), std::string::npos);
        }
        const auto log = game.log();
        EXPECT_EQ(lineOf(log, "EXCEPTION_ENTRY") >= 0, c.fails) << c.entry;
        EXPECT_GT(lineOf(log, "EXIT_ENTRY"), lineOf(log, "wayward:")) << c.entry;
    }
}

TEST(DemoGameTest, CloseBoxWithoutConfirmationEndsAtOnce) {
    DemoGame game;
    game.setSetting("option", "NoAbortCheck", "1");
    game.start();
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    DemoGame::perform("close");
    EXPECT_EQ(game.finish(), 0);
    EXPECT_TRUE(DemoGame::boxes().empty());
    const auto log = game.log();
    EXPECT_EQ(lineOf(log, "opening: answer"), -1);
    EXPECT_GT(lineOf(log, "EXIT_ENTRY"), lineOf(log, "EXCEPTION_ENTRY"));
    EXPECT_GE(lineOf(log, "EXCEPTION_ENTRY"), 0);
}

TEST(DemoGameTest, CloseBoxAsksAndGoesOnWhenDeclined) {
    DemoGame game;
    game.start();
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    platform::HeadlessDialogs::instance().queueAnswer(IDNO);
    DemoGame::perform("close");
    ASSERT_TRUE(DemoGame::waitForBoxes(1));
    EXPECT_NE(DemoGame::boxes()[0].text.find("Quit the game?"), std::string::npos);
    EXPECT_TRUE(FCOasys::instance()->isWaiting());
    platform::HeadlessDialogs::instance().queueAnswer(IDYES);
    DemoGame::perform("close");
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(DemoGame::boxes().size(), 2u);
    const auto log = game.log();
    EXPECT_EQ(lineOf(log, "opening: answer"), -1);
    EXPECT_GT(lineOf(log, "EXIT_ENTRY"), lineOf(log, "EXCEPTION_ENTRY"));
}

// An exception of any type that escapes start-up (here from the question
// of the user folder) ends the process in order with the failure's code.
TEST(DemoGameTest, ForeignExceptionDuringStartUpEndsInOrder) {
    DemoGame game;
    game.setSetting("setting", "QUIET", "0");
    WatchingDialogs throwing([] { throw std::runtime_error("no dialogs here"); });
    game.start();
    EXPECT_EQ(game.finish(), 1);
    EXPECT_FALSE(std::filesystem::exists(game.folder() / "userdata"));
    EXPECT_TRUE(game.log().empty());
}

TEST(DemoGameTest, MissingScenarioModuleStopsTheStart) {
    DemoGame game;
    game.setSetting("release", "scenario", "nowhere.dll");
    game.start();
    EXPECT_NE(game.finish(), 0);
    const auto boxes = DemoGame::boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "FCString class");
    EXPECT_NE(boxes[0].text.find("nowhere.dll"), std::string::npos);
    EXPECT_TRUE(game.log().empty());
    EXPECT_EQ(FCOasys::instance(), nullptr);
}

// A second copy of the same game brings the first one to the front (here:
// out of its minimised state) and ends at once; the first plays on.
TEST(DemoGameTest, SecondCopyBringsTheFirstForward) {
    DemoGame game;
    game.start();
    ASSERT_TRUE(game.waitForInputWait(openingWait));
    DemoGame::perform("minimise");
    const HWND main = FCOasys::instance()->topLevelWindow(false);
    ASSERT_TRUE(DemoGame::waitUntil([main] { return platform::isIconic(main); }));
    const std::string command = "cd '" + game.folder().string() + "' && LUMIVEX_HEADLESS=1 '" +
                                LUMIVEX_EXECUTABLE + "' > second.out 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(DemoGame::waitUntil([main] { return !platform::isIconic(main); }));
    playThrough(game, "key 13", "wheel 1");
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(lineOf(game.log(), "INIT_ENTRY run 2"), -1);
}

// The executable itself, given a script of input with time between steps.
TEST(DemoGameTest, ExecutableRunsTheGameFromAScript) {
    DemoGame game;
    // The wheel once the second scene's stage has faded in.
    std::ofstream(game.folder() / "input.txt") << "800 key 13\n600 key 27\n2000 wheel -1\n";
    const std::string command = "cd '" + game.folder().string() +
                                "' && LUMIVEX_HEADLESS=1 LUMIVEX_INPUT_SCRIPT=input.txt '" +
                                LUMIVEX_EXECUTABLE + "' > run.out 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const auto log = game.log();
    EXPECT_GE(lineOf(log, "choice: answer 27"), 0);
    EXPECT_GE(lineOf(log, "second: answer 0xFFF1"), 0);
    EXPECT_GE(lineOf(log, "EXIT_ENTRY"), 0);
}

} // namespace
