// Level editor controls, run from inside the main loop.
#pragma once

void toggleEditor();
void newLevel();
void toggleBoardMode();
void editorWheelStep(int d);
