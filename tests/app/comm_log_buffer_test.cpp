// The log text: exact lines, the limit counted as an edit field counts lines
// (the empty one after the last "\r\n" included), trimming from the front.

#include <gtest/gtest.h>

#include <string>

#include "app/comm_log_buffer.h"

namespace tavi::test {
namespace {

std::string Line(int n)
{
    // Every line ends in "\r\n", so n lines count as n+1 field lines.
    return "MCU->:0x55 \t//line " + std::to_string(n) + "\r\n";
}

// Appends lines first..last and returns how many were dropped on the way.
size_t AppendLines(CommLogBuffer& buffer, int first, int last)
{
    size_t dropped = 0;
    for (int n = first; n <= last; ++n)
        dropped += buffer.Append(Line(n));
    return dropped;
}

TEST(CommLogBuffer, LimitsOfTheListEntries)
{
    // Entries 6 and 7 both map to 200, as does -1.
    const int limits[] = {20, 40, 60, 80, 100, 150, 200, 200};
    for (int entry = 0; entry < 8; ++entry)
        EXPECT_EQ(CommLogBuffer::LimitOfEntry(entry), limits[entry]) << entry;
    EXPECT_EQ(CommLogBuffer::LimitOfEntry(-1), 200);
    EXPECT_EQ(CommLogBuffer::LimitOfEntry(CommLogBuffer::kDefaultEntry), CommLogBuffer::kDefaultLimit);
}

TEST(CommLogBuffer, TextIsTheLinesAsWritten)
{
    CommLogBuffer buffer;
    EXPECT_EQ(buffer.LineCount(), 1u) << "an empty field has one line";
    buffer.Append(Line(1));
    buffer.Append(Line(2));
    EXPECT_EQ(buffer.Text(), Line(1) + Line(2));
    // Two lines plus the empty line after the last "\r\n" make 3.
    EXPECT_EQ(buffer.LineCount(), 3u);
}

struct LimitCase {
    const char* what;
    int firstLimit;
    int packets;
    int secondLimit;
    size_t droppedBySecond;
    int firstKept; // the number of the oldest line left
    size_t kept;
};

TEST(CommLogBuffer, LimitsKeepTheNewestLines)
{
    const LimitCase cases[] = {
        {"20 then 25 packets", 20, 25, 20, 0, 7, 19},
        {"20, then 200 keeps them", 20, 25, 200, 0, 7, 19},
        {"the default keeps 99", 100, 120, 100, 0, 22, 99},
        {"150 at 200, then 20", 200, 150, 20, 131, 132, 19},
        {"200 keeps 199", 200, 250, 200, 0, 52, 199},
        {"fewer lines than a smaller limit", 200, 10, 20, 0, 1, 10},
    };
    for (const LimitCase& c : cases) {
        CommLogBuffer buffer;
        buffer.SetLimit(c.firstLimit);
        AppendLines(buffer, 1, c.packets);
        EXPECT_EQ(buffer.SetLimit(c.secondLimit), c.droppedBySecond) << c.what;
        ASSERT_EQ(buffer.Lines().size(), c.kept) << c.what;
        EXPECT_EQ(buffer.Lines().front(), Line(c.firstKept)) << c.what;
        EXPECT_EQ(buffer.Lines().back(), Line(c.packets)) << c.what;
        EXPECT_EQ(buffer.Limit(), c.secondLimit) << c.what;
    }
}

TEST(CommLogBuffer, BackToTwentyDeletesNothingMore)
{
    CommLogBuffer buffer;
    buffer.SetLimit(20);
    // 25 lines against 19 kept means 6 are dropped.
    EXPECT_EQ(AppendLines(buffer, 1, 25), 6u) << "one line per packet past 19";
    EXPECT_EQ(buffer.SetLimit(200), 0u);
    // Already at 19 lines, going back to 20 drops nothing.
    EXPECT_EQ(buffer.SetLimit(20), 0u);
    EXPECT_EQ(buffer.Lines().size(), 19u);
    EXPECT_EQ(buffer.Append(Line(26)), 1u);
    EXPECT_EQ(buffer.Lines().front(), Line(8));
}

TEST(CommLogBuffer, ClearEmptiesAndKeepsTheLimit)
{
    CommLogBuffer buffer;
    buffer.SetLimit(40);
    AppendLines(buffer, 1, 50);
    buffer.Clear();
    EXPECT_EQ(buffer.Text(), "");
    EXPECT_EQ(buffer.LineCount(), 1u);
    EXPECT_EQ(buffer.Limit(), 40);
    // After Clear the limit is still 40, so 39 lines fit and the 40th drops one.
    EXPECT_EQ(AppendLines(buffer, 1, 39), 0u);
    EXPECT_EQ(AppendLines(buffer, 40, 40), 1u);
}

} // namespace
} // namespace tavi::test
