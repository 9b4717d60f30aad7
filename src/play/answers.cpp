// Answers: the text and the time it goes, kept with the frame aids.
#include "play/answers.h"

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "play/play_aids.h"

// A single text and its end time hold the answer, an empty text meaning none; a new answer
// overwrites both.
void showAnswer(std::string text)
{
    FrameAids& frame = playAids.frame;
    frame.answer = std::move(text);
    frame.answerUntil = clockSeconds() + AnswerSeconds;
    gameState.redrawNeeded = true;
}

const std::string& answerShown()
{
    return playAids.frame.answer;
}

double answerDeadline()
{
    // The time stays stale after the text is cleared, so the text decides.
    return playAids.frame.answer.empty() ? NoDeadline : playAids.frame.answerUntil;
}

void dropExpiredAnswer()
{
    FrameAids& frame = playAids.frame;
    // Shown at 10.0, it stays below 12.0 and goes at exactly 12.0.
    if (frame.answer.empty() || clockSeconds() < frame.answerUntil)
        return;
    frame.answer.clear();
    gameState.redrawNeeded = true;
}
