// What a read of the clipboard gives: the answer and the text, as both
// forms of the layer hand it to the game.
#pragma once

#include <cstddef>
#include <string>

// Longer texts are not read: a level string is far shorter.
constexpr std::size_t ClipboardLimit = 4096;

enum class ClipboardAnswer {
    Text,     // text holds what the owner gave, at most ClipboardLimit bytes
    NoOwner,  // the clipboard is empty
    TooLong,  // longer than ClipboardLimit, or sent in pieces (INCR)
    NotText,  // the owner refused both kinds of text or gave another type
    NoAnswer, // nothing came before the deadline, or the window is gone
    GaveWay,  // a key waits or a button was pressed: not waited for
};

struct ClipboardReading {
    ClipboardAnswer answer = ClipboardAnswer::NoAnswer;
    std::string text;
};
