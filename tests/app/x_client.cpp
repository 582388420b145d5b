/*
 * Tracks the top-level windows of an X display and sends them key presses and close requests. The
 * constructor subscribes to structure events on the root window. Each of the three window queries
 * first runs ReadEvents, which drains queued MapNotify, UnmapNotify and DestroyNotify events into
 * windows_, so answers reflect only what the server has sent by then. Key presses go through the
 * XTest extension after the target gets the input focus. Each sending method ends with XSync so
 * the server has handled its requests before returning. An error handler that ignores every X
 * error is installed for the process while the client lives.
 */
#include "tests/app/x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tavi::test {
namespace {

// A window may go between the look and the request: the error must not end
// the test, as Xlib's own handler would.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str()))
{
    if (!display_)
        return;
    // Installed only after the display opened. The handler applies to the whole process, not just
    // this display.
    XSetErrorHandler(IgnoreError);
    // SubstructureNotifyMask on the root reports map, unmap and destroy of the root's children.
    // Windows mapped before this call send no MapNotify until they are mapped again, so they stay
    // out of windows_ until then.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Makes the selection take effect before the constructor returns, so a window the program maps
    // afterwards is not missed.
    XSync(display_, False);
}

XClient::~XClient()
{
    if (!display_)
        return;
    XCloseDisplay(display_);
    // Restores Xlib's default handler only after the close, so errors raised during the close are
    // still ignored.
    XSetErrorHandler(nullptr);
}

std::vector<XWindowId> XClient::ShownWindows()
{
    ReadEvents();
    std::vector<XWindowId> shown;
    // Only the server's own UnmapNotify clears shown. A window therefore counts here until the
    // server unmaps or destroys it, even after a synthetic withdrawal notice.
    for (const auto& [id, window] : windows_)
        if (window.shown && !window.gone && !window.popup)
            shown.push_back(id);
    return shown;
}

bool XClient::AllShownGone()
{
    ReadEvents();
    // An unmapped but undestroyed window keeps the answer false. If no window was ever mapped, the
    // answer is true.
    for (const auto& entry : windows_)
        if (!entry.second.gone && !entry.second.popup)
            return false;
    return true;
}

std::vector<XWindowId> XClient::GoneUnwithdrawn()
{
    ReadEvents();
    std::vector<XWindowId> found;
    // Destroyed windows that never received a synthetic UnmapNotify.
    for (const auto& [id, window] : windows_)
        if (window.gone && !window.withdrawn && !window.popup)
            found.push_back(id);
    return found;
}

bool XClient::HasXTest()
{
    int unused = 0;
    // The four outputs (event base, error base, major and minor version) are not needed, so all of
    // them go into one variable.
    return display_ && XTestQueryExtension(display_, &unused, &unused, &unused, &unused);
}

void XClient::Key(unsigned char key, bool down)
{
    // CurrentTime is 0 here and serves as XTest's delay argument, so the event is sent at once.
    XTestFakeKeyEvent(display_, key, down ? True : False, CurrentTime);
}

bool XClient::Press(XWindowId window, unsigned long keySymbol, unsigned long modifierSymbol)
{
    // XKeysymToKeycode returns 0 when no key in the current keymap makes the symbol. That fails
    // the press before anything is sent.
    const KeyCode key = XKeysymToKeycode(display_, keySymbol);
    const KeyCode modifier = modifierSymbol ? XKeysymToKeycode(display_, modifierSymbol) : 0;
    if (key == 0 || (modifierSymbol && modifier == 0) || !HasXTest())
        return false;
    // With RevertToPointerRoot, focus falls back to the pointer root if the window goes away.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    // The modifier goes down before the key and up after it, so the program sees the key while the
    // modifier is held. For example: Alt down, Down down, Down up, Alt up.
    if (modifier)
        Key(modifier, true);
    Key(key, true);
    Key(key, false);
    if (modifier)
        Key(modifier, false);
    // XTest requests are buffered. The sync flushes them and waits until the server has processed
    // them.
    XSync(display_, False);
    return true;
}

// A Latin-1 character's key symbol is its code; one that is not on its key's
// first level is typed with Shift.
bool XClient::Type(XWindowId window, const std::string& text)
{
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift == 0 || !HasXTest())
        return false;
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    for (const char c : text) {
        // The byte is taken unsigned so codes above 127 give symbols up to 0xFF rather than
        // negative values.
        const KeySym symbol = KeySym(static_cast<unsigned char>(c));
        const KeyCode key = XKeysymToKeycode(display_, symbol);
        if (key == 0)
            return false;
        // Compares the character with the symbol on group 0, level 0 of its key. For 'A' that
        // symbol is 'a', so Shift is held around the key.
        const bool shifted = XkbKeycodeToKeysym(display_, key, 0, 0) != symbol;
        if (shifted)
            Key(shift, true);
        Key(key, true);
        Key(key, false);
        if (shifted)
            Key(shift, false);
    }
    XSync(display_, False);
    return true;
}

bool XClient::AskToClose(XWindowId window)
{
    XEvent event{};
    // Built as the WM_PROTOCOLS client message a window manager sends: format 32, the protocol
    // atom in the first word and a timestamp in the second.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask and no propagation, the event goes to the client that created the
    // window. A nonzero result only means the request was converted, not that the program closed
    // the window.
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
    XSync(display_, False);
    return sent;
}

// The root's children as the server reports them: shown (mapped), hidden,
// withdrawn (the synthetic notice), gone (destroyed).
void XClient::ReadEvents()
{
    if (!display_)
        return;
    // XPending does not wait. A window mapped after the last sync may only appear on a later call.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify) {
            // operator[] adds the window on its first map. A later map updates the same record,
            // and popup follows the most recent map.
            Window& window = windows_[event.xmap.window];
            window.shown = true;
            window.popup = event.xmap.override_redirect != 0;
        } else if (event.type == UnmapNotify && windows_.count(event.xunmap.window)) {
            Window& window = windows_[event.xunmap.window];
            // A synthetic (send_event) unmap is the program's withdrawal notice and leaves shown
            // unchanged. The server's own unmap clears shown.
            if (event.xunmap.send_event)
                window.withdrawn = true;
            else
                window.shown = false;
        } else if (event.type == DestroyNotify && windows_.count(event.xdestroywindow.window)) {
            windows_[event.xdestroywindow.window].gone = true;
        }
    }
}

} // namespace tavi::test
