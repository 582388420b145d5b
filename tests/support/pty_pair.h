#pragma once
// A pseudo-terminal pair for end-to-end serial tests: the code under test opens
// the slave's path as its serial device, the test plays the other end of the
// line on the master, which is set raw (cfmakeraw). The pair keeps a slave
// descriptor of its own, so the line stays up while the port closes and reopens.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavi::test {

// Sets a terminal raw (cfmakeraw): no byte translated, echoed or taken as a
// signal.
void SetRaw(int fd);

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    // The master side; termios calls on it read and set the line's settings.
    int masterFd() const { return master_; }

    // Closes the master: the slave side sees the line hang up, as when a USB
    // serial adapter is pulled.
    void HangUp();
    // Writes all the bytes into the line towards the slave; false when it
    // takes nothing for five seconds.
    bool Write(std::span<const uint8_t> bytes);
    // Reads what arrives from the slave until count bytes came or nothing came
    // for timeoutMs; returns what was read.
    std::vector<uint8_t> Read(size_t count, int timeoutMs = 5000);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace tavi::test
