#include "platform/window/headless/HeadlessWindowBackend.h"

#include "platform/input/WindowInput.h"
#include "platform/system/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

MonitorMode screenFromEnvironment() {
    MonitorMode screen{1920, 1080, 32, 60};
    const char* setting = std::getenv("LUMIVEX_SCREEN");
    if (!setting) {
        return screen;
    }
    MonitorMode read = screen;
    const int fields = std::sscanf(setting, "%dx%dx%d@%d", &read.width, &read.height,
                                   &read.bitsPerPixel, &read.refreshRate);
    if (fields >= 2 && read.width > 0 && read.height > 0 && read.bitsPerPixel > 0 &&
        read.refreshRate >= 0) {
        screen = read;
    }
    return screen;
}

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

HeadlessWindowBackend::HeadlessWindowBackend()
    : screen_(screenFromEnvironment()), startupScript_(scriptFromEnvironment()) {
    scheduler_.setRefreshRate(screen_.refreshRate);
}

HeadlessWindowBackend::~HeadlessWindowBackend() = default;

POINT HeadlessWindowBackend::cursorPosition() {
    return windowInput::lastMousePosition();
}

void HeadlessWindowBackend::topLevelDestroyed(HWND window) {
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
