// Keys and buttons of the X11 form. Keys with a character give it as the
// layout and the modifiers make it; the keys the game names without one come
// as the prefix and the code the PC keyboard gave them.
#include "gfx/x11_keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// Second characters of keys without a character of their own: the codes
// the PC keyboard BIOS gave them (the close request is its Alt+F4).
struct SpecialKey {
    KeySym sym;
    char code;
};
constexpr SpecialKey specialKeys[] = {
    {XK_Up, 'H'},      {XK_KP_Up, 'H'},       {XK_Down, 'P'},      {XK_KP_Down, 'P'},   {XK_Left, 'K'},
    {XK_KP_Left, 'K'}, {XK_Right, 'M'},       {XK_KP_Right, 'M'},  {XK_Home, 'G'},      {XK_KP_Home, 'G'},
    {XK_End, 'O'},     {XK_KP_End, 'O'},      {XK_Prior, 'I'},     {XK_KP_Prior, 'I'},  {XK_Next, 'Q'},
    {XK_KP_Next, 'Q'}, {XK_Insert, 'R'},      {XK_KP_Insert, 'R'}, {XK_Delete, 'S'},    {XK_KP_Delete, 'S'},
    {XK_F1, ';'},      {XK_F2, '<'},          {XK_F3, '='},        {XK_F4, '>'},        {XK_F5, '?'},
    {XK_F6, '@'},      {XK_F7, 'A'},          {XK_F8, 'B'},        {XK_F9, 'C'},        {XK_F10, 'D'},
    {XK_F11, '\x85'},  {XK_F12, '\x86'},
    // As a single character it would read as the prefix.
    {XK_ydiaeresis, '\xff'},
};

} // namespace

std::string keyText(XKeyEvent& event)
{
    char text[8];
    KeySym sym = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &sym, nullptr);
    for (const SpecialKey& special : specialKeys)
        if (special.sym == sym)
            return {KeyPrefix, special.code};
    if (length == 1)
        return std::string(1, text[0]);
    return {};
}

int buttonBit(unsigned button)
{
    switch (button) {
    case Button1:
        return 1;
    case Button2:
        return 4;
    case Button3:
        return 2;
    default:
        return 0;
    }
}
