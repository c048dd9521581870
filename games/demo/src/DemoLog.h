#pragma once

// The demo's progress, one line per step: on standard output, and appended
// to the file named by LUMIVEX_DEMO_LOG when it is set (the tests read it).
void demoLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
