/*
 * Keeps every user-visible string in one table with a Chinese and an English column, looked up by
 * using the TextId as the row index. A compile-time check ties the row order to the enum, so a
 * lookup is plain array indexing with no search. There are two ways to pick the column: CodeText
 * goes by the edition alone, and ResText by the resource language that MakeAppLocale picks once
 * from the edition and the system's UI languages. Several entries pack newline-separated fields,
 * which DocumentField, PromptPart and TipPart split apart.
 */
#include "app/edition_texts.h"

#include <array>

namespace tavi {
namespace {

// One row per text: the id it serves and its UTF-8 Chinese and English strings, both read with
// QString::fromUtf8.
struct TextRow {
    TextId id;
    const char* zh;
    const char* en;
};

// Row i holds TextId i (checked below).
constexpr TextRow kTexts[] = {
    {TextId::MenuFile, "文件(&F)", "File(&F)"},
    {TextId::MenuOpen, "打开(&O)...\tCtrl+O", "Open(&O)...\tCtrl+O"},
    {TextId::MenuRecent, "最近文件", "Recent documents"},
    {TextId::MenuExit, "退出(&X)", "Exit(&X)"},
    {TextId::MenuConfig, "选项(&V)", "Config(&V)"},
    {TextId::MenuSoftSimulate, "软件模拟模式(Soft Simulate Mode)", "Soft Simulate Mode"},
    {TextId::MenuOnlineDebug, "在线联调模式(On Line Debug Mode)", "On Line Debug Mode"},
    {TextId::MenuPortSelect, "在线联调模式端口选择", "On Line Debug Mode ComPort Sel"},
    {TextId::MenuModuleUsb, "模块USB同步联调模式", "Module USB debugging mode"},
    {TextId::MenuModuleUart, "模块UART接口联调模式", "Module UART debugging mode"},
    {TextId::MenuSerialConfig, "串口配置", "Serial port config"},
    {TextId::MenuOpenClosePort, "打开/关闭串口", "Open/Close Serial Port"},
    {TextId::MenuToolbar, "工具栏(&T)", "Toolbar(&T)"},
    {TextId::MenuStatusBar, "状态栏(&S)", "Status Bar(&S)"},
    {TextId::MenuQorMode, "QOR模式选择(QOR Mode Select)", "QOR Mode Select"},
    {TextId::MenuHelp, "帮助(&H)", "about(&H)"},
    {TextId::MenuAbout, "关于 Tavi_Simulate(&A)...", "about Tavi_Simulate(&A)..."},

    {TextId::PromptSoftSimulate, "软件模拟模式\n软件模拟模式", "Soft Simulate Mode\nSoft Simulate Mode"},
    {TextId::PromptSerialConfig, "配置连接用户单片机的串口\n配置连接用户单片机的串口",
     "Serial port config\nSerial port config"},
    {TextId::PromptOpenClosePort, "打开/关闭串口\n打开/关闭串口", "Port Open/Close\nPort Open/Close"},
    {TextId::PromptOnlineDebug, "在线联调模式\n在线联调模式", "On Line Debug Mode\nOn Line Debug Mode"},
    {TextId::PromptCommDataView, "通讯数据观察\n通讯数据观察",
     "Communication data observation\nCommunication data observation"},
    {TextId::PromptQorMode, "QOR模块模式选择\nQOR模块模式选择", "QOR Mode Select\nQOR Mode Select"},
    {TextId::PromptOpen, "打开一个现有文档\n打开", "Open an existing Res File\nOpen"},
    {TextId::PromptRecent, "打开该文档", "Open this file"},
    {TextId::PromptAbout, "显示程序信息，版本号和版权\n关于", "about\nabout"},
    {TextId::PromptExit, "退出应用程序；提示保存文档\n退出", "Exit\nExit"},
    {TextId::PromptToolbar, "显示或隐藏工具栏\n显隐工具栏", "Show or hide the toolbar\nShow or hide the toolbar"},
    {TextId::PromptStatusBar, "显示或隐藏状态栏\n显隐状态栏",
     "Show or hide the Status Bar\nShow or hide the Status Bar"},
    {TextId::IdleText, "就绪", "Ready"},
    {TextId::Untitled, "无标题", "Untitled"},
    {TextId::AllFilesFilter, "所有文件 (*)", "All Files (*)"},

    {TextId::DocumentString,
     "Tavi_Simulate\n\nTavi_S\nTavi_S 文件 (*.tvr)\n.tvr\nTavi_Simulate.Document\nTavi_S Document",
     "Tavi_Simulate\n\nTavi_S\nTavi_S Resource file(*.tvr)\n.tvr\nTavi_Simulate.Document\nTavi_S Document"},
    {TextId::QorDocumentString, "",
     "QOR_Simulate\n\nQOR_S\nQOR_S Resource file(*.tvr)\n.tvr\nQOR_Simulate.Document\nQOR_S Document"},
    {TextId::LogBarTitle, "CoolBar Demo", "CoolBar Demo"},

    {TextId::AboutTitle, "关于 Tavi_Simulate", "About Tavi_Simulate"},
    {TextId::AboutVersion, "Tavi_Simulate 1.0 版", "Tavi_Simulate Version 1.0"},
    {TextId::AboutCopyright, "版权所有 (C) 2026 Tavi Simulate 开发者", "Copyright (C) 2026 Tavi Simulate developers"},
    {TextId::ButtonOk, "确定", "OK"},
    {TextId::ButtonCancel, "取消", "Cancel"},
    {TextId::SerialTitle, "串口配置", "Serial port config"},
    {TextId::SerialPortLabel, "选择端口:", "Sel Sieral Port:"},
    {TextId::SerialBaudLabel, "波特率选择:", "Baud rate:"},
    {TextId::SerialNotesHeading, "说明事项：", "Note:"},
    {TextId::SerialNote1, "1、软件模拟模式下，本程序用PC的一个串口充当Tavi模块，接收用户单片机发来的数据和命令；",
     "1. In soft simulation the program uses a PC serial port to act as a Tavi module that "
     "receives data and commands from your MCU;"},
    {TextId::SerialNote2,
     "2、在线联调模式下，本程序通过PC串口，或支持USB联调的模块的虚拟串口，向Tavi显示模块发送命令包；",
     "2. In on-line debug mode it sends command packets to a Tavi display module over a PC "
     "serial port, or over the virtual serial port of the modules that support USB debugging;"},
    {TextId::SerialNote3, "3、PC串口通常为RS-232电平，而Tavi模块的标准接口为TTL电平的UART；",
     "3. A PC serial port is usually RS-232 level, while the standard interface of the Tavi "
     "modules is a TTL-level UART;"},
    {TextId::SerialNote4, "4、PC的接收方式与模块不同，大量收发数据时表现可能有所不同。",
     "4. The PC receives data differently from the module, so sending or receiving large "
     "amounts of data may behave differently."},
    {TextId::SerialWarning, "  修改端口配置后，需重新将端口打开才会生效！！",
     "  After modifying the port configuration, you need to re open the port to take effect!!"},
    {TextId::MemCacheTitle, "资源文件缓冲内存选择", "Resource file buffer memory selection"},
    {TextId::MemCacheNotUse, "不使用内存缓存", "Do not use memory cache"},
    {TextId::MemCacheUse, "使用内存缓存", "Use memory cache"},
    {TextId::UpdatePromptTitle, "资源文件更新提示!", "Resource file update prompt!"},
    {TextId::UpdatePromptLine1, "    检测到资源文件已更新，更新当前显示按确定（将重新载入资源文件）。",
     "  Detected that the resource file has been updated, update the current display press OK "
     "(the resource file will be reloaded)."},
    {TextId::UpdatePromptLine2, "    取消则忽略本次提示。", "  If you cancel, this prompt will be ignored."},
    {TextId::MsgDlgTitle, "对话", "Dialog"},

    {TextId::SerialNeedPort, "请先择正确的端口号", "Please choose the correct port number first."},
    {TextId::SerialNeedBaud, "请先择合适的波特率", "Please choose the appropriate baud rate first."},
    {TextId::MsgOkCaption, "确定", "OK"},
    {TextId::AnswerYes, "是", "Yes"},
    {TextId::AnswerNo, "否", "No"},
    {TextId::OpenFailed, "未能打开文档。", "Failed to open document."},
};

// True only if each row's id equals its index and the row count equals TextId::Count; a missing,
// duplicated or reordered row makes it false.
constexpr bool RowsInOrder()
{
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        if (static_cast<size_t>(kTexts[i].id) != i) {
            return false;
        }
    }
    return std::size(kTexts) == static_cast<size_t>(TextId::Count);
}
// Evaluated at compile time, so a table out of step with TextId stops the build instead of
// returning the wrong text.
static_assert(RowsInOrder(), "the text table must list every TextId in order");

// Only the Chinese edition maps to Chinese; every other edition reads the English column.
UiLanguage LanguageOf(Edition edition)
{
    return edition == Edition::Chinese ? UiLanguage::Chinese : UiLanguage::English;
}

} // namespace

UiLanguage PickResourceLanguage(Edition edition, const QStringList& systemUiLanguages)
{
    // The English edition is always English, and with no system languages known the Chinese
    // edition also falls back to English.
    if (edition == Edition::English || systemUiLanguages.isEmpty()) {
        return UiLanguage::English;
    }
    // Only the first, most preferred language counts: {"zh-CN", "en-US"} gives Chinese and
    // {"en-US", "zh-CN"} gives English. "ZH-tw" matches too, because the test ignores case.
    return systemUiLanguages.front().startsWith(QLatin1String("zh"), Qt::CaseInsensitive)
               ? UiLanguage::Chinese
               : UiLanguage::English;
}

AppLocale MakeAppLocale(Edition edition, const QStringList& systemUiLanguages)
{
    return {edition, PickResourceLanguage(edition, systemUiLanguages)};
}

QString Text(UiLanguage language, TextId id)
{
    // Direct index: id must name a real row, from 0 up to TextId::Count - 1; TextId::Count itself
    // would read past the table.
    const TextRow& row = kTexts[static_cast<size_t>(id)];
    return QString::fromUtf8(language == UiLanguage::Chinese ? row.zh : row.en);
}

QString CodeText(Edition edition, TextId id)
{
    // Texts built into the program follow the edition, whatever the system's language.
    return Text(LanguageOf(edition), id);
}

QString ResText(const AppLocale& locale, TextId id)
{
    // Follows the start-up choice in locale.resources, so the Chinese edition on an English system
    // reads English here but Chinese through CodeText.
    return Text(locale.resources, id);
}

QString DocumentString(const AppLocale& locale)
{
    // The Chinese edition on an English system takes the English text of the QOR document row
    // rather than the English column of DocumentString.
    if (locale.edition == Edition::Chinese && locale.resources == UiLanguage::English) {
        return Text(UiLanguage::English, TextId::QorDocumentString);
    }
    return ResText(locale, TextId::DocumentString);
}

QString DocumentField(const AppLocale& locale, int field)
{
    // Fields are newline-separated: in the English document string, field 4 is ".tvr", and a field
    // past the end or a negative one yields an empty QString from value().
    return DocumentString(locale).split(QLatin1Char('\n')).value(field);
}

QString PromptPart(const QString& promptAndTip)
{
    // Text before the first newline: "Open an existing Res File\nOpen" gives "Open an existing Res
    // File", and a string with no newline comes back whole.
    return promptAndTip.section(QLatin1Char('\n'), 0, 0);
}

QString TipPart(const QString& promptAndTip)
{
    // Text between the first and second newlines: the same example gives "Open", and with no
    // newline, as for PromptRecent, the tip is empty.
    return promptAndTip.section(QLatin1Char('\n'), 1, 1);
}

} // namespace tavi
