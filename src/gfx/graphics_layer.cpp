// The layer's locked interface: the surface under its lock, the key queue
// and the mouse reading, each call passed on to the form in use where the
// forms differ. The drawing itself is raster.cpp's, the state layer_state's,
// the forms' own parts headless.cpp's and x11_form.cpp's. The X11 form's
// refresh thread shows the same surface and fills the same queues, so
// everything here locks the layer's mutex.
#include "gfx/graphics_layer.h"

#include <utility>

#include "gfx/layer_form.h"
#include "gfx/layer_state.h"
#include "gfx/raster.h"
#include "gfx/x11_window.h"

namespace {

LayerState& state = layerState();
const LayerForm* form = &headlessForm; // touched by the game thread only

using Lock = std::lock_guard<std::mutex>;

constexpr std::uint32_t ColourMask = 0xFFFFFF;

// Everything a former window left is dropped except the forgotten count, which runs on, so a
// reader comparing it across windows never sees it fall back. A closed state holds an empty image.
void resetState(int width, int height, bool open)
{
    Lock lock(state.mutex);
    state.open = open;
    state.lost = false;
    state.surface = open ? createImage(width, height, 0) : Image{};
    state.locked = false;
    state.changed = open;
    state.frameEnded = false;
    state.keys.clear();
    state.mouse = MouseState{};
    state.wheelRead = 0;
    state.inputCame = false;
    state.pointerWanted = false;
    // A read still under way belongs to the window closed.
    state.clipboard = ClipboardExchange{};
}

// Draws under the lock. The first change outside a bracket wakes the
// refresh thread, which shows it at its next tick; until then, and while a
// frame is being drawn, the thread sleeps.
template <typename Draw>
void drawOnSurface(Draw draw)
{
    bool wake = false;
    {
        Lock lock(state.mutex);
        draw(state.surface);
        wake = !state.changed && !state.locked;
        state.changed = true;
    }
    // The wake comes after the block has released the mutex, so the woken thread can take it at
    // once.
    if (wake)
        form->wake();
}

} // namespace

bool openScreen(int width, int height, int)
{
    closeScreen();
    // Before the surface is made: it would take width * height pixels.
    if (width <= 0 || height <= 0 || width > MaxWindowSide || height > MaxWindowSide)
        return false;
    // The state is made ready before the window opens, since the window's thread works on this
    // same surface and these queues.
    resetState(width, height, true);
    if (!openX11Window(width, height)) {
        resetState(0, 0, false);
        return false;
    }
    // Set only on success; after a failure the headless form set by closeScreen stays in place.
    form = &x11Form;
    return true;
}

void setWindowIcons(std::vector<Image> icons)
{
    setX11WindowIcons(std::move(icons));
}

std::string displayName()
{
    return x11DisplayName();
}

bool screenLost()
{
    Lock lock(state.mutex);
    return state.lost;
}

void openHeadlessScreen(int width, int height)
{
    closeScreen();
    resetState(width, height, true);
}

// May be called with nothing open, as both open functions do. The form closes first, while its
// surface and state still stand, and without the mutex held.
void closeScreen()
{
    form->close();
    form = &headlessForm;
    clearScheduledInput();
    resetState(0, 0, false);
}

void drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour, int kind)
{
    colour &= ColourMask;
    switch (kind) {
    case LineKindLine:
        drawOnSurface([&](Image& surface) { drawSegment(surface, x1, y1, x2, y2, colour); });
        break;
    case LineKindOutline:
        drawOnSurface([&](Image& surface) { outlineBox(surface, x1, y1, x2, y2, colour); });
        break;
    case LineKindFilled:
        drawOnSurface([&](Image& surface) { fillBox(surface, x1, y1, x2, y2, colour); });
        break;
    default:
        break;
    }
}

void drawText(int x, int y, std::string_view text, std::uint32_t colour)
{
    colour &= ColourMask;
    drawOnSurface([&](Image& surface) { drawGlyphs(surface, x, y, text, colour); });
}

void blendImage(int x, int y, const Image& image)
{
    // The source corners are inclusive: an image 16 pixels wide passes 0 to 15.
    blendImage(x, y, image, 0, 0, image.width - 1, image.height - 1);
}

void blendImage(int x, int y, const Image& image, int sx1, int sy1, int sx2, int sy2)
{
    drawOnSurface([&](Image& surface) { blendRect(surface, x, y, image, sx1, sy1, sx2, sy2); });
}

// Sets a flag and does not keep the mutex, so drawing inside the bracket still locks per call but
// wakes nobody. Brackets do not nest: the first unlockScreen ends them.
void lockScreen()
{
    Lock lock(state.mutex);
    state.locked = true;
}

void unlockScreen()
{
    {
        Lock lock(state.mutex);
        state.locked = false;
        state.frameEnded = true;
    }
    form->wake();
}

std::string pollKey()
{
    form->beforeKey();
    Lock lock(state.mutex);
    if (state.keys.empty())
        return {};
    std::string key = std::move(state.keys.front());
    state.keys.pop_front();
    return key;
}

bool pressWaiting()
{
    // Only what the queues hold: the pointer is not read for this.
    form->beforeKey();
    Lock lock(state.mutex);
    return pressQueued(state);
}

std::size_t keysWaiting()
{
    form->beforeKey();
    Lock lock(state.mutex);
    return state.keys.size();
}

// Held buttons stay as they are. The form's hook runs first so that presses already due are
// forgotten too.
void forgetPresses()
{
    form->beforeKey();
    Lock lock(state.mutex);
    state.mouse.latched = 0;
    ++state.forgotten;
}

std::uint32_t pressesForgotten()
{
    Lock lock(state.mutex);
    return state.forgotten;
}

// Compares with the count at the last valid reading, so asking does not use the turn up.
bool wheelTurned()
{
    form->beforeKey();
    Lock lock(state.mutex);
    return state.mouse.wheel != state.wheelRead;
}

int readMouse(int& x, int& y, int& wheel, int& buttons)
{
    form->beforeMouse();
    Lock lock(state.mutex);
    // Cleared even when the reading turns out invalid, so the next waitForInput can rest.
    state.inputCame = false;
    MouseState& mouse = state.mouse;
    if (!state.open || state.lost || !mouse.present) {
        x = y = wheel = buttons = -1;
        // Dropped here, or an old press would show up once readings are valid again.
        mouse.latched = 0;
        return -1;
    }
    x = mouse.x;
    y = mouse.y;
    wheel = mouse.wheel;
    // A left click pressed and released between two readings has held 0 and latched 1: this
    // reading gives 1, the next 0.
    buttons = mouse.held | mouse.latched;
    mouse.latched = 0;
    state.wheelRead = mouse.wheel;
    return 0;
}

void waitForInput(double deadline)
{
    form->wait(deadline);
}

void offerClipboard(std::string text)
{
    form->offer(std::move(text));
}

ClipboardReading readClipboard(double deadline)
{
    return form->readClipboard(deadline);
}

// The copy is made before the lock is released, so no drawing call can change it halfway.
Image captureScreen()
{
    Lock lock(state.mutex);
    return state.surface;
}
