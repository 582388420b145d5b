// The log's comment tables: one row per command (or per variant of a
// command, the first row whose condition holds wins), with the values its
// text shows read from the packet's data.

#include "app/comm_log_comments.h"

#include <array>
#include <cstdio>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/body_report.h"
#include "platform/byte_reader.h"
#include "simulator/online/online_protocol.h"

namespace tavi {
namespace {

// Which variant of a command a row is.
enum class When : uint8_t { Always, Data0Is55, Data0Bit7, Data1Is2, IdIsNone };

// The values a text shows, in its order.
enum class Args : uint8_t { None, Id, XY, XYIndex, StartEnd, InternalFont, ResourceFont, DrawMode, Key };

// A table row: commands first to last inclusive share it, when picks the variant, and args says
// which data values feed the printf-style text of each edition.
struct ReceivedRow {
    uint8_t first;
    uint8_t last;
    When when;
    Args args;
    EditionText text;
};

// Scanned in order and the first match wins, so each command's conditional rows come before its
// Always row; every listed command ends in an Always row, so only unlisted command bytes go
// unrecognized. 0x0B and 0x0C share one row.
constexpr ReceivedRow kReceived[] = {
    {0x01, 0x01, When::Always, Args::XY, {"//绘制点指令数据包 x=%d,y=%d", "//Drawing point CMD package x=%d,y=%d"}},
    {0x02, 0x02, When::Always, Args::StartEnd,
     {"//绘制直线指令数据包 start(%d,%d) end(%d,%d)", "//Drawing line CMD package  start(%d,%d) end(%d,%d)"}},
    {0x03, 0x03, When::Always, Args::StartEnd,
     {"//绘制矩形框指令数据包 start(%d,%d) end(%d,%d)",
      "//Drawing rectangle frame CMD package  start(%d,%d) end(%d,%d)"}},
    {0x04, 0x04, When::Always, Args::StartEnd,
     {"//绘制实心矩形指令数据包 start(%d,%d) end(%d,%d)", "//Drawing rectangle CMD package  start(%d,%d) end(%d,%d)"}},
    {0x07, 0x07, When::Always, Args::XY,
     {"//显示一个ASCII字符指令数据包 x=%d,y=%d", "//Displays an ASCII character CMD package  x=%d,y=%d"}},
    {0x08, 0x08, When::Always, Args::XY,
     {"//显示一个汉字字符指令数据包 x=%d,y=%d", "//Displays a Chinese characters CMD package  x=%d,y=%d"}},
    {0x09, 0x09, When::Always, Args::XYIndex,
     {"//显示位图指令数据包 x=%d,y=%d,index=%d", "//Displays picture CMD package  x=%d,y=%d,index=%d"}},
    {0x0A, 0x0A, When::Always, Args::XY, {"//直接数据显示指令数据包 x=%d,y=%d", "//Direct data display CMD package x=%d,y=%d"}},
    {0x0B, 0x0C, When::Always, Args::XY, {"//显示字符串指令数据包 x=%d,y=%d", "//Displays string CMD package  x=%d,y=%d"}},
    {0x80, 0x80, When::Data0Is55, Args::None, {"//清屏指令,使用默认蓝色", "//Clear command, use default blue"}},
    {0x80, 0x80, When::Always, Args::None,
     {"//清屏指令,使用当前绘图色", "//Clear command, use the current drawing color"}},
    {0x81, 0x81, When::Data0Bit7, Args::InternalFont,
     {"//设置字符指令数据包 内部ASCII字库%d,字符色0x%.4X",
      "//Set font CMD package  Internal ASCII FontLib %d,Font color:0x%.4X"}},
    {0x81, 0x81, When::Always, Args::ResourceFont,
     {"//设置字符指令数据包 资源字库%d,字符色0x%.4X", "//Set font CMD package  FontLib Index:%d,Font color:0x%.4X"}},
    {0x84, 0x84, When::Always, Args::DrawMode,
     {"//设置绘图模式指令数据包 线宽%d,绘图色0x%.4X", "//Set drawing mode CMD package  Line width:%d,Drawing color:0x%.4X"}},
    {0x85, 0x85, When::Always, Args::None, {"//设置字符模式指令数据包", "//Set Font mode CMD package"}},
    {0x8A, 0x8A, When::Always, Args::None,
     {"//背光设置指令数据包(工具软件无法模拟背光)",
      "//Backlight setting CMD package(The tool software cannot simulate the backlight)"}},
    {0x90, 0x90, When::Always, Args::None,
     {"//屏打印字符串模式使能/禁止指令数据包", "//String screen printing function Enable/Disable CMD package"}},
    {0x91, 0x91, When::Always, Args::None,
     {"//屏打印字符串模式字符库设置指令数据包", "//String screen printing function Font setting CMD package"}},
    {0x92, 0x92, When::Always, Args::None,
     {"//屏打印字符串模式打印区域设置指令数据包", "//String screen printing function Area setting CMD package"}},
    {0x93, 0x93, When::Always, Args::None,
     {"//屏打印字符串模式区域背景颜色设置指令数据包",
      "//String screen printing function Area background color setting CMD package"}},
    {0x94, 0x94, When::Always, Args::None,
     {"//屏打印字符串模式字符颜色设置指令数据包", "//String screen printing function font color setting CMD package"}},
    {0x95, 0x95, When::Always, Args::None,
     {"//屏打印字符串模式清除打印区域显示指令数据包", "//String screen printing function Clear area CMD package"}},
    {0xC0, 0xC0, When::Always, Args::None, {"//复位GUI系统指令数据包", "//Reset GUI System CMD package"}},
    {0xC1, 0xC1, When::Always, Args::None, {"//使能数字键盘指令数据包", "//Enable NumberKey CMD package"}},
    {0xC2, 0xC2, When::Always, Args::None, {"//禁止数字键盘指令数据包", "//Disable NumberKey CMD package"}},
    {0xD0, 0xD0, When::Always, Args::None,
     {"//设置模块系统RTC时间指令数据包", "//Setting RTC time CMD package of module system"}},
    {0xD1, 0xD1, When::Always, Args::None,
     {"//读取模块系统RTC时间指令数据包", "//Read RTC time CMD package of module system"}},
    {0xD2, 0xD2, When::Always, Args::None,
     {"//设置模块系统RTC日期指令数据包", "//Setting RTC date CMD package of module system"}},
    {0xD3, 0xD3, When::Always, Args::None,
     {"//读取模块系统RTC日期指令数据包", "//Read RTC date CMD package of module system"}},
    {0xE0, 0xE0, When::Always, Args::Id,
     {"//读取控件数值指令数据包 TarBodyID:%d", "//Read Ctrl data CMD package  TarBodyID:%d"}},
    {0xE1, 0xE5, When::Always, Args::Id,
     {"//设置控件数值指令数据包 TarBodyID:%d", "//Setting Ctrl data CMD package  TarBodyID:%d"}},
    {0xE6, 0xE6, When::Always, Args::Id, {"//控件控制指令数据包 TarBodyID:%d", "//Ctrl config CMD package  TarBodyID:%d"}},
    {0xE8, 0xE8, When::Always, Args::None, {"//界面切换指令数据包", "//GUI switch CMD package"}},
    {0xE9, 0xE9, When::Always, Args::None,
     {"//读取当前显示界面索引指令数据包", "//Read the current display GUI index"}},
    {0xEA, 0xEA, When::Data1Is2, Args::Key,
     {"//按键消息指令数据包 键值:0x%.2X 按下事件", "//Key MSG CMD package  Key:0x%.2X Push event"}},
    {0xEA, 0xEA, When::Always, Args::Key,
     {"//按键消息指令数据包 键值:0x%.2X 释放事件", "//Key MSG CMD package  Key:0x%.2X Release event"}},
    {0xEC, 0xEC, When::IdIsNone, Args::None,
     {"//控件选择指令数据包 取消所有选择", "//Ctrl select CMD package   Cancel all selections"}},
    {0xEC, 0xEC, When::Always, Args::Id, {"//控件选择指令数据包 TarBodyID:%d", "//Ctrl select CMD package TarBodyID:%d"}},
    // The password never shows: eight asterisks stand for it, whatever it is.
    {kCmdUDiskLock, kCmdUDiskLock, When::Always, Args::None,
     {"//锁定模块U盘功能指令 Password:********", "//Lock Module UDisk CMD package  Password:********"}},
    {kCmdUDiskUnlock, kCmdUDiskUnlock, When::Always, Args::None,
     {"//解锁模块U盘功能指令 Password:********", "//UnLock Module UDisk CMD package  Password:********"}},
};

// The answer for received command bytes that match no row, also public through
// UnrecognizedComment.
constexpr EditionText kUnrecognized = {"//无法识别的数据包!!", "//Unrecognized package"};

// A read answer goes out under the same command byte as the read request, kCmdReadValue.
constexpr uint8_t kReadAnswerCommand = kCmdReadValue;

constexpr EditionText kPageSwitchReport = {"//模块GUI服务引擎消息数据包 切换界面",
                                           "//Module GUI service MSG   Switching GUI"};
constexpr EditionText kBodyReport = {"//模块GUI消息数据包 BodyID:%d", "//Module GUI service MSG   BodyID:%d"};
constexpr EditionText kInvalidBody = {"//无效控件ID号", "//Invalid Ctrl ID"};
constexpr EditionText kReadAnswer = {"//控件数据读取返回数据包 BodyID:%d", "//Ctrl data readback package  BodyID:%d"};

// Pairs a report type code with the name appended after a report's id.
struct TypeName {
    uint8_t type;
    EditionText name;
};

// The module's own input dialogs report under these type codes.
constexpr uint8_t kNumberInputReport = 0xE0;
constexpr uint8_t kStringInputReport = 0xE2;

// The pop-up inputs are no controls: their names stand here.
constexpr TypeName kInputNames[] = {
    {kNumberInputReport, {" 数值输入框通用控件", " Number input dialog"}},
    {kStringInputReport, {" 字符串输入框通用控件", " String input dialog"}},
};

// Tests a row's variant on the packet data: byte 0 equal to 0x55, byte 0 with bit 7 set, byte 1
// equal to 2, or the 16-bit value at offset 0 equal to kNoBody. Always matches anything, which
// makes it the fallback row.
bool Holds(When when, const ByteReader& data)
{
    switch (when) {
    case When::Always: return true;
    case When::Data0Is55: return data.U8At(0) == 0x55;
    case When::Data0Bit7: return (data.U8At(0) & 0x80) != 0;
    case When::Data1Is2: return data.U8At(1) == 2;
    case When::IdIsNone: return data.U16BeAt(0) == kNoBody;
    }
    // Reached only for a When value outside the enum.
    return false;
}

using Values = std::array<unsigned, 4>;

// Collects the values a row's text prints, by data offset: ids and coordinates are 16-bit values
// at even offsets, so StartEnd reads offsets 0, 2, 4 and 6. InternalFont takes the low four bits
// of byte 1, so byte 1 = 0x13 gives font 3; DrawMode reads byte 0, then the 16-bit value at offset
// 1. Unused entries stay 0.
Values ReadArgs(Args args, const ByteReader& data)
{
    auto u16 = [&data](size_t at) { return unsigned(data.U16BeAt(at)); };
    switch (args) {
    case Args::None: return {};
    case Args::Id: return {u16(0)};
    case Args::XY: return {u16(0), u16(2)};
    case Args::XYIndex: return {u16(0), u16(2), u16(4)};
    case Args::StartEnd: return {u16(0), u16(2), u16(4), u16(6)};
    case Args::InternalFont: return {data.U8At(1) & 0x0Fu, u16(2)};
    case Args::ResourceFont: return {u16(0), u16(2)};
    case Args::DrawMode: return {data.U8At(0), u16(1)};
    case Args::Key: return {data.U8At(0)};
    }
    return {};
}

// The texts are this file's own; every one takes at most four unsigned values.
std::string Format(const char* text, const Values& v = {})
{
    // The line holds at most 255 characters; snprintf cuts longer output and still ends it with a
    // null.
    char line[256];
    // All four values are passed every time; printf ignores arguments past those the text uses, so
    // Args::None rows print their text as is.
    std::snprintf(line, sizeof line, text, v[0], v[1], v[2], v[3]);
    return line;
}

// Linear scan of kReceived by command range and variant; null when no row fits.
const ReceivedRow* FindReceived(uint8_t cmd, const ByteReader& data)
{
    for (const ReceivedRow& row : kReceived)
        if (cmd >= row.first && cmd <= row.last && Holds(row.when, data))
            return &row;
    return nullptr;
}

// A control's name is its class's; the pop-up inputs have names of their own.
std::string TypeNameOf(Edition edition, uint8_t type)
{
    // Class names are tried first, then the pop-up input names, which start with a space so they
    // append straight after the id text; an unknown type adds nothing.
    if (const BodyClass* bodyClass = FindBodyClass(BodyClassTable(), type))
        return Pick(edition, bodyClass->logName);
    for (const TypeName& row : kInputNames)
        if (row.type == type)
            return Pick(edition, row.name);
    return {};
}

// The report's type byte is at offset 2 and the body id at offset 0. A page switch prints its own
// text without an id; otherwise id 5 with an unknown type gives only '//Module GUI service MSG
// BodyID:5' in the English edition.
std::string ReportComment(Edition edition, const ByteReader& data)
{
    uint8_t type = data.U8At(2);
    if (type == kReportPageSwitch)
        return Pick(edition, kPageSwitchReport);
    return Format(Pick(edition, kBodyReport), {data.U16BeAt(0)}) + TypeNameOf(edition, type);
}

// An id of kNoBody prints the invalid-control text without a number; any other id goes into the
// readback text.
std::string ReadAnswerComment(Edition edition, const ByteReader& data)
{
    uint16_t id = data.U16BeAt(0);
    if (id == kNoBody)
        return Pick(edition, kInvalidBody);
    return Format(Pick(edition, kReadAnswer), {id});
}

} // namespace

// Only reports and read answers among sent packets have a comment; any other command gives an
// empty string, meaning no comment at all.
std::string SentPacketComment(Edition edition, uint8_t cmd, std::span<const uint8_t> data)
{
    ByteReader reader(data);
    if (cmd == kReportCommand)
        return ReportComment(edition, reader);
    if (cmd == kReadAnswerCommand)
        return ReadAnswerComment(edition, reader);
    return {};
}

// Received packets always get a comment: the matching row's text with its values, or the
// unrecognized text when no row fits. Command 0xEA with byte 1 equal to 2 and byte 0 equal to
// 0x31, for example, gives the key text ending 'Key:0x31 Push event'.
std::string ReceivedPacketComment(Edition edition, uint8_t cmd, std::span<const uint8_t> data)
{
    ByteReader reader(data);
    const ReceivedRow* row = FindReceived(cmd, reader);
    if (!row)
        return UnrecognizedComment(edition);
    return Format(Pick(edition, row->text), ReadArgs(row->args, reader));
}

std::string UnrecognizedComment(Edition edition)
{
    return Pick(edition, kUnrecognized);
}

} // namespace tavi
