#include "app/UxImeControl.h"

#include "platform/input/TextInput.h"

namespace {

bool disablesTextInput(int mode) {
    return mode == 0 || mode == 1;
}

} // namespace

void UxImeControl::apply(int mode) {
    if (!disablesTextInput(mode)) {
        return;
    }
    m_wasEnabled = platform::textInputEnabled();
    m_changed = true;
    platform::setTextInputEnabled(false);
}

void UxImeControl::restore() {
    if (m_changed) {
        platform::setTextInputEnabled(m_wasEnabled);
        m_changed = false;
    }
}
