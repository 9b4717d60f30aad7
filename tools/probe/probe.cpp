// farbstapel-probe: watches another program's window from outside, through
// Xlib, for the whole-process figures (bench/game_figures.sh) and the game's
// X11 test. It works for any X client, so the game and a peer program are
// measured the same way.
//
//   start CMD ARGS...      run CMD and leave it running; print
//                          "pid window_ms frame_ms window": the time from the
//                          start to its window, and to the first frame that
//                          is not one plain colour
//   window PID TIMEOUT_MS  print the id of the window of process PID
//   grab WINDOW FILE       write the window's pixels as a binary PPM
//   icon WINDOW [FILE]     print the sizes of the pictures in the window's
//                          _NET_WM_ICON ("16x16 32x32"); FILE gets the
//                          property's words as 32-bit little-endian values
//   pace MS                pause MS milliseconds over and over, nothing
//                          else: the idle floor of a loop that polls at
//                          that pace, for comparison
//   latency WINDOW N INPUT_A INPUT_B
//                          send N inputs through XTest, INPUT_A and INPUT_B
//                          by turns, 150 ms apart plus a random 0 to 20 ms,
//                          so that no sample keeps one phase of a polling
//                          loop; print "median_ms min_ms max_ms samples
//                          timeouts", each sample the time from the input
//                          going to the server to the first drawing into
//                          the window (a Damage event) after which its
//                          pixels differ from before the input
//   input PID INPUT...     send the inputs to the window of process PID,
//                          100 ms apart
//   sweep SECONDS HZ X1 Y1 X2 Y2
//                          move the pointer back and forth between two
//                          points of the screen, HZ steps a second
//
// An INPUT is "key:NAME" (an X keysym name, e.g. e), "click:X:Y:B" (move to
// window pixel X,Y, then press and release button B; the sample is timed
// from the press), "press:X:Y:B" or "release:B".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pause(int microseconds)
{
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// A window may vanish or not be viewable yet while we look; such errors
// only mean "not ready" here.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row-major
};

// The window's contents; empty when it cannot be read (yet).
Frame capture(Display* display, Window window)
{
    Frame frame;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return frame;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return frame;
    frame.width = image->width;
    frame.height = image->height;
    frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
        image->blue_mask == 0xFF && image->byte_order == LSBFirst;
    for (int y = 0; y < frame.height && direct; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
        for (int x = 0; x < frame.width; ++x)
            frame.rgb[static_cast<std::size_t>(y) * frame.width + x] = row[x] & 0xFFFFFF;
    }
    for (int y = 0; y < frame.height && !direct; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const auto channel = [pixel](unsigned long mask) {
                const int shift = __builtin_ctzl(mask);
                return static_cast<std::uint32_t>(((pixel & mask) >> shift) & 0xFF);
            };
            frame.rgb[static_cast<std::size_t>(y) * frame.width + x] =
                channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
        }
    XDestroyImage(image);
    return frame;
}

bool plain(const Frame& frame)
{
    return std::all_of(frame.rgb.begin(), frame.rgb.end(), [&](std::uint32_t p) { return p == frame.rgb[0]; });
}

long windowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        attributes.width > 1 && attributes.height > 1;
}

std::vector<Window> topLevelWindows(Display* display)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

// The viewable top-level window that names pid, or else (for clients that
// do not name their process) the first viewable one that was not there
// before; 0 when there is none yet.
Window findWindow(Display* display, long pid, const std::set<Window>& before)
{
    Window unnamed = 0;
    for (Window window : topLevelWindows(display)) {
        if (!viewable(display, window))
            continue;
        const long owner = windowPid(display, window);
        if (owner == pid)
            return window;
        if (owner < 0 && unnamed == 0 && !before.count(window))
            unnamed = window;
    }
    return unnamed;
}

Window waitForWindow(Display* display, long pid, const std::set<Window>& before, double timeoutMs)
{
    const auto start = Clock::now();
    while (msSince(start) < timeoutMs) {
        if (const Window window = findWindow(display, pid, before))
            return window;
        pause(500);
    }
    return 0;
}

int start(Display* display, char** command)
{
    const std::vector<Window> existing = topLevelWindows(display);
    const std::set<Window> before(existing.begin(), existing.end());
    std::fflush(stdout);
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        // Its output must not hold the pipe of whoever reads ours.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    const Window window = waitForWindow(display, pid, before, 20000);
    const double windowMs = msSince(t0);
    if (window == 0) {
        std::fprintf(stderr, "probe: no window appeared\n");
        std::printf("%d -1 -1 0\n", static_cast<int>(pid));
        return 1;
    }
    double frameMs = -1;
    while (msSince(t0) < 20000) {
        const Frame frame = capture(display, window);
        if (!frame.rgb.empty() && !plain(frame)) {
            frameMs = msSince(t0);
            break;
        }
        pause(500);
    }
    std::printf("%d %.2f %.2f %lu\n", static_cast<int>(pid), windowMs, frameMs, window);
    return frameMs < 0 ? 1 : 0;
}

int window(Display* display, long pid, double timeoutMs)
{
    const Window window = waitForWindow(display, pid, {}, timeoutMs);
    if (window == 0 || windowPid(display, window) != pid)
        return 1;
    std::printf("%lu\n", window);
    return 0;
}

int grab(Display* display, Window window, const char* fileName)
{
    const Frame frame = capture(display, window);
    if (frame.rgb.empty())
        return 1;
    FILE* out = std::fopen(fileName, "wb");
    if (!out)
        return 1;
    std::fprintf(out, "P6\n%d %d\n255\n", frame.width, frame.height);
    for (std::uint32_t p : frame.rgb) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                        static_cast<unsigned char>(p)};
        std::fwrite(bytes, 1, 3, out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

// The whole _NET_WM_ICON property: width, height and pixels per picture.
std::vector<std::uint32_t> iconWords(Display* display, Window window)
{
    std::vector<std::uint32_t> words;
    const Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", True);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (iconAtom != None &&
        XGetWindowProperty(display, window, iconAtom, 0, 1 << 24, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            words.push_back(static_cast<std::uint32_t>(reinterpret_cast<const long*>(data)[i]));
    if (data)
        XFree(data);
    return words;
}

int icon(Display* display, Window window, const char* fileName)
{
    const std::vector<std::uint32_t> words = iconWords(display, window);
    std::string sizes;
    for (std::size_t i = 0; i + 2 <= words.size();) {
        const std::uint64_t pixels = std::uint64_t(words[i]) * words[i + 1];
        if (pixels > words.size() - i - 2) {
            std::fprintf(stderr, "probe: _NET_WM_ICON ends inside a picture\n");
            return 1;
        }
        sizes += (sizes.empty() ? "" : " ") + std::to_string(words[i]) + "x" + std::to_string(words[i + 1]);
        i += 2 + pixels;
    }
    if (fileName) {
        FILE* out = std::fopen(fileName, "wb");
        if (!out)
            return 1;
        for (std::uint32_t word : words) {
            const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                            static_cast<unsigned char>(word >> 16),
                                            static_cast<unsigned char>(word >> 24)};
            std::fwrite(bytes, 1, 4, out);
        }
        if (std::fclose(out) != 0)
            return 1;
    }
    std::printf("%s\n", sizes.c_str());
    return words.empty() ? 1 : 0;
}

struct Input {
    enum Kind { Key, Click, Press, Release } kind = Key;
    KeyCode key = 0;
    int x = 0, y = 0;
    unsigned button = 0;
};

bool parseInput(Display* display, const std::string& text, Input& input)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ':');)
        parts.push_back(part);
    if (parts.size() == 2 && parts[0] == "key") {
        input.kind = Input::Key;
        input.key = XKeysymToKeycode(display, XStringToKeysym(parts[1].c_str()));
        return input.key != 0;
    }
    if (parts.size() == 2 && parts[0] == "release") {
        input.kind = Input::Release;
        input.button = static_cast<unsigned>(std::atoi(parts[1].c_str()));
        return input.button > 0;
    }
    if (parts.size() == 4 && (parts[0] == "click" || parts[0] == "press")) {
        input.kind = parts[0] == "click" ? Input::Click : Input::Press;
        input.x = std::atoi(parts[1].c_str());
        input.y = std::atoi(parts[2].c_str());
        input.button = static_cast<unsigned>(std::atoi(parts[3].c_str()));
        return input.button > 0;
    }
    return false;
}

// Moves the pointer first, where the input has a position, and returns the
// moment the input proper went to the server.
Clock::time_point send(Display* display, Window window, const Input& input)
{
    if (input.kind == Input::Click || input.kind == Input::Press) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), input.x, input.y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        XSync(display, False);
    }
    const auto t0 = Clock::now();
    switch (input.kind) {
    case Input::Key:
        XTestFakeKeyEvent(display, input.key, True, CurrentTime);
        XTestFakeKeyEvent(display, input.key, False, CurrentTime);
        break;
    case Input::Click:
        XTestFakeButtonEvent(display, input.button, True, CurrentTime);
        XTestFakeButtonEvent(display, input.button, False, CurrentTime);
        break;
    case Input::Press:
        XTestFakeButtonEvent(display, input.button, True, CurrentTime);
        break;
    case Input::Release:
        XTestFakeButtonEvent(display, input.button, False, CurrentTime);
        break;
    }
    XFlush(display);
    return t0;
}

int latency(Display* display, Window window, int count, const char* textA, const char* textB)
{
    Input inputs[2];
    if (!parseInput(display, textA, inputs[0]) || !parseInput(display, textB, inputs[1])) {
        std::fprintf(stderr, "probe: bad input\n");
        return 2;
    }
    int damageEvents = 0, damageErrors = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
        std::fprintf(stderr, "probe: the server has no Damage extension\n");
        return 2;
    }
    // Reading the window's pixels over and over would keep the server busy
    // and slow the very drawing measured; the server says when it draws.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    const int fd = ConnectionNumber(display);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> jitter(0, 20000);
    std::vector<double> samples;
    int timeouts = 0;
    for (int i = 0; i < count; ++i) {
        const Frame before = capture(display, window);
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        const auto t0 = send(display, window, inputs[i % 2]);
        double sample = -1;
        while (sample < 0 && msSince(t0) < 2000) {
            if (XPending(display) == 0) {
                pollfd ready{fd, POLLIN, 0};
                poll(&ready, 1, 10);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvents + XDamageNotify)
                continue;
            const double ms = msSince(t0);
            XDamageSubtract(display, damage, None, None);
            const Frame now = capture(display, window);
            if (!now.rgb.empty() && now.rgb != before.rgb)
                sample = ms;
        }
        if (sample >= 0)
            samples.push_back(sample);
        else
            ++timeouts;
        pause(150000 + jitter(random)); // let the frame settle, at no fixed phase
    }
    XDamageDestroy(display, damage);
    if (samples.empty())
        return 1;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    std::printf("%.2f %.2f %.2f %zu %d\n", median, samples.front(), samples.back(), n, timeouts);
    return 0;
}

int input(Display* display, long pid, char** texts, int count)
{
    const Window window = waitForWindow(display, pid, {}, 5000);
    if (window == 0)
        return 1;
    for (int i = 0; i < count; ++i) {
        Input parsed;
        if (!parseInput(display, texts[i], parsed))
            return 2;
        send(display, window, parsed);
        pause(100000);
    }
    XSync(display, False);
    return 0;
}

int sweep(Display* display, double seconds, int hz, int x1, int y1, int x2, int y2)
{
    const auto start = Clock::now();
    const auto step = std::chrono::microseconds(1000000 / std::max(hz, 1));
    auto next = start;
    for (long i = 0; msSince(start) < seconds * 1000; ++i) {
        // Forty steps from one point to the other, then back.
        const double t = static_cast<double>(i % 80 < 40 ? i % 80 : 80 - i % 80) / 40;
        XTestFakeMotionEvent(display, -1, x1 + static_cast<int>((x2 - x1) * t), y1 + static_cast<int>((y2 - y1) * t),
                             CurrentTime);
        XFlush(display);
        next += step;
        std::this_thread::sleep_until(next);
    }
    return 0;
}

[[noreturn]] void pace(int ms)
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int usage()
{
    std::fprintf(stderr,
                 "usage: farbstapel-probe start CMD ARGS... | window PID TIMEOUT_MS | grab WINDOW FILE |"
                 " icon WINDOW [FILE] | pace MS | latency WINDOW N INPUT_A INPUT_B |"
                 " input PID INPUT... | sweep SECONDS HZ X1 Y1 X2 Y2\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    if (std::string(argv[1]) == "pace" && argc == 3)
        pace(std::atoi(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "probe: cannot open display %s\n", XDisplayName(nullptr));
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const std::string command = argv[1];
    int status = 2;
    if (command == "start" && argc >= 3)
        status = start(display, argv + 2);
    else if (command == "window" && argc == 4)
        status = window(display, std::atol(argv[2]), std::atof(argv[3]));
    else if (command == "grab" && argc == 4)
        status = grab(display, std::strtoul(argv[2], nullptr, 0), argv[3]);
    else if (command == "icon" && (argc == 3 || argc == 4))
        status = icon(display, std::strtoul(argv[2], nullptr, 0), argc == 4 ? argv[3] : nullptr);
    else if (command == "latency" && argc == 6)
        status = latency(display, std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), argv[4], argv[5]);
    else if (command == "input" && argc >= 4)
        status = input(display, std::atol(argv[2]), argv + 3, argc - 3);
    else if (command == "sweep" && argc == 8)
        status = sweep(display, std::atof(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                       std::atoi(argv[6]), std::atoi(argv[7]));
    else
        status = usage();
    XCloseDisplay(display);
    return status;
}
