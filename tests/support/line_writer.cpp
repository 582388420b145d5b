/*
 * A thread writes the whole buffer once, or for OverAndOver again after each pass that WriteWhole
 * completes. Stop sets stop_ and then joins the thread.
 */
#include "tests/support/line_writer.h"

#include <utility>

namespace tavi::test {

LineWriter::LineWriter(int fd, std::vector<uint8_t> bytes, Times times)
    : bytes_(std::move(bytes)), thread_([this, fd, times] {
          while (WriteWhole(fd, bytes_.data(), bytes_.size(), stop_) && times == OverAndOver) {
          }
      })
{
}

void LineWriter::Stop()
{
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

} // namespace tavi::test
