// Level editor controls, run from inside the main loop.
#pragma once

void toggleEditor();
void newLevel();
// Key s: saves the board as the current level. A level n made and not yet
// saved never goes over a record that another process stored meanwhile.
bool saveBoard();
void toggleBoardMode();
void editorWheelStep(int d);
