#pragma once
// The text of the communication log, line by line ("\r\n" included), kept
// within the line limit. The limit counts as a multi-line edit field counts:
// the empty line after the last "\r\n" is one, so a limit of L keeps at most
// L - 1 packet lines.

#include <cstddef>
#include <deque>
#include <string>

namespace tavi {

class CommLogBuffer {
public:
    static constexpr int kDefaultLimit = 100;
    // The limits of the list, by entry; any entry past the table is 200.
    static int LimitOfEntry(int entry);
    static constexpr int kDefaultEntry = 4;

    // Adds one line (ending in "\r\n"); returns how many lines were dropped
    // from the front to stay within the limit (0 or 1).
    size_t Append(std::string line);
    // A new limit: returns how many lines were dropped from the front.
    size_t SetLimit(int limit);
    void Clear();

    int Limit() const { return limit_; }
    // The edit field's count: the lines plus the empty one after them.
    size_t LineCount() const { return lines_.size() + 1; }
    const std::deque<std::string>& Lines() const { return lines_; }
    std::string Text() const;

private:
    size_t DropFront(size_t count);

    std::deque<std::string> lines_;
    int limit_ = kDefaultLimit;
};

} // namespace tavi
