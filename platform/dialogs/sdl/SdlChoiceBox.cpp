/*
 * Builds one SDL2 message-box button per label, each with its index as the button ID. It adds a
 * Cancel button with ID -1 that the escape key presses, then shows the box modally. A failure to
 * show it also gives -1.
 */
#include "platform/dialogs/sdl/SdlChoiceBox.h"

#include <SDL.h>

namespace platform {

int showSdlChoiceBox(const std::string& caption, const std::string& text,
                     const std::vector<std::string>& labels) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < labels.size(); ++i)
        buttons.push_back(SDL_MessageBoxButtonData{0, int(i), labels[i].c_str()});
    buttons.push_back(
        SDL_MessageBoxButtonData{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, -1, "Cancel"});
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  nullptr,
                                  caption.c_str(),
                                  text.c_str(),
                                  int(buttons.size()),
                                  buttons.data(),
                                  nullptr};
    // Starts at -1, which is also what SDL2 reports when the box is closed without a button, so
    // both read as Cancel.
    int answer = -1;
    if (SDL_ShowMessageBox(&data, &answer) != 0)
        return -1;
    return answer;
}

} // namespace platform
