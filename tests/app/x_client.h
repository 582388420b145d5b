#pragma once
// The test's own client of an X server: it sees the top-level windows that a
// program shows and closes (not its menus and tool tips, which bypass a window
// manager), and presses keys in them through XTest. A program
// that closes a window itself withdraws it with a synthetic UnmapNotify to the
// root (ICCCM 4.1.4; Qt's xcb platform does so whenever it hides a window); a
// process that dies leaves its windows to the server, which sends none.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _XDisplay;

namespace tavi::test {

using XWindowId = unsigned long;

// X key symbols
inline constexpr unsigned long kXKeyEscape = 0xFF1B;
inline constexpr unsigned long kXKeyReturn = 0xFF0D;
inline constexpr unsigned long kXKeyDown = 0xFF54;
inline constexpr unsigned long kXKeyAltLeft = 0xFFE9;
inline constexpr unsigned long kXKeyControlLeft = 0xFFE3;

class XClient {
public:
    // Connects to the display (":<number>") and starts watching the screen.
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return display_ != nullptr; }

    // The top-level windows on the screen now.
    std::vector<XWindowId> ShownWindows();
    // Whether every window shown since the client connected is gone.
    bool AllShownGone();
    // The windows shown and gone without their program withdrawing them.
    std::vector<XWindowId> GoneUnwithdrawn();
    // Gives the window the input focus and presses and releases the key
    // there, with the modifier key (0: none) held down.
    bool Press(XWindowId window, unsigned long keySymbol, unsigned long modifierSymbol = 0);
    // Types the text (printable ASCII) into the window, a key at a time.
    bool Type(XWindowId window, const std::string& text);
    // Asks the window's program to close it, as a window manager's close
    // button does (WM_DELETE_WINDOW).
    bool AskToClose(XWindowId window);

private:
    struct Window {
        bool shown = false;
        bool withdrawn = false;
        bool gone = false;
        bool popup = false; // override-redirect: a menu or a tool tip
    };

    void ReadEvents();
    bool HasXTest();
    void Key(unsigned char key, bool down);

    _XDisplay* display_ = nullptr;
    std::map<XWindowId, Window> windows_; // those that were ever shown
};

} // namespace tavi::test
