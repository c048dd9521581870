#include "platform/dialogs/sdl/SdlDialogBackend.h"

#include "platform/dialogs/headless/HeadlessDialogs.h"

#include "platform/system/Thread.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct ButtonSet {
    std::vector<int> answers;
    std::vector<const char*> labels;
    int escapeAnswer;
};

ButtonSet buttonsFor(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, IDCANCEL}, {"OK", "Cancel"}, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}, IDABORT};
    case MB_YESNOCANCEL:
        return {{IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}, IDCANCEL};
    case MB_YESNO:
        return {{IDYES, IDNO}, {"Yes", "No"}, IDNO};
    case MB_RETRYCANCEL:
        return {{IDRETRY, IDCANCEL}, {"Retry", "Cancel"}, IDCANCEL};
    default:
        return {{IDOK}, {"OK"}, IDOK};
    }
}

Uint32 iconFlag(UINT flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

} // namespace

int SdlDialogBackend::messageBox(HWND owner, const std::string& textUtf8,
                                 const std::string& captionUtf8, UINT flags) {
    const ButtonSet set = buttonsFor(flags);
    const std::size_t defaultIndex =
        std::min<std::size_t>((flags & MB_DEFMASK) >> 8, set.answers.size() - 1);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < set.answers.size(); ++i) {
        Uint32 buttonFlags = i == defaultIndex ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        if (set.answers[i] == set.escapeAnswer) {
            buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        buttons.push_back(SDL_MessageBoxButtonData{buttonFlags, set.answers[i], set.labels[i]});
    }
    const SDL_MessageBoxData data{iconFlag(flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  nullptr,
                                  captionUtf8.c_str(),
                                  textUtf8.c_str(),
                                  int(buttons.size()),
                                  buttons.data(),
                                  nullptr};
    // The box runs on a thread of its own (SDL shows it from a separate
    // connection to the desktop) while the calling thread waits through its
    // queue: it goes on serving sent messages and, on the main thread,
    // presenting frames.
    int answer = 0;
    int shown = -1;
    if (auto box = Thread::start(
            [&] {
                shown = SDL_ShowMessageBox(&data, &answer);
                return DWORD(0);
            },
            0, false)) {
        waitForSingleObject(*box, INFINITE);
    }
    if (shown != 0) {
        // The desktop cannot show a box (no dialog helper, no fonts): the
        // headless answer and its transcript on standard error stand in.
        return HeadlessDialogs::instance().messageBox(owner, textUtf8, captionUtf8, flags);
    }
    // Closing the box counts as the escape key.
    return answer < 0 ? set.escapeAnswer : answer;
}

} // namespace platform
