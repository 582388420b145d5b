/*
 * Maps each PanelText to a Chinese and an English string, both kept in one constexpr table whose
 * rows are indexed by the enum's value. A compile-time check makes sure row i carries id i and
 * that the table has exactly Count rows, so a lookup is a plain array index with no search.
 * PanelCodeText picks the column by the edition and PanelResText by the locale's resource
 * language. Both go through PickPanelText, which builds a new QString from the chosen UTF-8
 * literal on each call and returns it unformatted.
 */
#include "app/panel_texts.h"

#include <cstddef>

namespace tavi {
namespace {

// One row: the id it is meant to hold and its two texts as UTF-8 literals. The texts are plain
// pointers so that the whole table can stay constexpr.
struct PanelTextRow {
    // Never used for the lookup itself, only checked by RowsInOrder against the row's position.
    PanelText id;
    // Some texts carry printf-style fields (%d, %u, %03d); the lookup returns them unfilled, so
    // whoever formats the text supplies the arguments.
    const char* zh;
    const char* en;
};

// Row i holds PanelText i (checked below). "%u" stands where a field is
// unsigned 32-bit, so that large values never print negative.
constexpr PanelTextRow kPanelTexts[] = {
    {PanelText::TabProg, "下载资源", "Prog"},
    {PanelText::TabCtrlKey, "控制按键", "Contral key"},
    {PanelText::TabNumKey, "数字按键", "Number key"},
    {PanelText::TabCtrlData, "控件设置", "GUI/Ctrl"},

    {PanelText::ProgMsgLabel, "下载信息:", "Pro Msg:"},
    {PanelText::ResetGui, "复位模块GUI引擎", "Reset GUI System"},
    {PanelText::NumKeyOn, "使能数字键盘模式", "Enable NumberKey"},
    {PanelText::NumKeyOff, "禁止数字键盘模式", "DisEnable NumberKey"},
    {PanelText::SyncRtc, "同步模块RTC时间日期", "sync RTC "},
    {PanelText::OpenClosePort, "打开/关闭 端口", "Open/Close Com"},
    {PanelText::UDiskLock, "锁定/解锁 模块U盘", "Lock/Unlock U Disk"},
    {PanelText::ConnectUsb, "(模块板载USB口)连接并下载资源文件", "(Module USB port) Connect and program"},
    {PanelText::ConnectUart, "(模块板载UART口)连接并下载资源文件", "(Module UART port) Connect and program"},
    {PanelText::HelpUsb,
     "该模式仅对TaviMini系列显示模块有效，模块板载USB口将可以在电脑上虚拟出一个串口，并将通过它资源文件下载到模块当中！！",
     "This mode is only valid for TaviMini series display modules，The USB port on the module board can create a "
     "virtual serial port on the computer and download the resource file to the module!!"},
    {PanelText::HelpUart,
     "该模式仅对TaviMini及TaviC系列显示模块有效，将会使用模块UART口将资源文件下载到模块。\r\n"
     "需要先将模块断电，连接好电脑和模块（模块的UART口，切记是TTL电平），按下“下载资源文件按钮”，随后在规定时间内将模块上电...",
     "This mode is only valid for TaviMini series display modules，The UART port of the module will be used to "
     "download the resource file to the module。\r\nFirst, power off the module, connect the computer and module "
     "(UART port of the module, remember TTL level), press the \"Connect and program\", and then power on the "
     "module within the specified time"},
    {PanelText::SendConnect, "发送连接指令...", "Send connection command..."},
    {PanelText::HandshakeAttempt, "发送握手数据包检测模块...(50)%d", "Sending handshake packet check module...(50)%d"},
    {PanelText::HandshakeTimeout, "超时,请重新开始...", "Timer out, please restart..."},
    {PanelText::EraseMemory, "擦除存储器...", "Erase Memmory..."},
    {PanelText::FileTooLarge, "资源文件大于模块容量!", "tvr file is larger than the module capacity!"},
    {PanelText::NoFileOpen, "无资源文件打开!", "No resource file opened!"},
    {PanelText::WriteProgress, "数据写入中...%u", "Data programming...%u"},
    {PanelText::WriteDone, "数据写入完成", "tvr file programm done"},
    {PanelText::WriteFailed, "数据写入失败...%u", "Data programming failed...%u"},
    {PanelText::ConnectPortLost, "端口已断开,请重新开始...", "Port lost, please restart..."},
    {PanelText::ConnectPortClosed, "端口已关闭,请重新开始...", "Port closed, please restart..."},
    {PanelText::ConnectPortNotOpen, "端口未打开,请先打开端口...", "Port not open, please open it first..."},
    {PanelText::ConnectModeChanged, "模式已改变,请重新开始...", "Mode changed, please restart..."},

    {PanelText::NoFileOpened, "无资源文件被打开...", "No resource file opened..."},
    {PanelText::SummarySize, "资源定义显示尺寸:%d(宽)*%d(高) (像素点)\r\n", "tvr display size:%d(wide)*%d(high) (Pixels)\r\n"},
    {PanelText::SummaryFileSize, "资源文件大小:%uM Bytes(%uBytes)\r\n", "tvr file size:%uM Bytes(%uBytes)\r\n"},
    {PanelText::SummaryItems, "资源项数量:%d\r\n", "Resource item number:%d\r\n"},
    {PanelText::SummaryPages, "GUI界面数量:%d\r\n", "GUI interface number:%d\r\n"},
    {PanelText::SummaryStartPage, "默认启动GUI界面索引:%d\r\n", "Start GUI interface index by default:%d\r\n"},
    {PanelText::SummaryBaud, "模块配置UART默认波特率:%ubps\r\n", "Module config UART baudrate:%ubps\r\n"},
    {PanelText::SummaryRam, "资源GUI控件及界面RAM需求:%uBytes\r\n", "tvr GUI and Ctrl RAM need:%uBytes\r\n"},
    {PanelText::TouchEnable, "触摸使能", "Touch Enable"},
    {PanelText::TouchDisable, "触摸禁止", "Touch Disable"},
    {PanelText::Mode0, "  大资源模式(Tavi)", "  Basic(Tavi)"},
    {PanelText::Mode1, "  小资源模式(TaviMini)", "  Simple(TaviMini)"},
    {PanelText::Mode2, "  大资源模式(TaviH)", "  Enhanced(TaviH)"},
    {PanelText::Mode3, "", "  C Series(TaviC)"},

    {PanelText::AnswerHead, "模块已连接，通迅正常...\r\n模块型号:", "Module connected,communication ok...\r\nModule Type:"},
    {PanelText::AnswerTypeC, "TaviC%03d ", "TaviC%03d "},
    {PanelText::AnswerTypeH, "TaviH%03dMini ", "TaviH%03dMini "},
    {PanelText::AnswerTypeMini, "TaviMini%03d ", "TaviMini%03d "},
    {PanelText::AnswerTail, "\r\n固件版本:Ver%u\r\n屏幕点数:%d*%d\r\n容量:%u bytes",
     "\r\nSoft version:Ver%u\r\nPad Piexls:%d*%d\r\nMemmory:%u bytes"},
    {PanelText::AnswerRam, "\r\nGUI控件及界面RAM大小:%uBytes\r\n", "\r\nRAM usage of graphic system:%uBytes\r\n"},

    {PanelText::UDiskTitle, "锁定/解锁 模块U盘操作", "Lock/Unlock Module U Disk"},
    {PanelText::UDiskLabel, "输入8字符的锁定/解锁密码:", "Enter 8 bytes of password characters"},
    {PanelText::UDiskLockButton, "锁定模块U盘", "Lock UDisk"},
    {PanelText::UDiskUnlockButton, "解锁模块U盘", "Unlock UDisk"},
    {PanelText::UDiskExit, "退出", "Exit"},
    {PanelText::UDiskNeed8Bytes, "请输入8个字节密码字符!", "Please enter 8 bytes of password!"},

    {PanelText::KeyTab, "TAB(切换)", "TAB"},
    {PanelText::KeyUp, "UP(向上)", "UP"},
    {PanelText::KeyEnter, "Enter(确定)", "Enter"},
    {PanelText::KeyLeft, "LEFT(向左)", "LEFT"},
    {PanelText::KeyDown, "DOWN(向下)", "DOWN"},
    {PanelText::KeyRight, "RIGHT(向右)", "RIGHT"},
    {PanelText::KeyBackspace, "<-BSP(回删)", "<-BSP"},
    {PanelText::KeyDel, "Del(删除)", "Del"},
    {PanelText::KeyClr, "Clr(清除)", "Clr"},
    {PanelText::KeyEsc, "Esc(取消)", "Esc"},
    {PanelText::SeparateEnter, "Enter键按下/释放消息分开", "Enter press / release separately"},

    {PanelText::KeyPoint, ".(小数点)", ".  (point)"},
    {PanelText::KeyMinus, "-(负号)", "-  (negative)"},
};

// Evaluated by the compiler, so a missing, extra or swapped row stops the build. For example, if
// two neighbouring rows were swapped, the first of them would hold id i+1 at position i and the
// loop would return false there.
constexpr bool RowsInOrder()
{
    for (size_t i = 0; i < std::size(kPanelTexts); ++i) {
        if (static_cast<size_t>(kPanelTexts[i].id) != i)
            return false;
    }
    // The loop alone cannot catch a table that is short only at its end: its last rows would still
    // match. The count check makes every id below Count have a row.
    return std::size(kPanelTexts) == static_cast<size_t>(PanelText::Count);
}
// This is what makes the direct index in PickPanelText sound for every id below Count. Count
// itself has no row and is not a valid argument.
static_assert(RowsInOrder(), "kPanelTexts must list every PanelText in order");

QString PickPanelText(bool chinese, PanelText id)
{
    // Indexes directly by the enum's value and does no bounds check, so id must be below Count.
    const PanelTextRow& row = kPanelTexts[static_cast<size_t>(id)];
    // true reads the zh column and false the en column; the UTF-8 literal is converted afresh on
    // each call.
    return QString::fromUtf8(chinese ? row.zh : row.en);
}

} // namespace

QString PanelCodeText(Edition edition, PanelText id)
{
    // Only Edition::Chinese gets the Chinese column; every other edition gets English.
    return PickPanelText(edition == Edition::Chinese, id);
}

// Unlike PanelCodeText, this follows the locale's resource language. The fixed captions and the
// run-time texts can therefore come out in different languages when the edition and the resource
// set differ.
QString PanelResText(const AppLocale& locale, PanelText id)
{
    // Any resource language other than UiLanguage::Chinese reads the English column.
    return PickPanelText(locale.resources == UiLanguage::Chinese, id);
}

} // namespace tavi
