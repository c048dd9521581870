#pragma once

// What the demo's modules agree on.
namespace demo {

// System register 0 counts the runs; it is kept in the system data file.
constexpr int runsRegister = 0;
// Integer registers: what each wait was answered with.
constexpr int openingAnswer = 0;
constexpr int choiceCount = 1;
constexpr int secondAnswer = 2;
// String register 0 carries the chapter title from one module to the next.
constexpr int titleRegister = 0;
// A title with a line break and double-byte characters.
constexpr const char* chapterTitle = "旅の始まり\n第一章";
// Waits give up after a minute (in 100 ms units), so the demo never hangs.
constexpr int patience = 600;
// Answers of the simple waits.
constexpr int enter = 13;
constexpr int escape = 27;
// In the raw wait of the second scene, "E" raises an error on purpose.
constexpr int errorKey = 'E';

} // namespace demo
