// The log line: prefix, the frame's bytes, a tab, the comment by command (and
// by control type for reports), "\r\n"; both editions; the password masked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/comm_log_line.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

struct LineCase {
    const char* what;
    LogDirection direction;
    uint8_t cmd;
    Bytes data;
    const char* zh; // the comment, "//" on
    const char* en;
};

// The text between the tab and "\r\n".
std::string CommentOf(const std::string& line)
{
    // Finds the first tab and checks that the line ends in "\r\n" with room for it after the tab.
    // If not, it returns a marker holding the whole line, so a failed EXPECT_EQ shows what came
    // out instead of `substr` throwing. For "AB\t//x\r\n", tab is 2 and size is 8, so `substr(3,
    // 3)` gives "//x". For "\t\r\n" it gives "", the empty comment.
    size_t tab = line.find('\t');
    if (tab == std::string::npos || line.size() < tab + 3 || line.substr(line.size() - 2) != "\r\n")
        return "<malformed line: " + line + ">";
    return line.substr(tab + 1, line.size() - tab - 3);
}

// The direction picks the meaning. 0xE0 from the MCU is a read request naming a TarBodyID, while
// from the module it is a readback naming a BodyID, or "invalid" for 0xFF 0xFF. 0xEA from the
// module gets no comment at all. Short data reads missing bytes as 0 or as the default case: a
// point without y shows y=0, a clear without data uses the drawing colour, and a key without its
// event byte reads as release. Coordinates are big-endian, so 0x01 0x2C is 1*256+44 = 300.
const LineCase kComments[] = {
    {"read value", LogDirection::FromMcu, 0xE0, {0x00, 0x64},
     "//读取控件数值指令数据包 TarBodyID:100", "//Read Ctrl data CMD package  TarBodyID:100"},
    {"point", LogDirection::FromMcu, 0x01, {0x00, 0x0A, 0x01, 0x2C},
     "//绘制点指令数据包 x=10,y=300", "//Drawing point CMD package x=10,y=300"},
    {"point, y missing reads 0", LogDirection::FromMcu, 0x01, {0x00, 0x0A},
     "//绘制点指令数据包 x=10,y=0", "//Drawing point CMD package x=10,y=0"},
    {"line", LogDirection::FromMcu, 0x02, {0, 1, 0, 2, 0x01, 0x2C, 0x01, 0x90},
     "//绘制直线指令数据包 start(1,2) end(300,400)", "//Drawing line CMD package  start(1,2) end(300,400)"},
    {"filled rectangle", LogDirection::FromMcu, 0x04, {0, 1, 0, 2, 0, 3, 0, 4},
     "//绘制实心矩形指令数据包 start(1,2) end(3,4)", "//Drawing rectangle CMD package  start(1,2) end(3,4)"},
    {"picture", LogDirection::FromMcu, 0x09, {0, 5, 0, 6, 0x01, 0x00},
     "//显示位图指令数据包 x=5,y=6,index=256", "//Displays picture CMD package  x=5,y=6,index=256"},
    {"string 0x0C", LogDirection::FromMcu, 0x0C, {0, 7, 0, 8, 'A'},
     "//显示字符串指令数据包 x=7,y=8", "//Displays string CMD package  x=7,y=8"},
    {"clear in blue", LogDirection::FromMcu, 0x80, {0x55},
     "//清屏指令,使用默认蓝色", "//Clear command, use default blue"},
    {"clear in the drawing colour", LogDirection::FromMcu, 0x80, {0x00},
     "//清屏指令,使用当前绘图色", "//Clear command, use the current drawing color"},
    {"clear without data", LogDirection::FromMcu, 0x80, {},
     "//清屏指令,使用当前绘图色", "//Clear command, use the current drawing color"},
    {"internal font", LogDirection::FromMcu, 0x81, {0x80, 0x13, 0xF8, 0x00},
     "//设置字符指令数据包 内部ASCII字库3,字符色0xF800",
     "//Set font CMD package  Internal ASCII FontLib 3,Font color:0xF800"},
    {"resource font", LogDirection::FromMcu, 0x81, {0x00, 0x02, 0x07, 0xE0},
     "//设置字符指令数据包 资源字库2,字符色0x07E0", "//Set font CMD package  FontLib Index:2,Font color:0x07E0"},
    {"drawing mode", LogDirection::FromMcu, 0x84, {0x02, 0x00, 0x1F},
     "//设置绘图模式指令数据包 线宽2,绘图色0x001F", "//Set drawing mode CMD package  Line width:2,Drawing color:0x001F"},
    {"backlight", LogDirection::FromMcu, 0x8A, {0x10},
     "//背光设置指令数据包(工具软件无法模拟背光)",
     "//Backlight setting CMD package(The tool software cannot simulate the backlight)"},
    {"print area clear", LogDirection::FromMcu, 0x95, {},
     "//屏打印字符串模式清除打印区域显示指令数据包", "//String screen printing function Clear area CMD package"},
    {"read date", LogDirection::FromMcu, 0xD3, {},
     "//读取模块系统RTC日期指令数据包", "//Read RTC date CMD package of module system"},
    {"write value 0xE3", LogDirection::FromMcu, 0xE3, {0x00, 0x65, 0x01},
     "//设置控件数值指令数据包 TarBodyID:101", "//Setting Ctrl data CMD package  TarBodyID:101"},
    {"control state", LogDirection::FromMcu, 0xE6, {0x00, 0x66, 0x01},
     "//控件控制指令数据包 TarBodyID:102", "//Ctrl config CMD package  TarBodyID:102"},
    {"key press", LogDirection::FromMcu, 0xEA, {0x5A, 0x02},
     "//按键消息指令数据包 键值:0x5A 按下事件", "//Key MSG CMD package  Key:0x5A Push event"},
    {"key release", LogDirection::FromMcu, 0xEA, {0x5A, 0x01},
     "//按键消息指令数据包 键值:0x5A 释放事件", "//Key MSG CMD package  Key:0x5A Release event"},
    {"key without its event", LogDirection::ToModule, 0xEA, {0x0B},
     "//按键消息指令数据包 键值:0x0B 释放事件", "//Key MSG CMD package  Key:0x0B Release event"},
    {"select", LogDirection::ToModule, 0xEC, {0x00, 0x65},
     "//控件选择指令数据包 TarBodyID:101", "//Ctrl select CMD package TarBodyID:101"},
    {"deselect", LogDirection::ToModule, 0xEC, {0xFF, 0xFF},
     "//控件选择指令数据包 取消所有选择", "//Ctrl select CMD package   Cancel all selections"},
    {"a frame with code 0xFF", LogDirection::FromMcu, 0xFF, {0x01},
     "//无法识别的数据包!!", "//Unrecognized package"},
    {"an unknown code", LogDirection::FromMcu, 0x42, {0x10},
     "//无法识别的数据包!!", "//Unrecognized package"},
    {"number-box report", LogDirection::FromModule, 0xEB, {0x00, 0x05, 0x22, 0, 0, 0, 7},
     "//模块GUI消息数据包 BodyID:5 数值控件", "//Module GUI service MSG   BodyID:5 NumberEdit Ctrl"},
    {"string-box report", LogDirection::FromModule, 0xEB, {0x00, 0x64, 0x23, 0, 0, 0, 0},
     "//模块GUI消息数据包 BodyID:100 字符串控件", "//Module GUI service MSG   BodyID:100 StringEdit Ctrl"},
    {"QR display report", LogDirection::FromModule, 0xEB, {0x00, 0x07, 0x17, 0, 0, 0, 0},
     "//模块GUI消息数据包 BodyID:7 二维码显示控件", "//Module GUI service MSG   BodyID:7 QRDis Ctrl"},
    {"number input report", LogDirection::FromModule, 0xEB, {0x00, 0x64, 0xE0, 0, 0, 0, 0},
     "//模块GUI消息数据包 BodyID:100 数值输入框通用控件", "//Module GUI service MSG   BodyID:100 Number input dialog"},
    {"report of a type without a name", LogDirection::FromModule, 0xEB, {0x00, 0x64, 0x30, 0, 0, 0, 0},
     "//模块GUI消息数据包 BodyID:100", "//Module GUI service MSG   BodyID:100"},
    {"page switch report", LogDirection::FromModule, 0xEB, {0x00, 0x03, 0xFF, 0, 0, 0, 0},
     "//模块GUI服务引擎消息数据包 切换界面", "//Module GUI service MSG   Switching GUI"},
    {"read answer", LogDirection::FromModule, 0xE0, {0x00, 0x65, 0x10, 0x00, 0x20},
     "//控件数据读取返回数据包 BodyID:101", "//Ctrl data readback package  BodyID:101"},
    {"read answer for no control", LogDirection::FromModule, 0xE0, {0xFF, 0xFF},
     "//无效控件ID号", "//Invalid Ctrl ID"},
    {"another answer has no comment", LogDirection::FromModule, 0xE9, {0x00, 0x01}, "", ""},
    {"a module's packet of a received code", LogDirection::FromModule, 0xEA, {0x5A, 0x02}, "", ""},
};

// Each row goes through both editions, and only the text between the tab and the line end is
// compared. The streamed `what` names the failing row.
TEST(CommLogLine, CommentsByCommandInBothEditions)
{
    for (const LineCase& c : kComments) {
        EXPECT_EQ(CommentOf(FormatPacketLine(Edition::Chinese, c.direction, c.cmd, c.data)), c.zh) << c.what;
        EXPECT_EQ(CommentOf(FormatPacketLine(Edition::English, c.direction, c.cmd, c.data)), c.en) << c.what;
    }
}

TEST(CommLogLine, WholeLinesWithPrefixFrameTabAndLineEnd)
{
    struct Whole {
        Edition edition;
        LogDirection direction;
        uint8_t cmd;
        Bytes data;
        const char* line;
    };
    // The prefix follows the direction: "MCU->:" for FromMcu, "<-Tavi:" for FromModule and
    // "SMCU->:" for ToModule. Every byte prints as "0x%02X " with a trailing space. The frame is
    // 0x55, the length (data plus the command), the command, the data, the low byte of the sum of
    // command and data, then 0xAA. In the first row, 0xE0+0x00+0x64 = 0x144 gives 0x44. With an
    // empty comment the tab still comes before "\r\n".
    const Whole cases[] = {
        {Edition::Chinese, LogDirection::FromMcu, 0xE0, {0x00, 0x64},
         "MCU->:0x55 0x03 0xE0 0x00 0x64 0x44 0xAA \t//读取控件数值指令数据包 TarBodyID:100\r\n"},
        {Edition::English, LogDirection::FromMcu, 0xE0, {0x00, 0x64},
         "MCU->:0x55 0x03 0xE0 0x00 0x64 0x44 0xAA \t//Read Ctrl data CMD package  TarBodyID:100\r\n"},
        // The report's 12-byte frame: sum 0xEB + 0x05 + 0x22 + 0x07 = 0x119.
        {Edition::Chinese, LogDirection::FromModule, 0xEB, {0x00, 0x05, 0x22, 0x00, 0x00, 0x00, 0x07},
         "<-Tavi:0x55 0x08 0xEB 0x00 0x05 0x22 0x00 0x00 0x00 0x07 0x19 0xAA \t//模块GUI消息数据包 BodyID:5 数值控件\r\n"},
        {Edition::English, LogDirection::ToModule, 0xC1, {},
         "SMCU->:0x55 0x01 0xC1 0xC1 0xAA \t//Enable NumberKey CMD package\r\n"},
        {Edition::English, LogDirection::FromModule, 0xE9, {0x00, 0x01},
         "<-Tavi:0x55 0x03 0xE9 0x00 0x01 0xEA 0xAA \t\r\n"},
    };
    // The whole line is compared, so the spaces, the tab and the line end must all match exactly.
    for (const Whole& c : cases)
        EXPECT_EQ(FormatPacketLine(c.edition, c.direction, c.cmd, c.data), c.line);
}

TEST(CommLogLine, StrayRunsShowTheirBytesAsTheyCame)
{
    // A stray run is printed byte for byte, with no 0x55, length, sum or 0xAA added, and the
    // comment is always the unrecognized one.
    const Bytes run{0x12, 0x34, 0x56};
    EXPECT_EQ(FormatRawLine(Edition::Chinese, LogDirection::FromMcu, run),
              "MCU->:0x12 0x34 0x56 \t//无法识别的数据包!!\r\n");
    EXPECT_EQ(FormatRawLine(Edition::English, LogDirection::FromMcu, run),
              "MCU->:0x12 0x34 0x56 \t//Unrecognized package\r\n");
    // In UART debugging the stray bytes came from the module.
    EXPECT_EQ(FormatRawLine(Edition::English, LogDirection::FromModule, Bytes{0x55}),
              "<-Tavi:0x55 \t//Unrecognized package\r\n");
}

// A frame past 123 data bytes travels with a two-byte length: the log shows
// that frame, every byte of it, also past 255 data bytes.
TEST(CommLogLine, LongFramesAreShownAsTheLineCarriesThem)
{
    // 124 is the first size past 123 data bytes, and 300 also passes 255.
    for (size_t size : {size_t(124), size_t(300)}) {
        Bytes data(size, 0x01);
        // Data bytes 0 and 1 make body ID 0x0065 = 101, so the readback comment names BodyID:101.
        // The remaining bytes are all 0x01.
        data[0] = 0x00, data[1] = 0x65;
        std::string line = FormatPacketLine(Edition::English, LogDirection::FromModule, 0xE0, data);
        // The length counts the command too. It is written as 0x80 ORed with the high byte, then
        // the low byte. For size 300, len 301 = 0x12D gives "0x81 0x2D". For size 124, len 125
        // gives "0x80 0x7D".
        unsigned len = unsigned(size + 1);
        char head[64];
        std::snprintf(head, sizeof head, "<-Tavi:0x55 0x%02X 0x%02X 0xE0 0x00 0x65 ", 0x80 | (len >> 8), len & 0xFF);
        // `rfind(head, 0) == 0` holds only if the line starts with `head`.
        EXPECT_EQ(line.rfind(head, 0), 0u) << size;
        size_t groups = 0;
        // Counts every "0x" in the line. The comment text holds none, so the count is the number
        // of bytes printed.
        for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 1))
            ++groups;
        EXPECT_EQ(groups, size + 6) << "0x55, two length bytes, the command, the data, the sum and 0xAA";
        // The sum takes the command and the data but not the length bytes: 0xE0 + 0x65 + (size-2)
        // ones, cut to a byte. For size 124, 224+101+122 = 447 = 0x1BF gives 0xBF. For size 300,
        // 623 gives 0x6F.
        uint8_t sum = uint8_t(0xE0 + 0x65 + (size - 2));
        char tail[32];
        std::snprintf(tail, sizeof tail, "0x%02X 0xAA \t", sum);
        EXPECT_NE(line.find(tail), std::string::npos) << size;
        // The body ID is still read from data bytes 0 and 1 when the length takes two bytes.
        EXPECT_EQ(CommentOf(line), "//Ctrl data readback package  BodyID:101");
    }
}

// The password is in data 3-10; the sum would give away the total of its bytes.
TEST(CommLogLine, UdiskPasswordAndSumAreMasked)
{
    struct Masked {
        Edition edition;
        uint8_t cmd;
        Bytes data;
        const char* line;
    };
    // 'U' 'O' and the lock/unlock letter show in the clear, then each password byte and the sum
    // print as "0x**". Eleven data bytes give nine masked groups. Five data bytes mask only data
    // 3-4 and the sum. An empty packet masks only the sum. The comment always shows eight stars,
    // whatever the data length.
    const Masked cases[] = {
        {Edition::English, 0xF8, {'U', 'O', 'F', '1', '2', '3', '4', '5', '6', '7', '8'},
         "SMCU->:0x55 0x0C 0xF8 0x55 0x4F 0x46 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0xAA "
         "\t//Lock Module UDisk CMD package  Password:********\r\n"},
        {Edition::Chinese, 0xF9, {'U', 'O', 'N', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'},
         "SMCU->:0x55 0x0C 0xF9 0x55 0x4F 0x4E 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0xAA "
         "\t//解锁模块U盘功能指令 Password:********\r\n"},
        // A short packet: only the password bytes it carries are masked.
        {Edition::English, 0xF9, {'U', 'O', 'N', 'x', 'y'},
         "SMCU->:0x55 0x06 0xF9 0x55 0x4F 0x4E 0x** 0x** 0x** 0xAA "
         "\t//UnLock Module UDisk CMD package  Password:********\r\n"},
        {Edition::English, 0xF8, {},
         "SMCU->:0x55 0x01 0xF8 0x** 0xAA \t//Lock Module UDisk CMD package  Password:********\r\n"},
    };
    // All these rows are sent to the module, so each line starts "SMCU->:".
    for (const Masked& c : cases)
        EXPECT_EQ(FormatPacketLine(c.edition, LogDirection::ToModule, c.cmd, c.data), c.line);

    // Whoever sends it, the password never shows.
    const Bytes lock{'U', 'O', 'F', 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18};
    // The masking does not depend on the direction.
    for (LogDirection direction : {LogDirection::FromMcu, LogDirection::FromModule, LogDirection::ToModule}) {
        std::string line = FormatPacketLine(Edition::English, direction, 0xF8, lock);
        // None of the eight password bytes, written as hex, appears anywhere in the line, the sum
        // included.
        for (const char* secret : {"0xA1", "0xB2", "0xC3", "0xD4", "0xE5", "0xF6", "0x07", "0x18"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

// A U-disk packet the scanner did not take (here a wrong end byte) is logged
// as stray bytes: its password and sum stay hidden there too, wherever it
// starts in the run and however much of it the run holds.
TEST(CommLogLine, UdiskPasswordIsMaskedInStrayRuns)
{
    struct Raw {
        Bytes bytes;
        const char* hex;
    };
    // The matched pattern is 0x55, any byte, 0xF8 or 0xF9, 'U', 'O'. After the byte following 'O',
    // up to nine bytes are masked: eight password bytes and the sum. In the first run the trailing
    // 0x00 stays visible. The match can start anywhere in the run, as 0x12 shows in the second
    // row. A run that ends right after 'O' has nothing to mask.
    const Raw cases[] = {
        {{0x55, 0x0C, 0xF8, 'U', 'O', 'F', 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18, 0x99, 0x00},
         "0x55 0x0C 0xF8 0x55 0x4F 0x46 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x00 "},
        {{0x12, 0x55, 0x0C, 0xF9, 'U', 'O', 'N', 0xA1, 0xB2},
         "0x12 0x55 0x0C 0xF9 0x55 0x4F 0x4E 0x** 0x** "},
        {{0x55, 0x0C, 0xF9, 'U', 'O'}, "0x55 0x0C 0xF9 0x55 0x4F "},
        // Not the pattern: another command, or no 'U' 'O' after it.
        {{0x55, 0x0C, 0xF7, 'U', 'O', 'F', 0xA1}, "0x55 0x0C 0xF7 0x55 0x4F 0x46 0xA1 "},
        {{0x55, 0x0C, 0xF8, 'U', 'X', 'F', 0xA1}, "0x55 0x0C 0xF8 0x55 0x58 0x46 0xA1 "},
    };
    // The stray line keeps the direction's prefix and the unrecognized comment. Only the bytes
    // between them vary.
    for (const Raw& c : cases)
        EXPECT_EQ(FormatRawLine(Edition::English, LogDirection::ToModule, c.bytes),
                  std::string("SMCU->:") + c.hex + "\t//Unrecognized package\r\n");
}

TEST(CommLogLine, NotesEndTheirLine)
{
    // A note line gets no prefix, no bytes and no tab, only its text and "\r\n".
    EXPECT_EQ(FormatNoteLine("Report queue full"), "Report queue full\r\n");
}

} // namespace
} // namespace tavi::test
