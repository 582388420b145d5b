#pragma once
// The control-data page's texts in both editions: the captions of its
// fields and buttons, the page state, the kind of the chosen control, the
// radio labels and the messages of fields that do not hold a value.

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

// Kinds.
inline constexpr EditionText kProgressBar = {"进度条控件,可设置整型数", "Progress Ctrl,Integer number can be set"};
inline constexpr EditionText kWaveform = {"波形控件,可设置%d条波形线数据", "WaveForm Ctrl,%d wave line data can be set"};
inline constexpr EditionText kAnimationAuto = {"动画控件,自动动画显示,可设置启停",
                                               "GIF Ctrl,Automatic animation,Start stop can be set"};
inline constexpr EditionText kAnimationStatic = {"动画控件,动静态显示,可设置动/静态",
                                                 "GIF Ctrl,Static and dynamic,Static/dynamic can be set"};
inline constexpr EditionText kAnimationUser = {"动画控件,完全指令控制,可设置整型数值(状态)",
                                               "GIF Ctrl,User Contral Mode,Can set integer value (status)"};
inline constexpr EditionText kAnimationExternal = {"动画控件,扩展模式,可设置整型数值(状态)",
                                                   "GIF Ctrl,External Mode,Can set integer value (status)"};
inline constexpr EditionText kTimeSystem = {"时间显示控件 显示系统RTC", "TimeDis Ctrl,Display System RTC Time"};
inline constexpr EditionText kTimeUser = {"时间显示控件 显示用户设置时间", "TimeDis Ctrl,Display user specified Time"};
inline constexpr EditionText kDateSystem = {"日期显示控件 显示系统RTC", "Date display Ctrl, Display System RTC Date"};
inline constexpr EditionText kDateUser = {"日期显示控件 显示用户设置日期",
                                          "Date display Ctrl, Display user specified date"};
inline constexpr EditionText kDial = {"表盘控件,可设置短整型数", "Dashboard Ctrl,Short integer number can be set"};
inline constexpr EditionText kSlider = {"滑动块控件,可设置短整型数", "SliderCtrl,Short integer number can be set"};
inline constexpr EditionText kQrShared = {"二维码显示控件，数据共享，不可设置", "QRDisCtrl,Data sharing options.Not settable"};
inline constexpr EditionText kQrOwn = {"二维码显示控件,可设置字符串", "QRDisCtrl,Settable string"};
inline constexpr EditionText kTouchArea = {"区域按钮控件,无可设置数据", "TouchArea Ctrl,No settable data"};
inline constexpr EditionText kButtonToggle = {"位图按钮控件,乒乓开关属性,可设置状态",
                                              "BMPButton Ctrl,Toggle switch,Settable state"};
inline constexpr EditionText kButtonRadio = {"位图按钮控件,乒乓开关(单选)属性,可设置状态",
                                             "BMPButton Ctrl,Toggle switch(Radio),Settable state"};
inline constexpr EditionText kButtonPush = {"位图按钮控件,无可设置数据", "BMPButton Ctrl,No settable data"};
inline constexpr EditionText kNumberInteger = {"数值控件,可设置整型数", "Number Edit Ctrl,Integer number can be set"};
inline constexpr EditionText kNumberFloat = {"数值控件,可设置浮点数",
                                             "Number Edit Ctrl,Floating point number can be set"};
inline constexpr EditionText kStringBox = {"字符串控件,可设置字符串", "String Edit Ctrl,Settable string"};
inline constexpr EditionText kDropDown = {"下拉选择控件,可设置整型数", "ComBox Ctrl,Integer number can be set"};

// Radio labels of the animation's first two modes.
inline constexpr EditionText kAnimationShow = {"动画显示", "Animation display"};
inline constexpr EditionText kAnimationStop = {"停止显示", "Stop display"};
inline constexpr EditionText kStaticShow = {"静态显示", "Static display"};
inline constexpr EditionText kDynamicShow = {"动态显示", "Dynamic display"};

// A field that does not hold a value: nothing is sent.
inline constexpr EditionText kNeedInteger = {"请输入一个整数。", "Please enter an integer."};
inline constexpr EditionText kNeedNumber = {"请输入一个数。", "Please enter a number."};
inline constexpr EditionText kNeedGbkText = {"字符串中有GBK不能表示的字符。",
                                             "The string holds characters that GBK cannot encode."};

} // namespace tavi::ctrl_data_text
