// Keys and buttons of the X11 form. Keys with a character give it as the
// layout and the modifiers make it; the keys the game names without one come
// as the prefix and the code the PC keyboard gave them.
#include "gfx/x11_keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "gfx/key_names.h"

namespace {

// Second characters of keys without a character of their own: the codes
// the PC keyboard BIOS gave them (the close request is its Alt+F4).
struct SpecialKey {
    KeySym sym;
    char code;
};
constexpr SpecialKey specialKeys[] = {
    {XK_Up, UpKey},
    {XK_KP_Up, UpKey},
    {XK_Down, DownKey},
    {XK_KP_Down, DownKey},
    {XK_Left, LeftKey},
    {XK_KP_Left, LeftKey},
    {XK_Right, RightKey},
    {XK_KP_Right, RightKey},
    {XK_Home, HomeKey},
    {XK_KP_Home, HomeKey},
    {XK_End, EndKey},
    {XK_KP_End, EndKey},
    {XK_Prior, PageUpKey},
    {XK_KP_Prior, PageUpKey},
    {XK_Next, PageDownKey},
    {XK_KP_Next, PageDownKey},
    {XK_Insert, InsertKey},
    {XK_KP_Insert, InsertKey},
    {XK_Delete, DeleteKey},
    {XK_KP_Delete, DeleteKey},
    {XK_F1, functionKey(1)},
    {XK_F2, functionKey(2)},
    {XK_F3, functionKey(3)},
    {XK_F4, functionKey(4)},
    {XK_F5, functionKey(5)},
    {XK_F6, functionKey(6)},
    {XK_F7, functionKey(7)},
    {XK_F8, functionKey(8)},
    {XK_F9, functionKey(9)},
    {XK_F10, functionKey(10)},
    {XK_F11, F11Key},
    {XK_F12, F12Key},
    // As a single character it would read as the prefix.
    {XK_ydiaeresis, PrefixCharacterKey},
};

} // namespace

std::string keyText(XKeyEvent& event)
{
    char text[8];
    KeySym sym = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &sym, nullptr);
    for (const SpecialKey& special : specialKeys)
        if (special.sym == sym)
            return {NamedKeyPrefix, special.code};
    constexpr unsigned ShiftCtrl = ShiftMask | ControlMask;
    if ((event.state & ShiftCtrl) == ShiftCtrl && (sym == XK_C || sym == XK_c))
        return {NamedKeyPrefix, ShiftCtrlCKey};
    if (length == 1)
        return std::string(1, text[0]);
    return {};
}

int buttonBit(unsigned button)
{
    switch (button) {
    case Button1:
        return LeftButton;
    case Button2:
        return MiddleButton;
    case Button3:
        return RightButton;
    default:
        return 0;
    }
}
