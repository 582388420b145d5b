#pragma once
// The control panel's texts, Chinese and English: the tab captions, the
// programming page with its U-disk dialog, and the two key pages. Captions of
// the pages' fixed controls follow the shown resource set; what the code sets
// or formats at run time (tabs, connect caption, help, progress, summary,
// messages) follows the edition.

#include <QString>

#include "app/edition_texts.h"

namespace tavi {

enum class PanelText {
    // tabs
    TabProg, TabCtrlKey, TabNumKey, TabCtrlData,
    // programming page
    ProgMsgLabel, ResetGui, NumKeyOn, NumKeyOff, SyncRtc, OpenClosePort, UDiskLock,
    ConnectUsb, ConnectUart, HelpUsb, HelpUart,
    SendConnect, HandshakeAttempt, HandshakeTimeout, EraseMemory, FileTooLarge, NoFileOpen,
    WriteProgress, WriteDone, WriteFailed, ConnectPortLost, ConnectPortClosed, ConnectPortNotOpen, ConnectModeChanged,
    NoFileOpened, SummarySize, SummaryFileSize, SummaryItems, SummaryPages, SummaryStartPage,
    SummaryBaud, SummaryRam, TouchEnable, TouchDisable, Mode0, Mode1, Mode2, Mode3,
    AnswerHead, AnswerTypeC, AnswerTypeH, AnswerTypeMini, AnswerTail, AnswerRam,
    // U-disk dialog
    UDiskTitle, UDiskLabel, UDiskLockButton, UDiskUnlockButton, UDiskExit, UDiskNeed8Bytes,
    // control-key page
    KeyTab, KeyUp, KeyEnter, KeyLeft, KeyDown, KeyRight, KeyBackspace, KeyDel, KeyClr, KeyEsc,
    SeparateEnter,
    // number-key page
    KeyPoint, KeyMinus,
    Count
};

// A text the code sets or formats: the edition's column.
QString PanelCodeText(Edition edition, PanelText id);
// A caption of a page's fixed control: the shown resource set's column.
QString PanelResText(const AppLocale& locale, PanelText id);

} // namespace tavi
