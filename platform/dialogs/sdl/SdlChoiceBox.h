// A modal box of the desktop with one button per choice and a Cancel button:
// the nearest thing to a list or a pop-up menu that SDL2 offers without a
// widget toolkit.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The index of the chosen label; -1 for Cancel, for closing the box and when
// the desktop cannot show one. Texts are UTF-8.
int showSdlChoiceBox(const std::string& caption, const std::string& text,
                     const std::vector<std::string>& labels);

} // namespace platform
