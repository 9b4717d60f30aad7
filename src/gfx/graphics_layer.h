// The graphics and input layer: one window with a 32-bit surface, keys,
// mouse, drawing and blending.
//
// Two forms share the surface and all drawing code. The X11 form shows the
// surface in a window from a refresh thread of its own, which makes every
// Xlib call; the game thread touches only the surface and the input queues,
// under the layer's lock. The headless form has no window: tests inject keys
// and mouse readings and read frames back. Pause and clock are in clock.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "gfx/clipboard_reading.h"
#include "gfx/headless.h"
#include "gfx/image.h"

enum LineKind { LineKindLine = 0, LineKindOutline = 1, LineKindFilled = 2 };

// Opens the X11 window, black at first and not resizable. On a HiDPI
// screen the window shows the surface enlarged by a whole factor (see
// scale_factor.h); the game still draws width x height pixels and reads the
// mouse in them. False when no
// display could be reached, it has no 24-bit true-colour visual or a side
// is not 1..16384; displayName() then names the display tried (the text of
// $DISPLAY, empty when it is not set). The surface is always 32-bit.
bool openScreen(int width, int height, int bitsPerPixel);
std::string displayName();

// Pictures of the window's icon for the window manager and the task bar
// (_NET_WM_ICON), taken by the next openScreen: a few small sizes (16 to 64
// pixels is usual), 0xAARRGGBB with straight alpha. Call it before
// openScreen; an empty list sets no icon.
void setWindowIcons(std::vector<Image> icons);

// True once the X11 window is gone behind the layer's back (the server
// ended, another client killed the connection or destroyed the window):
// readings are -1, no keys come and drawing reaches only the surface, so
// the game should end. closeScreen and openScreen clear it.
bool screenLost();

// Opens the headless form: a black surface of that size and empty queues.
void openHeadlessScreen(int width, int height);

// Closes either form (tests open a fresh one per case).
void closeScreen();

void drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour, int kind);
// A filled box, both corners included.
inline void fillBox(int x1, int y1, int x2, int y2, std::uint32_t colour)
{
    drawLine(x1, y1, x2, y2, colour, LineKindFilled);
}
// UTF-8 text in the built-in font, 8 pixels per code point (font8x8.h).
void drawText(int x, int y, std::string_view text, std::uint32_t colour);
void blendImage(int x, int y, const Image& image);
void blendImage(int x, int y, const Image& image, int sx1, int sy1, int sx2, int sy2);

void lockScreen();
void unlockScreen();

// One key per call: empty, one character, or 255 and a second character for
// keys without a character and for the window's close request (255, 'k').
// Those second characters are the PC keyboard's scan codes: Up 'H', Down
// 'P', Left 'K', Right 'M', Home 'G', End 'O', Page Up 'I', Page Down 'Q',
// Insert 'R', Delete 'S', F1..F10 ';'..'D', F11 0x85, F12 0x86; the close
// request is Alt+F4's 'k', and Latin-1 y-diaeresis, which would read as the
// prefix, comes as 255, 255. Shift, Caps Lock and the layout apply to the
// characters; a held key repeats; at most 15 keys wait, the oldest dropped.
std::string pollKey();

// True when a key waits or a button was pressed since the last readMouse
// (the headless form: after delivering the scheduled input whose time has
// come). Cheap enough to ask between steps of long work on the game thread,
// so that the work can give way to the player.
bool pressWaiting();

// How many keys wait (the headless form: after delivering the scheduled
// input whose time has come).
std::size_t keysWaiting();

// Forgets the presses made since the last readMouse, so that the next
// reading shows the buttons as they are then: for the end of a pause that
// reads no input. Keys stay queued and the wheel goes on counting.
void forgetPresses();
// How often presses were forgotten so far: a reader that sees it change
// knows a pause came between its readings.
std::uint32_t pressesForgotten();

// True when the wheel turned since the last valid readMouse (the headless
// form: after delivering the scheduled input whose time has come).
bool wheelTurned();

// 0 and the reading when valid; otherwise non-zero and all four -1: no
// window, the pointer outside it, or no input focus (typed keys would not
// reach the window, as with the focus on another window). Buttons 1 left, 2
// right, 4 middle; a press shows in the next reading even if released
// before it. The wheel counts +1 per notch away from the user.
int readMouse(int& x, int& y, int& wheel, int& buttons);

// Rests the calling thread until input comes (a key, a button pressed or
// released, a wheel notch, the focus or the pointer entering or leaving)
// or clockSeconds() passes deadline, whichever is first; at once when such
// input came since the last readMouse or a key waits. Pointer motion alone
// does not end it. Returns at once without a window, or with it lost. The
// headless form moves the clock on to the next input scheduled with
// injectAt or past the deadline, and returns at once when there is neither.
void waitForInput(double deadline);

// The clipboard: the X CLIPBOARD selection, or the headless form's own.
// offerClipboard makes the window the selection's owner with text, which
// it gives to every client that asks for UTF8_STRING or STRING, until
// another client takes the selection.
void offerClipboard(std::string text);

// Asks the clipboard's owner for its text and waits for the answer until
// clockSeconds() passes deadline. Input ends the wait at once, also input
// that came before the call, so the game stays as quick to answer as
// pressWaiting lets it be. The headless form answers with what
// injectClipboard left, moving the virtual clock as waitForInput does.
ClipboardReading readClipboard(double deadline);

// A copy of the surface as the game last drew it.
Image captureScreen();
