#pragma once
// Two pseudo-terminals joined as socat joins them: the program opens one
// (programPath), the MCU plays on the other (mcuFd, a raw slave), and one
// thread moves the bytes both ways, writing each read whole before it reads
// again. So while one side does not take its bytes, the relay reads neither.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/support/pty_pair.h"

namespace tavi::test {

class OneThreadRelay {
public:
    OneThreadRelay();
    ~OneThreadRelay();
    OneThreadRelay(const OneThreadRelay&) = delete;
    OneThreadRelay& operator=(const OneThreadRelay&) = delete;

    bool ok() const { return mcuSlave_ >= 0; }
    const std::string& programPath() const { return program_.slavePath(); }
    int mcuFd() const { return mcuSlave_; }
    // True while one block has waited at least that long to go into the
    // program's side: the relay reads nothing meanwhile.
    bool StuckWritingToProgram(std::chrono::milliseconds atLeast) const;

private:
    void Run();

    PtyPair program_;
    PtyPair mcu_;
    int mcuSlave_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> toProgramSince_{0}; // steady-clock ticks when a block began; 0: none waits
    std::thread thread_;
};

} // namespace tavi::test
