#pragma once

class FCScenario;

// The stage of the second scene: a layer viewport over the game view with
// the title picture behind a keyed star, a character who fades in through
// the soft edge of her alpha plane, and a half-transparent text box.
namespace demoStage {

// Where the stage's pictures stand, for the tests that look at them.
constexpr int starX = 60, starY = 60, starSize = 64;
constexpr int characterX = 400, characterY = 120, characterWidth = 160, characterHeight = 240;
constexpr int boxX = 20, boxY = 370, boxWidth = 600, boxHeight = 96;
// Colours, red in the low byte.
constexpr unsigned starColour = 0x00D7FF;      // gold
constexpr unsigned characterColour = 0x7A4FD0; // a red dress
constexpr unsigned boxColour = 0x502814;       // a deep blue
constexpr int boxLevel = 10;

// Builds the stage and fades the character in; the stage stays until the
// game ends.
void show(FCScenario* scenario);

} // namespace demoStage
