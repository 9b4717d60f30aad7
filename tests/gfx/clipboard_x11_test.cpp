// The layer's clipboard on a real X server, against xclip and against an
// owner of this test's own that never answers: the text offered is what
// other clients read, as UTF8_STRING and STRING, with TARGETS naming both;
// a text another client holds is read; one over the limit (sent in pieces),
// an empty clipboard and a silent owner are told apart, and the pieces of a
// refused text leave nothing behind; a key ends a wait.
#include <gtest/gtest.h>
// After gtest: Xlib defines None, Bool and Status as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "gfx/graphics_layer.h"

namespace {

constexpr const char* Level = "31212022210000";
// Generous: xclip and the server may be slow on a busy machine.
constexpr double AnswerWait = 20;

bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

void run(const std::string& command)
{
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

ClipboardReading readNow()
{
    return readClipboard(clockSeconds() + AnswerWait);
}

class ClipboardX11Test : public ::testing::Test {
protected:
    Display* display = nullptr;
    Atom clipboard = 0;

    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "these tests need an X server in DISPLAY";
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        ASSERT_TRUE(openScreen(900, 400, 32));
    }

    void TearDown() override
    {
        // Our offer takes the selection from any xclip still holding it,
        // which then ends; closing the window leaves it without an owner.
        offerClipboard("");
        closeScreen();
        if (display)
            XCloseDisplay(display);
    }

    // The layer's window, the top-level one carrying our process id, takes
    // the keys.
    void focusLayerWindow()
    {
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        Window root = 0, parent = 0, found = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                items == 1 && *reinterpret_cast<long*>(data) == getpid())
                found = children[i];
            if (data)
                XFree(data);
        }
        if (children)
            XFree(children);
        ASSERT_NE(found, 0u);
        ASSERT_TRUE(eventually([&] {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display, found, &attributes);
            return attributes.map_state == IsViewable;
        }));
        XSetInputFocus(display, found, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }

    // xclip holds text in the clipboard; it serves it from the background,
    // once it has taken the clipboard from the owner before.
    void holdInXclip(const std::string& command)
    {
        const Window before = XGetSelectionOwner(display, clipboard);
        run(command + " | xclip -selection clipboard");
        ASSERT_TRUE(eventually([&] {
            const Window owner = XGetSelectionOwner(display, clipboard);
            return owner != None && owner != before;
        }));
    }
};

TEST_F(ClipboardX11Test, TheTextOfferedIsWhatOtherClientsRead)
{
    offerClipboard(Level);
    EXPECT_TRUE(eventually([] { return output("xclip -o -selection clipboard 2>/dev/null") == Level; }));
    EXPECT_EQ(output("xclip -o -selection clipboard -t UTF8_STRING"), Level);
    EXPECT_EQ(output("xclip -o -selection clipboard -t STRING"), Level);
    const std::string targets = output("xclip -o -selection clipboard -t TARGETS");
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
    EXPECT_NE(targets.find("STRING"), std::string::npos) << targets;
    // A type we do not offer is refused, and the clipboard stays ours.
    EXPECT_EQ(output("xclip -o -selection clipboard -t image/png 2>/dev/null"), "");
    EXPECT_EQ(output("xclip -o -selection clipboard"), Level);
    // Read back by the game itself.
    const ClipboardReading own = readNow();
    EXPECT_EQ(own.answer, ClipboardAnswer::Text);
    EXPECT_EQ(own.text, Level);
}

TEST_F(ClipboardX11Test, ATextAnotherClientHoldsIsRead)
{
    holdInXclip(std::string("printf '  Level-7: %s\\n' ") + Level);
    const ClipboardReading reading = readNow();
    EXPECT_EQ(reading.answer, ClipboardAnswer::Text);
    EXPECT_EQ(reading.text, std::string("  Level-7: ") + Level + "\n");
}

TEST_F(ClipboardX11Test, TextUpToTheLimitIsReadAndLongerIsRefused)
{
    const std::string limit = std::to_string(ClipboardLimit);
    holdInXclip("head -c " + limit + " /dev/zero | tr '\\0' 7");
    ClipboardReading reading = readNow();
    EXPECT_EQ(reading.answer, ClipboardAnswer::Text);
    EXPECT_EQ(reading.text, std::string(ClipboardLimit, '7'));

    holdInXclip("head -c " + std::to_string(ClipboardLimit + 1) + " /dev/zero | tr '\\0' 7");
    reading = readNow();
    EXPECT_EQ(reading.answer, ClipboardAnswer::TooLong);
    EXPECT_TRUE(reading.text.empty());

    // A megabyte comes in pieces (INCR), which are not taken.
    holdInXclip("head -c 1000000 /dev/zero | tr '\\0' 7");
    reading = readNow();
    EXPECT_EQ(reading.answer, ClipboardAnswer::TooLong);
    EXPECT_TRUE(reading.text.empty());
}

// An owner of this test's own that answers with INCR and sends a piece of
// 4096 bytes each time the requestor deletes the last, until `pieces` are
// sent (then the empty one), or for ever with pieces 0.
class IncrOwner {
public:
    IncrOwner(Display* display, int pieces) : display_(display), pieces_(pieces)
    {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window_, CurrentTime);
        XSync(display, False);
        thread_ = std::thread([this] { serve(); });
    }
    IncrOwner(const IncrOwner&) = delete;
    IncrOwner& operator=(const IncrOwner&) = delete;
    ~IncrOwner()
    {
        stop_ = true;
        thread_.join();
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }

    // The requestor's property now: its size in bytes, -1 when there is none.
    long leftOnRequestor()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (requestor_ == 0)
            return -1;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, requestor_, property_, 0, 0, False, AnyPropertyType, &type, &format, &items,
                           &after, &data);
        if (data)
            XFree(data);
        return type == None ? -1 : static_cast<long>(after);
    }
    int sent()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }

private:
    void serve()
    {
        while (!stop_) {
            std::unique_lock<std::mutex> lock(mutex_);
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
                else if (event.type == PropertyNotify && event.xproperty.window == requestor_ &&
                         event.xproperty.atom == property_ && event.xproperty.state == PropertyDelete && !done_)
                    sendPiece();
            }
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void answer(const XSelectionRequestEvent& request)
    {
        requestor_ = request.requestor;
        property_ = request.property;
        XSelectInput(display_, requestor_, PropertyChangeMask);
        const long size = 1000000;
        XChangeProperty(display_, requestor_, property_, XInternAtom(display_, "INCR", False), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        XEvent reply{};
        reply.xselection = {SelectionNotify, 0,         True,        display_, requestor_, request.selection,
                            request.target,  property_, request.time};
        XSendEvent(display_, requestor_, False, NoEventMask, &reply);
        XFlush(display_);
    }
    void sendPiece()
    {
        const std::string piece = pieces_ == 0 || sent_ < pieces_ ? std::string(4096, '7') : "";
        done_ = piece.empty();
        sent_ += !done_;
        XChangeProperty(display_, requestor_, property_, XInternAtom(display_, "UTF8_STRING", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(piece.data()),
                        static_cast<int>(piece.size()));
        XFlush(display_);
    }

    Display* display_;
    int pieces_;
    Window window_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    Window requestor_ = 0;
    Atom property_ = 0;
    int sent_ = 0;
    bool done_ = false;
};

// After an INCR answer, refused, the pieces are taken until the empty one
// and nothing is left on the window; an owner that sends for ever is given
// up after a while, and its property does not grow.
TEST_F(ClipboardX11Test, ThePiecesOfARefusedTextAreTakenAndNoneIsLeft)
{
    {
        IncrOwner owner(display, 5);
        EXPECT_EQ(readNow().answer, ClipboardAnswer::TooLong);
        EXPECT_TRUE(eventually([&] { return owner.sent() == 5 && owner.leftOnRequestor() == -1; }))
            << owner.sent() << " pieces sent, " << owner.leftOnRequestor() << " bytes left";
    }
    IncrOwner endless(display, 0);
    EXPECT_EQ(readNow().answer, ClipboardAnswer::TooLong);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const int sent = endless.sent();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(endless.sent(), sent) << "given up";
    EXPECT_LE(endless.leftOnRequestor(), 4096);
}

TEST_F(ClipboardX11Test, AnEmptyClipboardHasNoOwner)
{
    XSetSelectionOwner(display, clipboard, None, CurrentTime);
    XSync(display, False);
    EXPECT_EQ(readNow().answer, ClipboardAnswer::NoOwner);
}

// This connection owns the clipboard and never reads its events.
TEST_F(ClipboardX11Test, AnOwnerThatNeverAnswersIsGivenUpAtTheDeadline)
{
    const Window silent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, clipboard, silent, CurrentTime);
    XSync(display, False);
    ASSERT_EQ(XGetSelectionOwner(display, clipboard), silent);
    const double asked = clockSeconds();
    EXPECT_EQ(readClipboard(asked + 1).answer, ClipboardAnswer::NoAnswer);
    EXPECT_GE(clockSeconds() - asked, 1.0);

    // A key typed meanwhile ends the wait at once; the key stays queued.
    focusLayerWindow();
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::system("xdotool key a");
    });
    EXPECT_EQ(readClipboard(clockSeconds() + AnswerWait).answer, ClipboardAnswer::GaveWay);
    typist.join();
    EXPECT_TRUE(eventually([] { return keysWaiting() > 0; }));
    EXPECT_EQ(pollKey(), "a");
    XDestroyWindow(display, silent);
}

} // namespace
