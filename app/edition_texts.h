#pragma once
// The program's own texts in one table with a Chinese and an English column.
//
// Two choices pick the column. The menus, dialogs and the string table follow
// the resource language: the Chinese edition carries both sets and the
// system's user-interface language picks one, the English edition has the
// English set only. The texts that the code itself formats (messages, button
// captions set at run time) follow the edition, whichever set is shown.

#include <QString>
#include <QStringList>

#include "platform/edition.h"

namespace tavi {

enum class UiLanguage { Chinese, English };

struct AppLocale {
    Edition edition = Edition::English;
    UiLanguage resources = UiLanguage::English;
};

// The resource set an edition shows for the system's UI languages (most preferred first).
UiLanguage PickResourceLanguage(Edition edition, const QStringList& systemUiLanguages);
AppLocale MakeAppLocale(Edition edition, const QStringList& systemUiLanguages);

enum class TextId {
    // menu captions ("&" marks the mnemonic, "\t" starts the accelerator column)
    MenuFile, MenuOpen, MenuRecent, MenuExit,
    MenuConfig, MenuSoftSimulate, MenuOnlineDebug, MenuPortSelect, MenuModuleUsb, MenuModuleUart,
    MenuSerialConfig, MenuOpenClosePort, MenuToolbar, MenuStatusBar, MenuQorMode,
    MenuHelp, MenuAbout,
    // status-bar prompts: the prompt, then "\n" and the tool tip
    PromptSoftSimulate, PromptSerialConfig, PromptOpenClosePort, PromptOnlineDebug,
    PromptCommDataView, PromptQorMode, PromptOpen, PromptRecent, PromptAbout, PromptExit,
    PromptToolbar, PromptStatusBar,
    IdleText, Untitled, AllFilesFilter,
    // the document string: title, (empty), document name, filter name, extension, type id, type name
    DocumentString, QorDocumentString,
    LogBarTitle,
    // dialogs
    AboutTitle, AboutVersion, AboutCopyright,
    ButtonOk, ButtonCancel,
    SerialTitle, SerialPortLabel, SerialBaudLabel, SerialNotesHeading, SerialNote1, SerialNote2,
    SerialNote3, SerialNote4, SerialWarning,
    MemCacheTitle, MemCacheNotUse, MemCacheUse,
    UpdatePromptTitle, UpdatePromptLine1, UpdatePromptLine2,
    MsgDlgTitle,
    // texts the code formats (pick them by edition)
    SerialNeedPort, SerialNeedBaud, MsgOkCaption, AnswerYes, AnswerNo, OpenFailed,
    Count
};

QString Text(UiLanguage language, TextId id);
// A text the code formats: the edition's column.
QString CodeText(Edition edition, TextId id);
// A resource text: the column of the shown resource set.
QString ResText(const AppLocale& locale, TextId id);

// The document string of the shown set; the Chinese edition's English set names
// the program after the second module family.
QString DocumentString(const AppLocale& locale);
// One of the document string's seven fields.
QString DocumentField(const AppLocale& locale, int field);
inline constexpr int kDocTitle = 0;
inline constexpr int kDocName = 2;
inline constexpr int kDocFilterName = 3;
inline constexpr int kDocFilterExt = 4;

// The status-bar prompt (before "\n") and tool tip (after it) of a prompt text.
QString PromptPart(const QString& promptAndTip);
QString TipPart(const QString& promptAndTip);

} // namespace tavi
