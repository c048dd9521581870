// Paces the presents of top-level windows: at most one per window and
// display refresh. A window that has not presented for a refresh presents
// at once; one painted sooner waits for the refresh after its last present.
// Times are milliseconds of the process's clock. Any thread.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class PresentScheduler {
public:
    // refreshHz 0 or less: the display does not say; 60 is assumed.
    void setRefreshRate(int refreshHz);
    std::uint64_t intervalMs() const;

    void painted(HWND window);
    // The painted windows whose present is due at now; they count as
    // presented at now.
    std::vector<HWND> takeDue(std::uint64_t now);
    // When the next painted window comes due, if one waits.
    std::optional<std::uint64_t> nextDue() const;
    void forget(HWND window);

private:
    struct State {
        bool painted = false;
        std::optional<std::uint64_t> lastPresent;
    };
    std::uint64_t dueLocked(const State& state) const;

    mutable std::mutex mutex_;
    std::uint64_t intervalMs_ = 17;
    std::map<HWND, State> windows_;
};

} // namespace platform
