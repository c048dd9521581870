/*
 * Holds the one process-wide composition and turns input method edits and commits into posted IME
 * messages. The messages go to the window that had the keys when the composition began. The stored
 * strings then answer ImmGetCompositionString.
 */
#include "platform/input/Composition.h"

#include "platform/input/InputContext.h"
#include "platform/input/WindowInput.h"
#include "platform/text/CodePage.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The first count characters of a UTF-8 text.
std::string leadingCharacters(const std::string& utf8, int count) {
    // Counts characters by skipping continuation bytes (10xxxxxx): in "aé", 1 character ends at
    // byte 1 and 2 characters end at byte 3.
    std::size_t end = 0;
    for (int n = 0; n < count && end < utf8.size(); ++n) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return utf8.substr(0, end);
}

WPARAM firstCharacter(const std::string& codePageText) {
    return codePageText.empty() ? 0 : charCode(codePageText.c_str());
}

LONG copyOut(const std::string& text, void* buffer, DWORD size) {
    if (!buffer || size == 0) {
        return LONG(text.size());
    }
    // No terminator is copied: with 4 bytes of room and a 6-byte string, 4 bytes are copied and 4
    // returned.
    const std::size_t count = std::min<std::size_t>(size, text.size());
    std::memcpy(buffer, text.data(), count);
    return LONG(count);
}

} // namespace

Composition& Composition::instance() {
    static Composition composition;
    return composition;
}

void Composition::edit(const std::string& utf8, int cursorCharacters) {
    std::unique_lock lock(mutex_);
    if (!target_) {
        const HWND target = windowInput::keyTarget();
        // A composition starts only with non-empty text for a key target that has an input
        // context. The old result is cleared only here, so it stays readable after its composition
        // ends.
        if (utf8.empty() || !target || !hasInputContext(target)) {
            return;
        }
        target_ = target;
        result_.clear();
        postMessage(target_, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    text_ = fromUtf8(utf8);
    // The cursor is measured again in the code page, so it is a byte offset into text_.
    cursorBytes_ = int(fromUtf8(leadingCharacters(utf8, cursorCharacters)).size());
    postMessage(target_, WM_IME_COMPOSITION, firstCharacter(text_), GCS_COMPSTR | GCS_CURSORPOS);
    if (utf8.empty()) {
        end();
    }
}

bool Composition::commit(const std::string& codePageText) {
    std::lock_guard guard(mutex_);
    if (!target_) {
        return false;
    }
    text_.clear();
    cursorBytes_ = 0;
    result_ = codePageText;
    postMessage(target_, WM_IME_COMPOSITION, firstCharacter(result_), GCS_RESULTSTR);
    end();
    return true;
}

// Called with mutex_ held; clearing the target lets the next edit start a new composition.
void Composition::end() {
    postMessage(target_, WM_IME_ENDCOMPOSITION, 0, 0);
    target_ = nullptr;
}

bool Composition::composing() const {
    std::lock_guard guard(mutex_);
    return target_ != nullptr;
}

LONG Composition::read(DWORD index, void* buffer, DWORD size) const {
    std::lock_guard guard(mutex_);
    switch (index) {
    case GCS_COMPSTR:
        return copyOut(text_, buffer, size);
    case GCS_RESULTSTR:
        return copyOut(result_, buffer, size);
    case GCS_CURSORPOS:
        return cursorBytes_;
    default:
        return -1;
    }
}

void Composition::postResult(HWND window) const {
    std::string result;
    {
        std::lock_guard guard(mutex_);
        result = result_;
    }
    // The characters are posted after the lock is released.
    windowInput::postCharacters(window, result);
}

LONG immGetCompositionString(HWND window, DWORD index, void* buffer, DWORD size) {
    return isWindow(window) ? Composition::instance().read(index, buffer, size) : -1;
}

} // namespace platform
