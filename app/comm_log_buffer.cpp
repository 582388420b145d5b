/*
 * Stores log lines in a deque, dropping the oldest whenever the lines plus one pass the limit.
 */
#include "app/comm_log_buffer.h"

#include <algorithm>
#include <array>

namespace tavi {
namespace {

constexpr std::array<int, 6> kEntryLimits{20, 40, 60, 80, 100, 150};
constexpr int kLastLimit = 200;

} // namespace

int CommLogBuffer::LimitOfEntry(int entry)
{
    // Entry 4 gives 100, the default limit; negative entries and entries from 6 up give 200.
    if (entry >= 0 && size_t(entry) < kEntryLimits.size())
        return kEntryLimits[size_t(entry)];
    return kLastLimit;
}

size_t CommLogBuffer::Append(std::string line)
{
    lines_.push_back(std::move(line));
    // With limit 100, the 99th line makes the count 100 and stays; the 100th makes 101, so one is
    // dropped.
    return LineCount() > size_t(limit_) ? DropFront(1) : 0;
}

size_t CommLogBuffer::SetLimit(int limit)
{
    size_t dropped = LineCount() > size_t(limit) ? DropFront(LineCount() - size_t(limit)) : 0;
    limit_ = limit;
    return dropped;
}

void CommLogBuffer::Clear()
{
    lines_.clear();
}

std::string CommLogBuffer::Text() const
{
    std::string text;
    for (const std::string& line : lines_)
        text += line;
    return text;
}

size_t CommLogBuffer::DropFront(size_t count)
{
    // Clamped because SetLimit(0) asks for the lines plus one.
    count = std::min(count, lines_.size());
    lines_.erase(lines_.begin(), lines_.begin() + std::ptrdiff_t(count));
    return count;
}

} // namespace tavi
