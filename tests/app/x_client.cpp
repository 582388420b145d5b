#include "tests/app/x_client.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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
    XSetErrorHandler(IgnoreError);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

XClient::~XClient()
{
    if (!display_)
        return;
    XCloseDisplay(display_);
    XSetErrorHandler(nullptr);
}

std::vector<XWindowId> XClient::ShownWindows()
{
    ReadEvents();
    std::vector<XWindowId> shown;
    for (const auto& [id, window] : windows_)
        if (window.shown && !window.gone)
            shown.push_back(id);
    return shown;
}

bool XClient::AllShownGone()
{
    ReadEvents();
    for (const auto& entry : windows_)
        if (!entry.second.gone)
            return false;
    return true;
}

std::vector<XWindowId> XClient::GoneUnwithdrawn()
{
    ReadEvents();
    std::vector<XWindowId> found;
    for (const auto& [id, window] : windows_)
        if (window.gone && !window.withdrawn)
            found.push_back(id);
    return found;
}

bool XClient::Press(XWindowId window, unsigned long keySymbol)
{
    int unused = 0;
    const KeyCode key = XKeysymToKeycode(display_, keySymbol);
    if (key == 0 || !XTestQueryExtension(display_, &unused, &unused, &unused, &unused))
        return false;
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XClient::AskToClose(XWindowId window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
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
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify) {
            windows_[event.xmap.window].shown = true;
        } else if (event.type == UnmapNotify && windows_.count(event.xunmap.window)) {
            Window& window = windows_[event.xunmap.window];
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
