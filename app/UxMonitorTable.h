#pragma once

#include "platform/display/Monitors.h"

// The monitors found at start: the first ten at most, each one's size,
// colour depth and refresh rate.
class UxMonitorTable {
public:
    static constexpr int capacity = 10;

    // Reads the desktop's monitors afresh.
    void record();
    int count() const { return m_count; }
    const platform::MonitorMode& operator[](int index) const { return m_entries[index]; }
    // Whether a monitor shows 8 bits per pixel or fewer (a palette), too few
    // for the game's pictures.
    bool hasLowColour() const;

private:
    platform::MonitorMode m_entries[capacity] = {};
    int m_count = 0;
};
