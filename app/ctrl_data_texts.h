#pragma once
// The control-data page's texts in both editions: the captions of its
// fields and buttons (the state radios' labels where the control's class
// gives none), the page state and the messages of fields that do not hold a
// value. The kind texts are the controls' own (their class's panel rules).

#include "platform/edition.h"

namespace tavi::ctrl_data_text {

// Captions.
inline constexpr EditionText kTab = {"控件设置", "GUI/Ctrl"};
inline constexpr EditionText kSelectCtrl = {"选择控件ID号:", "Select Ctrl ID:"};
inline constexpr EditionText kStateGroup = {"状态设置", "State settings"};
inline constexpr EditionText kStatus0 = {"状态为0", "Status 0"};
inline constexpr EditionText kStatus1 = {"状态为1", "Status 1"};
inline constexpr EditionText kValueGroup = {"数值设置", "Value setting"};
inline constexpr EditionText kInteger = {"整数", "int"};
inline constexpr EditionText kFloat = {"浮点", "float"};
inline constexpr EditionText kStringGroup = {"字符串", "String setting"};
inline constexpr EditionText kData[4] = {
    {"数据1", "Data1"}, {"数据2", "Data2"}, {"数据3", "Data3"}, {"数据4", "Data4"}};
inline constexpr EditionText kSetValue = {"设置数据写入", "Control value set"};
inline constexpr EditionText kSelect = {"设置选择", "Select"};
inline constexpr EditionText kDeselect = {"取消选择", "Deselect"};
inline constexpr EditionText kReadValue = {"控件数据读回", "Control value read"};
inline constexpr EditionText kGuiGroup = {"界面切换", "GUI Switch"};
inline constexpr EditionText kSelGui = {"选择界面:", "Sel GUI:"};
inline constexpr EditionText kGuiSwitch = {"切换界面", "GUI Switch"};

// Page state.
inline constexpr EditionText kCurrentGui = {"当前界面", "Current GUI"};
inline constexpr EditionText kHidden = {"隐藏", "Hide"};

// No control chosen: after the lists are filled, and after a choice of none
// (the English edition has four exclamation marks there).
inline constexpr EditionText kNoneAfterFill = {"无有效ID号控件被选择!!", "No valid ID Ctrl selected!!"};
inline constexpr EditionText kNoneChosen = {"无有效ID号控件被选择!!", "No valid ID Ctrl selected!!!!"};

// A field that does not hold a value: nothing is sent.
inline constexpr EditionText kNeedInteger = {"请输入一个整数。", "Please enter an integer."};
inline constexpr EditionText kNeedNumber = {"请输入一个数。", "Please enter a number."};
inline constexpr EditionText kNeedGbkText = {"字符串中有GBK不能表示的字符。",
                                             "The string holds characters that GBK cannot encode."};

} // namespace tavi::ctrl_data_text
