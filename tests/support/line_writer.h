#pragma once
// Writing into one end of a test's line from a thread of its own: all the
// bytes, once or over and over, as fast as the line takes them, until done
// or stopped; the thread is joined when the writer goes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "tests/support/write_whole.h"

namespace tavi::test {

class LineWriter {
public:
    enum Times { Once, OverAndOver };
    LineWriter(int fd, std::vector<uint8_t> bytes, Times times = Once);
    ~LineWriter() { Stop(); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void Stop();

private:
    std::vector<uint8_t> bytes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace tavi::test
