// The input method's composition as IME messages, the composition string
// query, and which windows have an input context.
#include "InputTestSupport.h"

#include "platform/input/Composition.h"
#include "platform/input/InputContext.h"
#include "platform/text/CodePage.h"

namespace {

using platform::immGetCompositionString;

// Asks for the size with a null buffer first, then fills a string of that size; a negative size,
// as for an unknown index, gives an empty string.
std::string compositionString(HWND window, DWORD index) {
    const LONG size = immGetCompositionString(window, index, nullptr, 0);
    std::string text(std::size_t(std::max<LONG>(size, 0)), '\0');
    immGetCompositionString(window, index, text.data(), DWORD(text.size()));
    return text;
}

// Every logged message except WM_CHAR, which tests count on their own.
std::vector<UINT> imeMessages() {
    std::vector<UINT> found;
    for (const inputtest::Logged& entry : inputtest::messages()) {
        if (entry.message != WM_CHAR) {
            found.push_back(entry.message);
        }
    }
    return found;
}

class Composition : public ::testing::Test {
protected:
    void SetUp() override {
        // Code page 932, so composition strings and characters come out as double-byte CP932.
        platform::setCurrentCodePage(932);
        top = inputtest::makeTopLevel();
    }
    void TearDown() override { platform::destroyWindow(top); }
    HWND top = nullptr;
};

TEST_F(Composition, PreeditBecomesCompositionMessagesAndTheResultCharacters) {
    // The number before the preedit is its cursor, counted in characters.
    inputtest::play(inputtest::utf8(u8"0 compose 1 にほ\n"));
    EXPECT_EQ(imeMessages(), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}));
    const inputtest::Logged update = inputtest::messages().back();
    EXPECT_EQ(update.lParam, LPARAM(GCS_COMPSTR | GCS_CURSORPOS));
    // wParam holds both bytes of the character in one value, lead byte high.
    EXPECT_EQ(update.wParam, 0x82C9u) << "the first character, に";
    EXPECT_EQ(compositionString(top, GCS_COMPSTR), "にほ") << "in the code page";
    // GCS_CURSORPOS counts bytes: one double-byte character gives 2, and three characters later
    // give 6.
    EXPECT_EQ(immGetCompositionString(top, GCS_CURSORPOS, nullptr, 0), 2)
        << "after one double-byte character";

    inputtest::play(inputtest::utf8(u8"0 compose 3 にほん\n"));
    EXPECT_EQ(compositionString(top, GCS_COMPSTR), "にほん");
    EXPECT_EQ(immGetCompositionString(top, GCS_CURSORPOS, nullptr, 0), 6);

    inputtest::messages().clear();
    // Committed text finishes the composition with a result, ends it, and sends each character as
    // WM_IME_CHAR.
    inputtest::play(inputtest::utf8(u8"0 text 日本\n"));
    EXPECT_EQ(imeMessages(), (std::vector<UINT>{WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION,
                                                WM_IME_CHAR, WM_IME_CHAR}));
    EXPECT_EQ(inputtest::messages().front().lParam, LPARAM(GCS_RESULTSTR));
    EXPECT_EQ(compositionString(top, GCS_RESULTSTR), "日本");
    // Once the result is in, the composition string is empty.
    EXPECT_EQ(compositionString(top, GCS_COMPSTR), "");
    EXPECT_EQ(inputtest::logged(WM_CHAR).size(), 4u) << "two double-byte characters as bytes";
    EXPECT_EQ(immGetCompositionString(top, 0x1234, nullptr, 0), -1) << "an unknown index";
}

TEST_F(Composition, AnEmptiedPreeditEndsWithoutAResult) {
    // compose 0 empties the preedit, which sends one more composition message and then the end,
    // with no result characters.
    inputtest::play(inputtest::utf8(u8"0 compose 1 あ\n0 compose 0\n0 text a\n"));
    EXPECT_EQ(imeMessages(), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                                WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
    const std::vector<inputtest::Logged> chars = inputtest::logged(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u) << "later text is typed as it comes";
    EXPECT_EQ(chars.front().wParam, WPARAM('a'));
}

TEST_F(Composition, OnlyWindowsWithAnInputContextCompose) {
    const HWND game = inputtest::makeChild(top, 0, 0, 100, 50);
    const HWND edit = inputtest::makeChild(game, 10, 10, 80, 20);
    // The edit child owns a context and the top-level has none; the game child, with no setting of
    // its own, takes it from its parent.
    platform::setInputContext(edit, platform::InputContext::Own);
    ASSERT_TRUE(platform::setInputContext(top, platform::InputContext::None));

    platform::setFocus(game);
    EXPECT_FALSE(platform::hasInputContext(game)) << "follows its parent";
    EXPECT_FALSE(platform::textInputWanted());
    inputtest::messages().clear();
    inputtest::play(inputtest::utf8(u8"0 compose 1 あ\n"));
    // With no context the preedit is dropped, and no IME message reaches any window.
    EXPECT_TRUE(imeMessages().empty());

    platform::setFocus(edit);
    EXPECT_TRUE(platform::textInputWanted()) << "an edit box keeps its own";
    inputtest::play(inputtest::utf8(u8"0 compose 1 あ\n0 text あ\n"));
    EXPECT_EQ(inputtest::logged(WM_IME_STARTCOMPOSITION).size(), 1u);
    // The messages go to the focused window that has the context, not to its parents.
    EXPECT_EQ(inputtest::logged(WM_IME_STARTCOMPOSITION).front().window, edit);

    // Inherited on the top-level lets the game child compose again through its parent.
    platform::setInputContext(top, platform::InputContext::Inherited);
    platform::setFocus(game);
    EXPECT_TRUE(platform::textInputWanted());
    // A handle that names no window is refused.
    EXPECT_FALSE(platform::setInputContext(HWND(0x1), platform::InputContext::None));
}

} // namespace
