#pragma once
// A real module played on the master side of a pseudo-terminal, in a thread
// of its own: it answers the identification request with a 36-byte answer
// (or one of the length the test asks for), acknowledges the erase and every
// data packet, and after an erase acknowledgement for a raw-stream module
// reads the file's bytes as they come. Everything it received is kept.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "simulator/online/online_protocol.h"
#include "tests/support/pty_pair.h"

namespace tavi::test {

struct PeerFrame {
    uint8_t cmd = 0;
    std::vector<uint8_t> data;
};

// An identification answer's data: the record's fields at their offsets, little-endian.
std::vector<uint8_t> HandshakeAnswerBytes(uint32_t moduleType, uint16_t width, uint16_t height, uint32_t capacity,
                                          size_t size = kHandshakeAnswerSize);

class ModulePeer {
public:
    struct Options {
        bool answerIdentify = true;
        std::vector<uint8_t> identifyAnswer = HandshakeAnswerBytes(0xBBBB0000 | 4300, 800, 480, 16u << 20);
        bool ackErase = true;
        bool ackPackets = true;
        bool rawStream = false; // after the erase, the file comes raw
        bool bigEndianLength = false;
    };

    ModulePeer(PtyPair& pty, Options options);
    ~ModulePeer();

    // Sends bytes to the PC, as the module would.
    void Send(uint8_t cmd, const std::vector<uint8_t>& data);
    // Waits (at most five seconds) until done holds over what arrived.
    bool WaitFor(const std::function<bool(const ModulePeer&)>& done);

    // Read under WaitFor, or after the PC side is quiet.
    std::vector<PeerFrame> frames; // every frame, in order
    std::vector<uint8_t> raw;      // the raw stream's bytes
    size_t Count(uint8_t cmd) const;

private:
    void Run();
    void Take(const uint8_t* bytes, size_t n);
    bool TakeFrame();
    void OnFrame(const PeerFrame& frame);

    PtyPair& pty_;
    Options options_;
    std::vector<uint8_t> pending_;
    uint32_t rawLeft_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace tavi::test
