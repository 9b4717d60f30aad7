// The X11 form of the layer against a real X server: the window and its
// hints, frames read back from the window through both the MIT-SHM and the
// plain path at every scale factor, keys and mouse driven by xdotool, and
// the wait for input. This process opens its
// own connection to look at the window and to send it the close request.
#include <gtest/gtest.h>
// After gtest: Xlib defines None, Bool and Status as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/graphics_layer.h"
#include "gfx/graphics_layer_testing.h"
#include "gfx/private_x_server.h"

namespace {

constexpr int Width = 900;
constexpr int Height = 400;

// Polls until the condition holds or 30 seconds have passed (a few busy
// cores may take a while; a condition that holds returns at once).
bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

void run(const std::string& command)
{
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Reading {
    int status, x, y, wheel, buttons;
    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& r)
{
    return out << "{" << r.status << ": " << r.x << "," << r.y << " wheel " << r.wheel << " buttons " << r.buttons
               << "}";
}

Reading mouse()
{
    Reading r{};
    r.status = readMouse(r.x, r.y, r.wheel, r.buttons);
    return r;
}

const Reading Absent{-1, -1, -1, -1, -1};

class X11Test : public ::testing::Test {
protected:
    Display* display = nullptr;
    Window window = 0;
    std::string homeDisplay;

    void SetUp() override
    {
        unsetenv("FARBSTAPEL_SCALE");
        unsetenv("GDK_SCALE");
        homeDisplay = XDisplayName(nullptr);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "these tests need an X server in DISPLAY";
    }

    void TearDown() override
    {
        closeScreen();
        forcePlainPutImage(false);
        setWindowIcons({});
        if (display)
            XCloseDisplay(display);
        setenv("DISPLAY", homeDisplay.c_str(), 1);
        unsetenv("FARBSTAPEL_SCALE");
        unsetenv("GDK_SCALE");
    }

    // Closes the layer's window and moves this process's connection, and
    // the layer's next window, to that display; "" is the usual one.
    void moveTo(const std::string& name)
    {
        closeScreen();
        if (display)
            XCloseDisplay(display);
        setenv("DISPLAY", (name.empty() ? homeDisplay : name).c_str(), 1);
        display = XOpenDisplay(nullptr);
    }

    std::optional<long> cardinal(Window w, const char* name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<long> value;
        if (XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            type == XA_CARDINAL && count == 1)
            value = *reinterpret_cast<long*>(data);
        if (data)
            XFree(data);
        return value;
    }

    // The layer's window: the top-level window carrying our process id.
    Window findWindow()
    {
        Window root = 0, parent = 0, found = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i)
            if (cardinal(children[i], "_NET_WM_PID") == getpid())
                found = children[i];
        if (children)
            XFree(children);
        return found;
    }

    void open(bool plain = false)
    {
        forcePlainPutImage(plain);
        ASSERT_TRUE(openScreen(Width, Height, 32));
        window = findWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(eventually([&] {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display, window, &attributes);
            return attributes.map_state == IsViewable;
        }));
    }

    std::vector<std::uint32_t> windowPixels(int scale = 1)
    {
        const int width = Width * scale;
        const int height = Height * scale;
        XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        std::vector<std::uint32_t> pixels;
        if (!image)
            return pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    bool windowShows(const std::vector<std::uint32_t>& expected, int scale = 1)
    {
        return eventually([&] { return windowPixels(scale) == expected; });
    }

    XWindowAttributes attributes()
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        return attributes;
    }

    void focus(Window w)
    {
        XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }

    // Puts the pointer in the window at (x, y), gives it the focus and waits
    // until the layer has the reading.
    void pointAt(int x, int y)
    {
        focus(window);
        // No --sync: xdotool waits long for a move onto the spot the pointer
        // is already on. The layer's reading is what counts anyway.
        run("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y));
        ASSERT_TRUE(eventually([&] {
            const Reading r = mouse();
            return r.status == 0 && r.x == x && r.y == y;
        })) << mouse();
    }

    // Everything the server sent before a close request has reached the
    // layer once the request comes out of pollKey.
    void sendCloseRequest()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    std::vector<std::string> keysUntilCloseRequest()
    {
        sendCloseRequest();
        std::vector<std::string> keys;
        eventually([&] {
            for (std::string key = pollKey(); !key.empty(); key = pollKey()) {
                if (key ==
                    "\xff"
                    "k")
                    return true;
                keys.push_back(key);
            }
            return false;
        });
        return keys;
    }

    // A window of the test's own, to cover the layer's or to take the focus.
    Window otherWindow(int x, int y)
    {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 200, 200, 0, 0, 0xFFFFFF);
        XSelectInput(display, w, ExposureMask);
        XMapWindow(display, w);
        XEvent event;
        XWindowEvent(display, w, ExposureMask, &event);
        return w;
    }
};

TEST_F(X11Test, WindowHasFixedSizeNameClassAndProtocols)
{
    open();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    EXPECT_EQ(attributes.width, Width);
    EXPECT_EQ(attributes.height, Height);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, Width);
    EXPECT_EQ(hints.max_width, Width);
    EXPECT_EQ(hints.min_height, Height);
    EXPECT_EQ(hints.max_height, Height);

    XClassHint classHint{};
    ASSERT_TRUE(XGetClassHint(display, window, &classHint));
    EXPECT_STREQ(classHint.res_name, "farbstapel");
    EXPECT_STREQ(classHint.res_class, "Farbstapel");
    XFree(classHint.res_name);
    XFree(classHint.res_class);

    char* name = nullptr;
    ASSERT_TRUE(XFetchName(display, window, &name));
    EXPECT_STREQ(name, "Farbstapel");
    XFree(name);

    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(display, window, &protocols, &count));
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    EXPECT_TRUE(std::find(protocols, protocols + count, deleteWindow) != protocols + count);
    XFree(protocols);

    EXPECT_EQ(displayName(), XDisplayName(nullptr));
}

// _NET_WM_ICON holds each picture as width, height and its pixels, alpha
// byte included; a window opened after an empty list has none.
TEST_F(X11Test, WindowCarriesTheIconsGiven)
{
    setWindowIcons({{2, 1, {0xFF102030, 0x00000000}}, {1, 3, {0x80FFFFFF, 0x01020304, 0xFFFFFFFF}}});
    open();
    const Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
    auto iconWords = [&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<std::uint32_t> words;
        // Xlib hands format-32 data back as longs, sign-extended.
        if (XGetWindowProperty(display, window, iconAtom, 0, 1024, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data && type == XA_CARDINAL && format == 32)
            for (unsigned long i = 0; i < count; ++i)
                words.push_back(static_cast<std::uint32_t>(reinterpret_cast<long*>(data)[i]));
        if (data)
            XFree(data);
        return words;
    };
    const std::vector<std::uint32_t> expected = {2, 1, 0xFF102030, 0, 1, 3, 0x80FFFFFF, 0x01020304, 0xFFFFFFFF};
    EXPECT_EQ(iconWords(), expected);

    setWindowIcons({});
    closeScreen();
    open();
    EXPECT_TRUE(iconWords().empty());
}

TEST_F(X11Test, NoDisplayGivesFalseAndNamesTheDisplayTried)
{
    setenv("DISPLAY", ":4711", 1);
    EXPECT_FALSE(openScreen(Width, Height, 32));
    EXPECT_EQ(displayName(), ":4711");
    EXPECT_NE(mouse().status, 0);
    unsetenv("DISPLAY");
    EXPECT_FALSE(openScreen(Width, Height, 32));
    EXPECT_EQ(displayName(), "");
    setenv("DISPLAY", homeDisplay.c_str(), 1);
    EXPECT_TRUE(openScreen(Width, Height, 32));
}

TEST_F(X11Test, RefusesSizesTheServerCannotHave)
{
    EXPECT_FALSE(openScreen(0, Height, 32));
    EXPECT_FALSE(openScreen(Width, -1, 32));
    EXPECT_FALSE(openScreen(100000, Height, 32));
}

class X11FrameTest : public X11Test, public ::testing::WithParamInterface<bool> {};

// A frame drawn inside a bracket shows only after unlockScreen, then pixel
// for pixel; drawing outside a bracket shows by itself; and the window
// repaints what another window covered.
TEST_P(X11FrameTest, FramesReachTheWindowWhole)
{
    const bool plain = GetParam();
    open(plain);
    EXPECT_EQ(sharedMemoryInUse(), !plain);
    const std::vector<std::uint32_t> black(Width * Height, 0);
    EXPECT_TRUE(windowShows(black));

    Image tile = createImage(92, 28, 0);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 92; ++x)
            tile.pixels[static_cast<std::size_t>(y * 92 + x)] =
                static_cast<std::uint32_t>((x * 2) << 24 | (x * 2) << 16 | (y * 9) << 8 | 0x40);
    lockScreen();
    drawLine(0, 0, Width - 1, Height - 1, 0x336699, LineKindFilled);
    drawLine(10, 10, 889, 389, 0xFFFFFF, LineKindLine);
    drawLine(20, 300, 200, 380, 0xFF0000, LineKindOutline);
    for (int i = 0; i < 8; ++i)
        blendImage(50 + 100 * i, 100, tile);
    blendImage(50, 200, tile, 0, 5, 92, 10);
    drawText(300, 20, "LEVEL: 12  Schritte: 3", 0xFFFF00);
    // Three refresh ticks: the half-drawn frame must not show.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(windowPixels(), black);
    unlockScreen();
    const Image frame = captureScreen();
    EXPECT_TRUE(windowShows(frame.pixels));

    drawLine(330, 180, 570, 220, 0x00FF00, LineKindFilled);
    drawText(350, 196, "GRATULATION!", 0);
    const Image notice = captureScreen();
    EXPECT_NE(notice.pixels, frame.pixels);
    EXPECT_TRUE(windowShows(notice.pixels));

    const Window cover = otherWindow(100, 100);
    XDestroyWindow(display, cover);
    XSync(display, False);
    EXPECT_TRUE(windowShows(notice.pixels));
}

INSTANTIATE_TEST_SUITE_P(Paths, X11FrameTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PlainPutImage" : "SharedMemory"; });

TEST_F(X11Test, FailedSharedMemoryAttachFallsBackToPlainPutImage)
{
    PrivateServer server(true);
    if (server.name().empty())
        GTEST_SKIP() << "cannot start Xvfb in an IPC namespace of its own (unshare --ipc)";
    moveTo(server.name());
    ASSERT_NE(display, nullptr);
    open();
    EXPECT_FALSE(sharedMemoryInUse());
    lockScreen();
    drawLine(0, 0, Width - 1, Height - 1, 0x804020, LineKindFilled);
    drawText(400, 200, "Farbstapel", 0xFFFFFF);
    unlockScreen();
    EXPECT_TRUE(windowShows(captureScreen().pixels));
    // Everything on that server goes before the server itself.
    moveTo("");
}

TEST_F(X11Test, KeysComeOutAsCharactersOrPrefixedCodes)
{
    open();
    focus(window);
    run("xdotool type ab && xdotool key Escape shift+a Up F1 Delete Return Shift_L Caps_Lock q Caps_Lock q");
    EXPECT_EQ(keysUntilCloseRequest(),
              (std::vector<std::string>{"a", "b", "\x1b", "A",
                                        "\xff"
                                        "H",
                                        "\xff"
                                        ";",
                                        "\xff"
                                        "S",
                                        "\r", "Q", "q"}));
}

TEST_F(X11Test, AHeldKeyRepeats)
{
    open();
    focus(window);
    run("xdotool keydown x");
    int repeats = 0;
    const bool repeated = eventually([&] {
        for (std::string key = pollKey(); !key.empty(); key = pollKey())
            repeats += key == "x";
        return repeats >= 3;
    });
    run("xdotool keyup x");
    EXPECT_TRUE(repeated) << repeats << " times";
}

TEST_F(X11Test, MousePositionButtonsAndWheel)
{
    open();
    pointAt(123, 45);
    EXPECT_EQ(mouse(), (Reading{0, 123, 45, 0, 0}));
    const struct {
        std::string command;
        Reading expected;
    } steps[] = {
        {"mousedown 1", {0, 123, 45, 0, 1}},
        {"mousedown 3", {0, 123, 45, 0, 3}},
        {"mouseup 1", {0, 123, 45, 0, 2}},
        {"mousedown 2", {0, 123, 45, 0, 6}},
        {"mouseup 3 mouseup 2", {0, 123, 45, 0, 0}},
        {"click 4", {0, 123, 45, 1, 0}},
        {"click --repeat 3 5", {0, 123, 45, -2, 0}},
        {"mousemove --window " + std::to_string(window) + " 899 399", {0, 899, 399, -2, 0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        run("xdotool " + step.command);
        EXPECT_TRUE(eventually([&] { return mouse() == step.expected; })) << mouse();
    }
}

// A click released before the next reading still shows as held in it.
TEST_F(X11Test, AFastClickShowsInTheNextReading)
{
    open();
    pointAt(300, 200);
    for (const auto& [button, bit] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{2, 4}}) {
        SCOPED_TRACE(button);
        run("xdotool click " + std::to_string(button));
        EXPECT_TRUE(keysUntilCloseRequest().empty());
        EXPECT_EQ(mouse(), (Reading{0, 300, 200, 0, bit}));
        EXPECT_EQ(mouse(), (Reading{0, 300, 200, 0, 0}));
    }
}

// After a pause that reads no input the buttons are as they are then: a
// click made during it is forgotten, a button still held is not.
TEST_F(X11Test, ForgottenPressesLeaveTheButtonsAsTheyAre)
{
    open();
    pointAt(300, 200);
    // The key comes after the release, so once it is queued both buttons
    // events have been taken in.
    run("xdotool click 3 key a");
    ASSERT_TRUE(eventually([] { return keysWaiting() == 1; }));
    EXPECT_EQ(pollKey(), "a");
    forgetPresses();
    EXPECT_EQ(mouse(), (Reading{0, 300, 200, 0, 0}));
    run("xdotool mousedown 1");
    ASSERT_TRUE(eventually([] { return pressWaiting(); }));
    forgetPresses();
    EXPECT_EQ(mouse(), (Reading{0, 300, 200, 0, 1}));
    run("xdotool mouseup 1");
    EXPECT_TRUE(eventually([&] { return mouse() == Reading{0, 300, 200, 0, 0}; })) << mouse();
}

// The burst the resting loop waits out: notches not yet read.
TEST_F(X11Test, WheelTurnedUntilTheNextReading)
{
    open();
    pointAt(300, 200);
    EXPECT_FALSE(wheelTurned());
    run("xdotool click --repeat 3 --delay 0 5");
    EXPECT_TRUE(eventually([] { return wheelTurned(); }));
    EXPECT_TRUE(eventually([&] { return mouse() == Reading{0, 300, 200, -3, 0}; })) << mouse();
    EXPECT_FALSE(wheelTurned());
}

TEST_F(X11Test, NoReadingWithThePointerOutsideOrWithoutFocus)
{
    open();
    pointAt(10, 10);
    run("xdotool mousemove --sync 1000 700");
    EXPECT_TRUE(eventually([&] { return mouse() == Absent; })) << mouse();
    pointAt(20, 30);

    const Window other = otherWindow(1000, 600);
    focus(other);
    EXPECT_TRUE(eventually([&] { return mouse() == Absent; })) << mouse();
    focus(window);
    EXPECT_TRUE(eventually([&] { return mouse() == Reading{0, 20, 30, 0, 0}; })) << mouse();
    XDestroyWindow(display, other);
    XSync(display, False);

    closeScreen();
    EXPECT_EQ(mouse(), Absent);
}

// Readings count as focused exactly when typed keys reach the window: with
// the focus on it, and with the focus on the pointer root or the root
// window while the pointer is inside, however the pointer got there.
TEST_F(X11Test, ReadingsAreValidWhereverTypedKeysReachTheWindow)
{
    open();
    const Window other = otherWindow(1000, 600);
    const Window root = DefaultRootWindow(display);
    const struct {
        const char* name;
        Window focus;
        bool reaches;
    } targets[] = {
        {"our window", window, true}, {"pointer root", PointerRoot, true},
        {"root window", root, true},  {"other window", other, false},
        {"no window", 0, false},
    };
    for (const auto& target : targets) {
        for (const bool pointerFirst : {true, false}) {
            SCOPED_TRACE(std::string(target.name) + (pointerFirst ? ", pointer in first" : ", focus first"));
            // Start from the focus on our window with the pointer outside.
            focus(window);
            run("xdotool mousemove --sync 1100 300");
            if (!pointerFirst)
                focus(target.focus);
            run("xdotool mousemove --sync --window " + std::to_string(window) + " 40 50");
            if (pointerFirst)
                focus(target.focus);
            run("xdotool key a");
            const bool typed = keysUntilCloseRequest() == std::vector<std::string>{"a"};
            EXPECT_EQ(typed, target.reaches);
            if (target.reaches)
                EXPECT_TRUE(eventually([&] { return mouse() == Reading{0, 40, 50, 0, 0}; })) << mouse();
            else
                EXPECT_EQ(mouse(), Absent);
        }
    }
    focus(window);
    XDestroyWindow(display, other);
    XSync(display, False);
}

// While another client holds the keyboard, keys go to it and not here.
TEST_F(X11Test, NoReadingWhileAnotherClientGrabsTheKeyboard)
{
    open();
    pointAt(60, 70);
    for (const Window grabber : {DefaultRootWindow(display), otherWindow(1000, 600)}) {
        SCOPED_TRACE(grabber == DefaultRootWindow(display) ? "root window" : "other window");
        ASSERT_EQ(XGrabKeyboard(display, grabber, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
        XSync(display, False);
        run("xdotool key a");
        EXPECT_TRUE(keysUntilCloseRequest().empty());
        EXPECT_EQ(mouse(), Absent);
        XUngrabKeyboard(display, CurrentTime);
        XSync(display, False);
        EXPECT_TRUE(eventually([&] { return mouse() == Reading{0, 60, 70, 0, 0}; })) << mouse();
    }
}

// --- scaling ------------------------------------------------------------------------

// The surface as a window at that scale shows it: each pixel a square.
std::vector<std::uint32_t> scaledPixels(const Image& surface, int scale)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface.height * scale; ++y)
        for (int x = 0; x < surface.width * scale; ++x)
            pixels.push_back(surface.pixels[static_cast<std::size_t>((y / scale) * surface.width + x / scale)]);
    return pixels;
}

void drawTestFrame()
{
    lockScreen();
    drawLine(0, 0, Width - 1, Height - 1, 0x336699, LineKindFilled);
    drawLine(0, 0, Width - 1, Height - 1, 0xFFFFFF, LineKindLine);
    drawLine(1, 1, 898, 398, 0xFF0000, LineKindOutline);
    drawText(300, 20, "LEVEL: 12  Schritte: 3", 0xFFFF00);
    drawLine(899, 399, 899, 399, 0x00FF00, LineKindLine);
    unlockScreen();
}

class X11ScaleTest : public X11Test, public ::testing::WithParamInterface<bool> {};

// On a screen just large enough for the largest factor.
TEST_P(X11ScaleTest, EveryFactorShowsEachSurfacePixelAsASquare)
{
    const bool plain = GetParam();
    PrivateServer server(false, "3600x1600x24");
    ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
    moveTo(server.name());
    ASSERT_NE(display, nullptr);
    for (int scale = 1; scale <= 4; ++scale) {
        SCOPED_TRACE(scale);
        setenv("FARBSTAPEL_SCALE", std::to_string(scale).c_str(), 1);
        open(plain);
        EXPECT_EQ(sharedMemoryInUse(), !plain);
        EXPECT_EQ(windowScale(), scale);
        EXPECT_EQ(attributes().width, Width * scale);
        EXPECT_EQ(attributes().height, Height * scale);
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
        EXPECT_EQ(hints.min_width, Width * scale);
        EXPECT_EQ(hints.max_width, Width * scale);
        EXPECT_EQ(hints.min_height, Height * scale);
        EXPECT_EQ(hints.max_height, Height * scale);

        drawTestFrame();
        EXPECT_EQ(captureScreen().width, Width) << "the game still draws 900 x 400";
        EXPECT_TRUE(windowShows(scaledPixels(captureScreen(), scale), scale));
        closeScreen();
    }
    moveTo("");
}

// Only the changed rows are sent: a frame that changes a band in the
// middle, then one that changes the top and bottom rows, then one that
// changes nothing, each shows whole at every factor that sends fewer rows.
TEST_P(X11ScaleTest, FramesChangingSomeRowsShowWhole)
{
    const bool plain = GetParam();
    PrivateServer server(false, "2700x1200x24");
    ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
    moveTo(server.name());
    ASSERT_NE(display, nullptr);
    for (int scale = 1; scale <= 3; ++scale) {
        SCOPED_TRACE(scale);
        setenv("FARBSTAPEL_SCALE", std::to_string(scale).c_str(), 1);
        open(plain);
        drawTestFrame();
        ASSERT_TRUE(windowShows(scaledPixels(captureScreen(), scale), scale));

        lockScreen();
        drawLine(100, 150, 700, 180, 0x00FF00, LineKindFilled);
        drawText(350, 160, "GRATULATION!", 0);
        unlockScreen();
        EXPECT_TRUE(windowShows(scaledPixels(captureScreen(), scale), scale));

        lockScreen();
        drawLine(0, 0, Width - 1, 0, 0xFF00FF, LineKindLine);
        drawLine(5, Height - 1, 40, Height - 1, 0x00FFFF, LineKindLine);
        unlockScreen();
        EXPECT_TRUE(windowShows(scaledPixels(captureScreen(), scale), scale));

        lockScreen();
        drawLine(5, Height - 1, 40, Height - 1, 0x00FFFF, LineKindLine);
        unlockScreen();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(windowShows(scaledPixels(captureScreen(), scale), scale));
        closeScreen();
    }
    moveTo("");
}

INSTANTIATE_TEST_SUITE_P(Paths, X11ScaleTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PlainPutImage" : "SharedMemory"; });

// Readings come in surface pixels: every window pixel of a square gives
// the surface pixel it shows, and buttons act there.
TEST_F(X11Test, MouseReadingsAtScaleTwoAreSurfacePixels)
{
    PrivateServer server(false, "2000x1000x24");
    ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
    moveTo(server.name());
    setenv("FARBSTAPEL_SCALE", "2", 1);
    open();
    ASSERT_EQ(windowScale(), 2);
    focus(window);
    const struct {
        int windowX, windowY;
        Reading expected;
    } points[] = {
        {0, 0, {0, 0, 0, 0, 0}},        {1, 1, {0, 0, 0, 0, 0}},          {193, 633, {0, 96, 316, 0, 0}},
        {192, 632, {0, 96, 316, 0, 0}}, {1799, 799, {0, 899, 399, 0, 0}}, {91, 19, {0, 45, 9, 0, 0}},
        {92, 20, {0, 46, 10, 0, 0}},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point.windowX) + "," + std::to_string(point.windowY));
        run("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(point.windowX) + " " +
            std::to_string(point.windowY));
        EXPECT_TRUE(eventually([&] { return mouse() == point.expected; })) << mouse();
    }
    run("xdotool mousemove --window " + std::to_string(window) + " 393 633 click 3");
    EXPECT_TRUE(eventually([&] { return mouse() == Reading{0, 196, 316, 0, 2}; })) << mouse();
    moveTo("");
}

// Sets the X resources of the display this process is on.
void setResources(const std::string& text)
{
    run("printf '%s\\n' '" + text + "' | xrdb -nocpp -load");
}

TEST_F(X11Test, XftDpiGivesTheScaleWhenNoVariableIsSet)
{
    PrivateServer server(false, "2000x1000x24");
    ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
    moveTo(server.name());
    setResources("Xft.dpi: 192");
    testing::internal::CaptureStderr();
    open();
    EXPECT_EQ(windowScale(), 2);
    EXPECT_EQ(attributes().width, 1800);
    EXPECT_EQ(attributes().height, 800);
    closeScreen();

    setenv("GDK_SCALE", "1", 1);
    open();
    EXPECT_EQ(windowScale(), 1) << "a variable comes before the resource";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    moveTo("");
}

// Each invalid value is named in one line on standard error, and the next
// source, here GDK_SCALE, gives the factor.
TEST_F(X11Test, AnInvalidScaleIsNamedAndTheNextSourceUsed)
{
    PrivateServer server(false, "2000x1000x24");
    ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
    moveTo(server.name());
    setenv("GDK_SCALE", "2", 1);
    for (const char* value : {"0", "5", "-1", "2x", ""}) {
        SCOPED_TRACE(std::string("\"") + value + "\"");
        setenv("FARBSTAPEL_SCALE", value, 1);
        testing::internal::CaptureStderr();
        open();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(windowScale(), 2);
        EXPECT_EQ(err,
                  std::string("farbstapel: ignoring FARBSTAPEL_SCALE=\"") + value +
                      "\": it gives no whole scale factor from 1 to 4\n");
        closeScreen();
    }
    moveTo("");
}

// The largest factor that fits: 4 on a screen that holds 2 but not 3, and
// on the usual 1280 x 1024 screen 1.
TEST_F(X11Test, AFactorTooBigForTheScreenIsLowered)
{
    setenv("FARBSTAPEL_SCALE", "4", 1);
    {
        PrivateServer server(false, "2699x1199x24");
        ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
        moveTo(server.name());
        testing::internal::CaptureStderr();
        open();
        EXPECT_EQ(windowScale(), 2);
        EXPECT_EQ(attributes().width, 1800);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        moveTo("");
    }
    open();
    EXPECT_EQ(windowScale(), 1);
    EXPECT_EQ(attributes().width, Width);
}

// --- the wait for input ----------------------------------------------------------------

// The pointer moving over the window does not end a wait; a button or a key
// ends it at once, and readMouse then has the pointer where it went.
TEST_F(X11Test, MotionDoesNotEndAWaitButAPressOrKeyDoes)
{
    open();
    pointAt(100, 100);
    const std::string w = std::to_string(window);
    std::thread mover([&] {
        run("xdotool mousemove --window " + w + " 150 120 sleep 0.05 mousemove --window " + w +
            " 200 150 sleep 0.05 mousemove --window " + w + " 250 170");
    });
    const double deadline = clockSeconds() + 0.5;
    waitForInput(deadline);
    EXPECT_GT(clockSeconds(), deadline) << "motion alone ended the wait";
    mover.join();
    EXPECT_TRUE(eventually([&] { return mouse() == Reading{0, 250, 170, 0, 0}; })) << mouse();

    for (const char* input : {"click 1", "key a"}) {
        SCOPED_TRACE(input);
        mouse();
        pollKey();
        std::thread presser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            run(std::string("xdotool ") + input);
        });
        const double far = clockSeconds() + 20;
        waitForInput(far);
        EXPECT_LT(clockSeconds(), far) << "the input did not end the wait";
        presser.join();
    }
    EXPECT_EQ(pollKey(), "a");
}

// A window gone behind the layer's back, by a broken connection (the
// server ends, another client kills ours) or by another client destroying
// it, takes the window but not the process: the layer reports it lost,
// gives no readings and no keys, and still draws into the surface.
TEST_F(X11Test, AWindowGoneLeavesTheLayerLostButRunning)
{
    enum class Way { ServerEnds, ConnectionKilled, WindowDestroyed };
    for (const Way way : {Way::ServerEnds, Way::ConnectionKilled, Way::WindowDestroyed}) {
        SCOPED_TRACE(static_cast<int>(way));
        PrivateServer server(false);
        ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
        moveTo(server.name());
        ASSERT_NE(display, nullptr);
        open();
        pointAt(30, 40);
        EXPECT_FALSE(screenLost());
        switch (way) {
        case Way::ServerEnds:
            // Ours goes first: Xlib would end the process for it.
            XCloseDisplay(display);
            display = nullptr;
            server.stop();
            break;
        case Way::ConnectionKilled:
            XKillClient(display, window);
            break;
        case Way::WindowDestroyed:
            XDestroyWindow(display, window);
            break;
        }
        if (display)
            XSync(display, False);
        EXPECT_TRUE(eventually([] { return screenLost(); }));
        EXPECT_EQ(mouse(), Absent);
        EXPECT_EQ(pollKey(), "");
        lockScreen();
        drawLine(0, 0, 3, 3, 0xFFFFFF, LineKindFilled);
        unlockScreen();
        drawText(8, 0, "A", 0xFFFFFF);
        EXPECT_EQ(captureScreen().pixels[0], 0xFFFFFFu);
        closeScreen();
        EXPECT_FALSE(screenLost());
        moveTo("");
        ASSERT_NE(display, nullptr);
    }
    open();
    EXPECT_FALSE(screenLost());
    pointAt(50, 60);
}

} // namespace
