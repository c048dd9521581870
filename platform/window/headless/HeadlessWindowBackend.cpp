#include "platform/window/headless/HeadlessWindowBackend.h"

#include "platform/input/WindowInput.h"
#include "platform/system/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::unique_ptr<InputScriptPlayer> scriptFromEnvironment() {
    const char* path = std::getenv("LUMIVEX_INPUT_SCRIPT");
    if (!path || !*path) {
        return nullptr;
    }
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    std::string error;
    InputScript script;
    if (!file || !InputScript::parse(content.str(), script, &error)) {
        std::fprintf(stderr, "LUMIVEX_INPUT_SCRIPT %s: %s\n", path,
                     file ? error.c_str() : "cannot be read");
        return nullptr;
    }
    return std::make_unique<InputScriptPlayer>(std::move(script));
}

} // namespace

HeadlessWindowBackend::HeadlessWindowBackend() : startupScript_(scriptFromEnvironment()) {
    scheduler_.setRefreshRate(displays_.displays().front().mode.refreshRate);
}

HeadlessWindowBackend::~HeadlessWindowBackend() = default;

SIZE HeadlessWindowBackend::screenSize() {
    const MonitorMode primary = displays_.displays().front().mode;
    return SIZE{primary.width, primary.height};
}

std::vector<MonitorMode> HeadlessWindowBackend::monitors() {
    std::vector<MonitorMode> modes;
    for (const DisplayInfo& display : displays_.displays()) {
        modes.push_back(display.mode);
    }
    return modes;
}

SIZE HeadlessWindowBackend::drawableSize(HWND window) {
    const SIZE points = WindowBackend::drawableSize(window);
    return SIZE{points.cx * displays_.density(), points.cy * displays_.density()};
}

POINT HeadlessWindowBackend::cursorPosition() {
    return windowInput::lastMousePosition();
}

void HeadlessWindowBackend::topLevelDestroyed(HWND window) {
    displays_.showWindowed(window);
    scheduler_.forget(window);
    std::lock_guard guard(mutex_);
    staged_.erase(window);
}

void HeadlessWindowBackend::framePainted(HWND window) {
    scheduler_.painted(window);
    presentDue();
}

void HeadlessWindowBackend::presentDue() {
    for (HWND window : scheduler_.takeDue(Clock::current().milliseconds())) {
        std::shared_ptr<WindowFrame> frame = frameOf(window);
        if (!frame || !isWindowVisible(window) || isIconic(window)) {
            continue;
        }
        // Staged outside the log's lock: a drawing callback that holds the
        // frame may look for messages, and so present, itself.
        StagedFrame staged = takeStaged(window);
        const bool changed = frame->stage(staged);
        std::lock_guard guard(mutex_);
        if (changed) {
            PresentRecord record{window, Clock::current().milliseconds(), staged.damage, {}};
            if (keepImages_) {
                record.image = FrameImage{staged.width, staged.height, staged.pixels};
            }
            log_.push_back(std::move(record));
            if (log_.size() > LOG_LIMIT) {
                log_.pop_front();
            }
        }
        staged_[window] = std::move(staged);
    }
}

StagedFrame HeadlessWindowBackend::takeStaged(HWND window) {
    std::lock_guard guard(mutex_);
    auto found = staged_.find(window);
    if (found == staged_.end()) {
        return StagedFrame{};
    }
    StagedFrame staged = std::move(found->second);
    staged_.erase(found);
    return staged;
}

std::vector<PresentRecord> HeadlessWindowBackend::presents() const {
    std::lock_guard guard(mutex_);
    return std::vector<PresentRecord>(log_.begin(), log_.end());
}

void HeadlessWindowBackend::clearPresents() {
    std::lock_guard guard(mutex_);
    log_.clear();
}

void HeadlessWindowBackend::keepPresentedImages(bool keep) {
    std::lock_guard guard(mutex_);
    keepImages_ = keep;
}

} // namespace platform
