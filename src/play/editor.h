// Level editor controls, run from inside the main loop.
#pragma once

#include <cstdint>

void toggleEditor();
void newLevel();
// Key s: saves the board as the current level. A level n made and not yet
// saved never goes over a record that another process stored meanwhile.
bool saveBoard();
void toggleBoardMode();
// The wheel's signed step d: rolled down increases what is picked, rolled up
// decreases it; only the sign counts.
constexpr int WheelRolledUp = 1;
constexpr int WheelRolledDown = -1;
void editorWheelStep(int d);

// A click on row `row` of column `column` of an Extended board picks that
// slot; a second click on the picked slot switches between its piece and
// its target, the layer the wheel then steps.
void pickExtendedSlot(std::uint8_t column, std::uint8_t row);
