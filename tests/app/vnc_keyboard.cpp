/*
 * Speaks the client side of the RFB protocol over a loopback TCP connection, only as far as
 * sending key events. The constructor connects and runs Handshake, and on any failure it closes
 * the socket and leaves fd_ at -1, so Connected tells whether both steps succeeded. Handshake, and
 * Press after it, move every byte through ReadExactly and WriteAll, which loop until the whole
 * buffer has passed or the socket fails. Press sends nothing on an object that did not connect.
 */
#include "tests/app/vnc_keyboard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace tavi::test {
namespace {

// RFB security type 1 means no authentication. The client asks for it from 3.7 on and demands it
// before that.
constexpr uint8_t kSecurityNone = 1;
// The RFB client message type of a KeyEvent.
constexpr uint8_t kKeyEventMessage = 4;

// Reads four bytes as an unsigned big-endian integer, the byte order RFB uses. For example {0, 0,
// 1, 2} gives 258.
uint32_t BigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

VncKeyboard::VncKeyboard(uint16_t port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A socket that failed to open stays at -1 without a close. A failed connect or handshake
    // closes the socket, so both cases end in the same not-connected state.
    if (fd_ >= 0 &&
        (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || !Handshake())) {
        ::close(fd_);
        fd_ = -1;
    }
}

VncKeyboard::~VncKeyboard()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The server's version is echoed; from 3.7 on the client picks the security
// type from a list (and 3.8 reads its result), before that the server names it.
bool VncKeyboard::Handshake()
{
    std::array<char, 12> version{};
    // The server speaks first with a 12-byte version line such as "RFB 003.008\n". Anything
    // without the "RFB 003." prefix fails the handshake, and the same 12 bytes are written back so
    // the client claims the server's own version.
    if (!ReadExactly(version.data(), version.size()) || std::memcmp(version.data(), "RFB 003.", 8) != 0 ||
        !WriteAll(version.data(), version.size()))
        return false;
    // The three digits after the prefix. "RFB 003.008\n" gives 8, so the 3.8 security result is
    // read below.
    const int minor = std::stoi(std::string(version.data() + 8, 3));
    uint8_t word[4] = {};
    if (minor >= 7) {
        uint8_t count = 0;
        // Sized for the largest count a byte can hold, so any listed count fits. The listed types
        // are read only to take them off the stream, and the reply is type 1 in every case.
        std::vector<uint8_t> types(256);
        // A zero count fails here. From 3.8 on, the SecurityResult word must be 0.
        if (!ReadExactly(&count, 1) || count == 0 || !ReadExactly(types.data(), count) ||
            !WriteAll(&kSecurityNone, 1) || (minor >= 8 && (!ReadExactly(word, 4) || BigEndian32(word) != 0)))
            return false;
    } else if (!ReadExactly(word, 4) || BigEndian32(word) != kSecurityNone) {
        return false;
    }
    // ClientInit's shared flag. A nonzero value asks the server to keep its other clients
    // connected.
    const uint8_t shared = 1;
    // ServerInit has 24 fixed bytes (2 + 2 for the size, 16 for the pixel format, 4 for the name
    // length). The last four give the length of the desktop name that follows.
    std::array<uint8_t, 24> serverInit{};
    if (!WriteAll(&shared, 1) || !ReadExactly(serverInit.data(), serverInit.size()))
        return false;
    std::vector<uint8_t> name(BigEndian32(serverInit.data() + 20));
    // The name is read and dropped so the stream stands at the server's next message. A zero
    // length reads nothing and returns true.
    return ReadExactly(name.data(), name.size());
}

bool VncKeyboard::Press(uint32_t keySymbol)
{
    // Without a connection, sent starts false and short-circuits both writes.
    bool sent = Connected();
    // Sends key down, then key up. If the down write fails, the up event is not sent.
    for (uint8_t down : {1, 0}) {
        // KeyEvent layout: type, down flag, two padding bytes, then the key symbol big-endian.
        // 0xFF1B goes out as 00 00 FF 1B.
        const uint8_t event[8] = {kKeyEventMessage, down, 0, 0, uint8_t(keySymbol >> 24), uint8_t(keySymbol >> 16),
                                  uint8_t(keySymbol >> 8), uint8_t(keySymbol)};
        sent = sent && WriteAll(event, sizeof event);
    }
    return sent;
}

bool VncKeyboard::ReadExactly(void* data, size_t size)
{
    auto* at = static_cast<uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd_, at, size);
        // Zero means the peer closed and a negative value means an error. Both end the read as a
        // failure.
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

bool VncKeyboard::WriteAll(const void* data, size_t size)
{
    auto* at = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE that
        // would end the test process.
        const ssize_t sent = ::send(fd_, at, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        at += sent;
        size -= size_t(sent);
    }
    return true;
}

} // namespace tavi::test
