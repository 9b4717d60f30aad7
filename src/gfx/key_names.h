// The names of the layer's key texts and button bits, for the layer and the
// code that reads it. A key text is one character, or the prefix and a
// second character for a key without one: the PC keyboard's scan code, as
// pollKey describes.
#pragma once

constexpr char NamedKeyPrefix = '\xff';

// Keys whose text is a control character.
constexpr char CtrlC = 3;
constexpr char TabKey = 9;
constexpr char EnterKey = 13;
constexpr char CtrlV = 22;
constexpr char CtrlY = 25;
constexpr char CtrlZ = 26;
constexpr char EscapeKey = 27;

// Second characters after the prefix.
constexpr char UpKey = 'H';
constexpr char DownKey = 'P';
constexpr char LeftKey = 'K';
constexpr char RightKey = 'M';
constexpr char HomeKey = 'G';
constexpr char EndKey = 'O';
constexpr char PageUpKey = 'I';
constexpr char PageDownKey = 'Q';
constexpr char InsertKey = 'R';
constexpr char DeleteKey = 'S';
constexpr char F1Key = ';'; // F2 to F10 follow it in order
constexpr char F11Key = '\x85';
constexpr char F12Key = '\x86';
constexpr char CloseKey = 'k'; // the window's close request
// Shift+Ctrl+C, whose character Ctrl+C shares.
constexpr char ShiftCtrlCKey = 'c';
// Latin-1 y-diaeresis, which as a single character would read as the prefix.
constexpr char PrefixCharacterKey = '\xff';

// The function key Fn's second character, for n from 1 to 10.
constexpr char functionKey(int n)
{
    return static_cast<char>(F1Key + n - 1);
}

// readMouse's button bits.
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;
