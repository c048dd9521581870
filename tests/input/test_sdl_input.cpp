// SDL's input events as the desktop backend hands them on, on SDL's dummy
// video driver: a drop's begin, files and completion become one drop, the
// keys reach the key table by their virtual keys, and text editing becomes a
// composition.
#include "InputTestSupport.h"

#include "platform/input/DropFiles.h"
#include "platform/input/KeyTable.h"
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is chosen through the environment before the video subsystem starts, so no
        // real display is needed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        }
        top = inputtest::makeTopLevel();
        // top takes every drop, since the window lookup below always returns it.
        platform::dragAcceptFiles(top, true);
    }
    void TearDown() override {
        platform::destroyWindow(top);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
    // Builds an event of the given type; a drop event's file is a heap copy from SDL_strdup, as
    // SDL allocates for its own drop events, and begin and complete events carry none.
    void route(Uint32 type, const char* file = nullptr) {
        SDL_Event event{};
        event.type = type;
        event.drop.file = file ? SDL_strdup(file) : nullptr;
        input.route(event);
    }
    HWND top = nullptr;
    // The callback maps an SDL window id to our window; here every id gives top.
    platform::SdlInput input{[this](unsigned) { return top; }};
};

TEST_F(SdlInput, ADropsBeginFilesAndCompletionMakeOneMessage) {
    route(SDL_DROPBEGIN);
    route(SDL_DROPFILE, "/tmp/one.png");
    route(SDL_DROPFILE, "/tmp/two.png");
    windowtest::pumpPending();
    EXPECT_TRUE(inputtest::logged(WM_DROPFILES).empty()) << "nothing before the drop completes";
    route(SDL_DROPCOMPLETE);
    windowtest::pumpPending();
    const std::vector<inputtest::Logged> drops = inputtest::logged(WM_DROPFILES);
    ASSERT_EQ(drops.size(), 1u);
    const HDROP drop = reinterpret_cast<HDROP>(drops.front().wParam);
    EXPECT_EQ(platform::dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    platform::dragFinish(drop);

    // A begin straight followed by a completion; the log still holds the first drop, so its size
    // staying at 1 shows nothing new was sent.
    route(SDL_DROPBEGIN);
    route(SDL_DROPCOMPLETE);
    windowtest::pumpPending();
    EXPECT_EQ(inputtest::logged(WM_DROPFILES).size(), 1u) << "an empty drop sends nothing";
}

TEST_F(SdlInput, KeysAndEditingReachTheirMessages) {
    // Reading right Shift first clears any earlier latch, so 0x8001 below means held and newly
    // pressed.
    platform::getAsyncKeyState(VK_RSHIFT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_RSHIFT;
    key.key.keysym.sym = SDLK_RSHIFT;
    input.route(key);
    EXPECT_EQ(std::uint16_t(platform::getAsyncKeyState(VK_RSHIFT)), 0x8001);
    // The release keeps right Shift from staying held in the key table.
    key.type = SDL_KEYUP;
    input.route(key);

    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, inputtest::utf8(u8"かな").c_str());
    // A composition string with its cursor at character 1; the text input after it gives one
    // start, one end and two characters.
    edit.edit.start = 1;
    input.route(edit);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, inputtest::utf8(u8"仮名").c_str());
    input.route(text);
    windowtest::pumpPending();
    EXPECT_EQ(inputtest::logged(WM_KEYDOWN).front().wParam, WPARAM(VK_SHIFT));
    EXPECT_EQ(inputtest::logged(WM_IME_STARTCOMPOSITION).size(), 1u);
    EXPECT_EQ(inputtest::logged(WM_IME_ENDCOMPOSITION).size(), 1u);
    EXPECT_EQ(inputtest::logged(WM_IME_CHAR).size(), 2u);
}

} // namespace
