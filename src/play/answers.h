// Answers: the game's own actions (copying, pasting, making levels, playing
// a solution) say what they did in a line over the board for about two
// seconds, while the game goes on; nothing waits for it.
#pragma once

#include <string>

// How long an answer stays.
constexpr double AnswerSeconds = 2.0;

// The line shows from the next frame on, in place of any before it, and
// goes by itself after AnswerSeconds.
void showAnswer(std::string text);

// The answer on screen, empty for none.
const std::string& answerShown();

// When the answer on screen is due to go; NoDeadline with none.
double answerDeadline();

// Takes an answer whose time is up off the screen, asking for a redraw.
void dropExpiredAnswer();
