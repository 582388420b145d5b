#pragma once
// Just enough of a VNC client (RFB, no authentication) to press keys in a
// program that Qt's VNC platform shows ("vnc:port=0"): the way a test answers
// a dialog of the real program, which takes no other input from outside.

#include <cstddef>
#include <cstdint>

namespace tavi::test {

inline constexpr uint32_t kKeyEscape = 0xFF1B; // X key symbols, as RFB sends them

class VncKeyboard {
public:
    // Connects to the program's VNC server on the loopback address.
    explicit VncKeyboard(uint16_t port);
    ~VncKeyboard();
    VncKeyboard(const VncKeyboard&) = delete;
    VncKeyboard& operator=(const VncKeyboard&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // Presses and releases the key in the window that has the focus.
    bool Press(uint32_t keySymbol);

private:
    bool Handshake();
    bool ReadExactly(void* data, size_t size);
    bool WriteAll(const void* data, size_t size);

    int fd_ = -1;
};

} // namespace tavi::test
