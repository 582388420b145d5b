/*
 * Tests for CtrlDataPresenter, the page that shows one chosen control's data and sends requests
 * about it. Each test wires the presenter to a FakeBodyQuery that supplies controls and pages and
 * to RecordingRequests, which keeps each outgoing request as a string in call order. The tests
 * drive the presenter through its list refresh, choice, port and touch mode, and button handlers.
 * They then read back the shown texts, button enables, entered fields and recorded requests.
 * Table-driven cases cover control type, sub-mode and edition.
 */
#include <gtest/gtest.h>

#include "app/ctrl_data_presenter.h"
#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "tests/app/ctrl_data_fakes.h"

namespace tavi::test {
namespace {

// The enables as letters: Select, Deselect, Write (Set), Read, radiOs, integer,
// float, text, Data 1-4, Gui switch.
std::string Letters(const CtrlDataEnables& on)
{
    std::string s;
    auto put = [&s](bool b, char c) {
        if (b)
            s += c;
    };
    // The put calls run left to right, which fixes the order of letters in every expected string:
    // Select, Deselect, Set, Read and integer plus the page switch give "SDWRiG", never another
    // order.
    put(on.select, 'S'), put(on.deselect, 'D'), put(on.set, 'W'), put(on.read, 'R');
    put(on.radios, 'o'), put(on.integer, 'i'), put(on.real, 'f'), put(on.text, 't');
    // Data slot k prints as '1' + k, so slots 0 to 3 show as the digits 1 to 4; slot 2 alone gives
    // "3".
    for (size_t k = 0; k < 4; ++k)
        put(on.data[k], char('1' + k));
    put(on.guiSwitch, 'G');
    return s;
}

// A control of the program's class for its type, as the view describes it.
BodySnapshot Body(uint16_t id, uint8_t type, BodyPanelFacts facts = {}, uint16_t page = 0)
{
    // The class is looked up from the type in the program's class table, so each test's type byte
    // alone decides which behaviour the presenter sees; page defaults to 0, the only page Rig
    // declares.
    return {id, type, page, std::move(facts), FindBodyClass(BodyClassTable(), type)};
}

// One page holding the given controls; the page is shown.
struct Rig {
    // Holds the bodies and pages the presenter reads; tests may change it after construction and
    // then call RefreshLists or UpdateGuiState so the change is seen.
    FakeBodyQuery query;
    // Every request the presenter sends lands here; tests compare its sent list.
    RecordingRequests requests;
    // Built from the edition and the recorder, so requests has to be declared before it and so is
    // constructed first.
    CtrlDataPresenter page;

    // Mode 2 and touch 0 are the defaults under which most buttons are on, e.g. a dial (0x15)
    // shows "SDWRiG"; tests pass other values to check how enables shrink.
    explicit Rig(std::vector<BodySnapshot> bodies, Edition edition = Edition::English, uint8_t mode = 2,
                 uint8_t touch = 0)
        : page(edition, requests)
    {
        // A single page named Main, numbered 0, covering every body, so any control's default page
        // 0 exists.
        query.pages = {{"Main", 0, bodies.size()}};
        query.bodies = std::move(bodies);
        // Touch mode and the query are given before the lists are filled, and the port mode is
        // pushed last, once the lists exist.
        page.SetTouchMode(touch);
        page.SetQuery(&query);
        page.RefreshLists();
        page.SetPortMode(mode);
    }
    CtrlDataEntries Entries() const
    {
        CtrlDataShown s = page.Shown();
        // Copies what is shown back into entries as if the user had left every field untouched;
        // the final -1 is the chosen page, meaning no page is chosen.
        return {s.stateChoice, s.integer, s.real, s.text, s.data, -1};
    }
    // Set with the integer field as typed.
    std::optional<std::string> Write(const std::string& integer)
    {
        // Only the integer field is replaced, so the other fields go out as shown; the result is
        // the presenter's message, or nullopt when it had none.
        CtrlDataEntries e = Entries();
        e.integer = integer;
        return page.OnSetValue(e);
    }
};

// ---- Kind texts and radio labels

struct KindCase {
    // Type byte of the control under test.
    uint8_t type;
    // Sub-mode, which picks among texts of the same type, e.g. 0x12 has four.
    uint8_t subMode;
    const char* zh;
    const char* en;
    // Both radio labels joined by '|', so one string checks the pair.
    const char* radiosZh;
    const char* radiosEn;
};

const KindCase kKinds[] = {
    {0x10, 0, "进度条控件,可设置整型数", "Progress Ctrl,Integer number can be set", "状态为0|状态为1", "Status 0|Status 1"},
    {0x11, 3, "波形控件,可设置3条波形线数据", "WaveForm Ctrl,3 wave line data can be set", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x12, 0, "动画控件,自动动画显示,可设置启停", "GIF Ctrl,Automatic animation,Start stop can be set",
     "动画显示|停止显示", "Animation display|Stop display"},
    {0x12, 1, "动画控件,动静态显示,可设置动/静态", "GIF Ctrl,Static and dynamic,Static/dynamic can be set",
     "静态显示|动态显示", "Static display|Dynamic display"},
    {0x12, 2, "动画控件,完全指令控制,可设置整型数值(状态)", "GIF Ctrl,User Contral Mode,Can set integer value (status)",
     "状态为0|状态为1", "Status 0|Status 1"},
    {0x12, 3, "动画控件,扩展模式,可设置整型数值(状态)", "GIF Ctrl,External Mode,Can set integer value (status)",
     "状态为0|状态为1", "Status 0|Status 1"},
    {0x13, 0, "时间显示控件 显示系统RTC", "TimeDis Ctrl,Display System RTC Time", "状态为0|状态为1", "Status 0|Status 1"},
    {0x13, 1, "时间显示控件 显示用户设置时间", "TimeDis Ctrl,Display user specified Time", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x14, 0, "日期显示控件 显示系统RTC", "Date display Ctrl, Display System RTC Date", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x14, 2, "日期显示控件 显示用户设置日期", "Date display Ctrl, Display user specified date", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x15, 0, "表盘控件,可设置短整型数", "Dashboard Ctrl,Short integer number can be set", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x16, 0, "滑动块控件,可设置短整型数", "SliderCtrl,Short integer number can be set", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x17, 1, "二维码显示控件，数据共享，不可设置", "QRDisCtrl,Data sharing options.Not settable", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x17, 0, "二维码显示控件,可设置字符串", "QRDisCtrl,Settable string", "状态为0|状态为1", "Status 0|Status 1"},
    {0x20, 0, "区域按钮控件,无可设置数据", "TouchArea Ctrl,No settable data", "状态为0|状态为1", "Status 0|Status 1"},
    {0x21, 0, "位图按钮控件,乒乓开关属性,可设置状态", "BMPButton Ctrl,Toggle switch,Settable state", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x21, 4, "位图按钮控件,乒乓开关(单选)属性,可设置状态", "BMPButton Ctrl,Toggle switch(Radio),Settable state",
     "状态为0|状态为1", "Status 0|Status 1"},
    {0x21, 1, "位图按钮控件,无可设置数据", "BMPButton Ctrl,No settable data", "状态为0|状态为1", "Status 0|Status 1"},
    {0x22, 4, "数值控件,可设置整型数", "Number Edit Ctrl,Integer number can be set", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x22, 2, "数值控件,可设置浮点数", "Number Edit Ctrl,Floating point number can be set", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x22, 0x80, "数值控件,可设置浮点数", "Number Edit Ctrl,Floating point number can be set", "状态为0|状态为1",
     "Status 0|Status 1"},
    {0x23, 0, "字符串控件,可设置字符串", "String Edit Ctrl,Settable string", "状态为0|状态为1", "Status 0|Status 1"},
    {0x25, 0, "下拉选择控件,可设置整型数", "ComBox Ctrl,Integer number can be set", "状态为0|状态为1",
     "Status 0|Status 1"},
};

TEST(CtrlDataPresenter, KindTextsAndRadioLabelsInBothEditions)
{
    for (const KindCase& c : kKinds) {
        for (Edition edition : {Edition::Chinese, Edition::English}) {
            bool zh = edition == Edition::Chinese;
            // A fresh rig per case and edition keeps one case's choice from leaking into the next;
            // id 7 is arbitrary and index 0 is the only control.
            Rig rig({Body(7, c.type, {.subMode = c.subMode})}, edition);
            rig.page.ChooseControl(0);
            CtrlDataShown shown = rig.page.Shown();
            SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " sub-mode " << int(c.subMode) << " zh " << zh);
            EXPECT_EQ(shown.kindText, zh ? c.zh : c.en);
            // Joined the same way as the table's radio strings, e.g. "Status 0" and "Status 1"
            // give "Status 0|Status 1".
            EXPECT_EQ(shown.radio0 + "|" + shown.radio1, zh ? c.radiosZh : c.radiosEn);
        }
    }
}

TEST(CtrlDataPresenter, NoSelectionTextsDifferInEnglishOnly)
{
    for (Edition edition : {Edition::Chinese, Edition::English}) {
        Rig rig({Body(1, 0x10)}, edition);
        // Read before any choice, right after the lists are filled.
        std::string afterFill = rig.page.Shown().kindText;
        rig.page.ChooseControl(0);
        rig.page.ChooseControl(-1);
        std::string afterNone = rig.page.Shown().kindText;
        // In English the text after clearing a choice has four exclamation marks against two after
        // filling; in Chinese both texts are the same.
        if (edition == Edition::English) {
            EXPECT_EQ(afterFill, "No valid ID Ctrl selected!!");
            EXPECT_EQ(afterNone, "No valid ID Ctrl selected!!!!");
        } else {
            EXPECT_EQ(afterFill, "无有效ID号控件被选择!!");
            EXPECT_EQ(afterNone, "无有效ID号控件被选择!!");
        }
        EXPECT_EQ(rig.page.ChosenIndex(), -1);
        // Clearing the choice also resets the selected id in the outgoing fields to kNoBody.
        EXPECT_EQ(rig.page.Fields().selectedId, kNoBody);
    }
}

// ---- Enables

struct EnableCase {
    uint8_t type;
    uint8_t subMode;
    uint8_t mode;
    uint8_t touch;
    const char* on;
};

// Each string is in Letters order; for instance 0x10 sub-mode 0 gives "DWRiG" in mode 2, "WRiG" in
// mode 1 with touch on, and "" in mode 0.
const EnableCase kEnables[] = {
    {0x10, 0, 2, 0, "DWRiG"},     {0x10, 0, 1, 1, "WRiG"},      {0x10, 0, 0, 0, ""},
    {0x11, 2, 2, 0, "DW12G"},     {0x11, 4, 1, 0, "DW1234G"},   {0x11, 0, 1, 0, "DWG"},
    {0x12, 0, 2, 0, "DWRoG"},     {0x12, 1, 2, 0, "DWRoG"},     {0x12, 3, 2, 0, "DWRiG"},
    {0x13, 0, 2, 0, "DG"},        {0x13, 1, 2, 0, "DWR123G"},   {0x14, 2, 2, 1, "WR123G"},
    {0x15, 0, 2, 0, "SDWRiG"},    {0x16, 0, 2, 1, "WRiG"},      {0x25, 0, 2, 0, "SDWRiG"},
    {0x17, 1, 2, 0, "DG"},        {0x17, 0, 2, 0, "DWRtG"},     {0x20, 0, 2, 0, "SDG"},
    {0x20, 0, 2, 1, "G"},         {0x21, 0, 2, 0, "SDWRoG"},    {0x21, 4, 1, 0, "SDWRoG"},
    {0x21, 2, 2, 0, "SDG"},       {0x22, 1, 2, 0, "SDWRiG"},    {0x22, 5, 2, 0, "SDWRfG"},
    {0x22, 0x81, 2, 0, "SDWRfG"}, {0x23, 0, 2, 0, "DWRtG"},     {0x23, 0, 0, 1, ""},
};

TEST(CtrlDataPresenter, EnablesFollowTypeSubModeModeAndTouch)
{
    for (const EnableCase& c : kEnables) {
        // Mode and touch are set while the rig is built, before the control is chosen.
        Rig rig({Body(7, c.type, {.subMode = c.subMode})}, Edition::English, c.mode, c.touch);
        rig.page.ChooseControl(0);
        EXPECT_EQ(Letters(rig.page.Shown().enables), c.on)
            << "type " << int(c.type) << " sub-mode " << int(c.subMode) << " mode " << int(c.mode) << " touch "
            << int(c.touch);
    }
}

// Soft simulation leaves only the two lists, whatever was chosen and in
// whatever order the pushes come.
TEST(CtrlDataPresenter, SoftSimulationDisablesEverythingButTheLists)
{
    // A dial, whose buttons include Select, and a touch area, which has neither Set nor Read.
    Rig rig({Body(1, 0x15), Body(2, 0x20)});
    rig.page.ChooseControl(0);
    EXPECT_EQ(Letters(rig.page.Shown().enables), "SDWRiG");
    // Port mode 0 clears every letter, and choosing the other control while in mode 0 does not
    // bring any back.
    rig.page.SetPortMode(0);
    EXPECT_EQ(Letters(rig.page.Shown().enables), "");
    rig.page.ChooseControl(1);
    EXPECT_EQ(Letters(rig.page.Shown().enables), "");
    // Leaving mode 0 restores the touch area's own set, "SDG", not the dial's.
    rig.page.SetPortMode(1);
    EXPECT_EQ(Letters(rig.page.Shown().enables), "SDG");
}

TEST(CtrlDataPresenter, TouchOnDisablesSelectAndDeselectForEveryTypeAlsoAfterAModeChange)
{
    for (uint8_t type : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x20, 0x21, 0x22, 0x23, 0x25}) {
        // Touch is on from the start in mode 1, and the mode change to 2 comes after the choice,
        // so the check covers enables recomputed on a mode push.
        Rig rig({Body(7, type)}, Edition::English, 1, 1);
        rig.page.ChooseControl(0);
        rig.page.SetPortMode(2);
        CtrlDataEnables on = rig.page.Shown().enables;
        EXPECT_FALSE(on.select) << int(type);
        EXPECT_FALSE(on.deselect) << int(type);
    }
}

// The buttons of a control follow the state, not what was chosen before:
// with nothing chosen, only the page switch is left on-line.
TEST(CtrlDataPresenter, EnablesWithNothingChosenComeFromTheState)
{
    Rig rig({Body(1, 0x15)});
    rig.page.ChooseControl(0);
    // Refreshing the lists drops the choice, so the letters fall back to the page switch alone.
    rig.page.RefreshLists();
    EXPECT_EQ(Letters(rig.page.Shown().enables), "G");
    rig.page.SetPortMode(0);
    EXPECT_EQ(Letters(rig.page.Shown().enables), "");
    rig.page.SetPortMode(2);
    // Clearing the choice in mode 2 gives the same "G" as the refresh above.
    rig.page.ChooseControl(-1);
    EXPECT_EQ(Letters(rig.page.Shown().enables), "G");
}

// ---- Lists, choosing and page state

TEST(CtrlDataPresenter, ListsHoldEveryControlAndPageInOrder)
{
    FakeBodyQuery query;
    query.bodies = {Body(12, 0x10), Body(3, 0x20, {}, 1), Body(12, 0x15, {}, 1)};
    // Page names are shown as given, including a Chinese one and an empty one.
    query.pages = {{"启动", 0, 1}, {"Setup", 1, 2}, {"", 0, 0}};
    RecordingRequests requests;
    CtrlDataPresenter page(Edition::English, requests);
    page.SetQuery(&query);
    page.RefreshLists();
    EXPECT_EQ(page.ControlEntries(), (std::vector<std::string>{"12", "3", "12"}));
    // Entries are numbered by position in the page list, written as NO:n followed by the quoted
    // name.
    EXPECT_EQ(page.PageEntries(), (std::vector<std::string>{"NO:0 \"启动\"", "NO:1 \"Setup\"", "NO:2 \"\""}));
    // Without a query both lists come back empty.
    page.SetQuery(nullptr);
    EXPECT_TRUE(page.ControlEntries().empty());
    EXPECT_TRUE(page.PageEntries().empty());
}

TEST(CtrlDataPresenter, TypingChoosesTheFirstEqualEntryAndKeepsTheChoiceOnNoMatch)
{
    // Two controls share id 12 so the first-match rule can be seen.
    Rig rig({Body(5, 0x10), Body(1, 0x15), Body(12, 0x16), Body(12, 0x10)});
    // Typing compares whole entries: "1" picks index 1 and does not match "12".
    EXPECT_TRUE(rig.page.TypeControl("1"));
    EXPECT_EQ(rig.page.ChosenIndex(), 1);
    EXPECT_TRUE(rig.page.TypeControl("12"));
    // "12" picks index 2, the first of the two equal entries, not index 3.
    EXPECT_EQ(rig.page.ChosenIndex(), 2);
    EXPECT_EQ(rig.page.Shown().kindText, "SliderCtrl,Short integer number can be set");
    // No match and an empty entry both return false and leave index 2 chosen.
    EXPECT_FALSE(rig.page.TypeControl("123"));
    EXPECT_FALSE(rig.page.TypeControl(""));
    EXPECT_EQ(rig.page.ChosenIndex(), 2);
}

TEST(CtrlDataPresenter, PageStateFollowsThePageSwitches)
{
    for (Edition edition : {Edition::Chinese, Edition::English}) {
        bool zh = edition == Edition::Chinese;
        Rig rig({Body(1, 0x15), Body(2, 0x15, {}, 1)}, edition);
        // Two pages of one control each; the chosen control, index 1, is on page 1.
        rig.query.pages = {{"A", 0, 1}, {"B", 1, 1}};
        rig.page.ChooseControl(1);
        EXPECT_EQ(rig.page.Shown().pageStateText, zh ? "隐藏" : "Hide");
        // current names the shown page; the presenter reads it only in UpdateGuiState, so each
        // change is followed by that call.
        rig.query.current = 1;
        rig.page.UpdateGuiState();
        EXPECT_EQ(rig.page.Shown().pageStateText, zh ? "当前界面" : "Current GUI");
        EXPECT_TRUE(rig.page.OnCurrentPage());
        rig.query.current = 0xFFFF; // no page shown
        rig.page.UpdateGuiState();
        EXPECT_EQ(rig.page.Shown().pageStateText, zh ? "隐藏" : "Hide");
    }
}

// Id 9 on pages 0 and 1: the second entry is the later page's control, and
// Select goes out only while that page is shown.
TEST(CtrlDataPresenter, SameIdOnTwoPagesIsTwoEntriesAndSelectNeedsItsPage)
{
    // Same id on two pages with different integers, so the shown value tells which entry was
    // chosen.
    Rig rig({Body(9, 0x15, {.integer = 11}), Body(9, 0x16, {.integer = 22}, 1)});
    rig.query.pages = {{"A", 0, 1}, {"B", 1, 1}};
    rig.page.RefreshLists();
    EXPECT_EQ(rig.page.ControlEntries(), (std::vector<std::string>{"9", "9"}));
    rig.page.ChooseControl(1);
    EXPECT_EQ(rig.page.Shown().integer, "22");
    // Page 1 is not shown yet, so Select sends nothing.
    rig.page.OnSelect();
    EXPECT_TRUE(rig.requests.sent.empty());
    rig.query.current = 1;
    rig.page.UpdateGuiState();
    rig.page.OnSelect();
    rig.page.OnReadValue();
    rig.page.OnDeselect();
    // The three requests come in call order; the one from Deselect ends in 0 instead of the id.
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"11 9", "14 9", "12 0"}));
}

TEST(CtrlDataPresenter, RequestsThatNeedAChoiceAreNotSentWithoutOne)
{
    Rig rig({Body(9, 0x15)});
    // Nothing is chosen here, so Select and Read are dropped without a message.
    rig.page.OnSelect();
    rig.page.OnReadValue();
    EXPECT_EQ(rig.page.OnSetValue(rig.Entries()), std::nullopt);
    EXPECT_EQ(rig.page.OnGuiSwitch(rig.Entries()), std::nullopt); // no page chosen
    // Deselect needs no choice and is recorded.
    rig.page.OnDeselect();
    CtrlDataEntries e = rig.Entries();
    // With a page chosen the page switch goes out even though no control is.
    e.chosenPage = 0;
    rig.page.OnGuiSwitch(e);
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"12 0", "13 0"}));
}

// ---- Values shown and written

TEST(CtrlDataPresenter, FloatBoxShowsItsDecimalsWhenChosenAndTheWholeValueAfterARefresh)
{
    // Two decimals are kept when the control is chosen.
    Rig rig({Body(4, 0x22, {.subMode = 2, .real = 3.14159f, .decimals = 2})});
    rig.page.ChooseControl(0);
    EXPECT_EQ(rig.page.Shown().real, "3.14");
    // A refresh for id 4 shows the stored float in full, not cut to its decimals.
    rig.page.RefreshValue(4);
    EXPECT_EQ(rig.page.Shown().real, "3.14159");
}

struct WriteCase {
    const char* name;
    BodySnapshot body;
    const char* typed;
    // Last recorded request, or empty when the write sent nothing.
    const char* sent;   // "" nothing
    const char* shown;  // the integer field afterwards
};

TEST(CtrlDataPresenter, WritesCutToTheControlsRange)
{
    // Worked cases: a dial takes -5 as unsigned, 4294967296 - 5 = 4294967291, and keeps showing
    // -5; a drop-down with 4 items cuts 9 to the last index 3, sends 255 for any negative value or
    // when it has no items, and lets 255 itself through; a bar cuts both 70000 and -5 to its
    // maximum of 1000; a number box in sub-mode 1 sends -70000 as 4294967296 - 70000 = 4294897296.
    const WriteCase cases[] = {
        {"bar above max", Body(1, 0x10, {.maximum = 1000}), "70000", "10 1000", "1000"},
        {"bar negative", Body(1, 0x10, {.maximum = 1000}), "-5", "10 1000", "1000"},
        {"bar in range", Body(1, 0x10, {.maximum = 1000}), "999", "10 999", "999"},
        {"slider above max", Body(1, 0x16, {.maximum = 300}), "301", "10 300", "300"},
        {"dial negative", Body(1, 0x15, {.maximum = 360}), "-5", "10 4294967291", "-5"},
        {"dial above max", Body(1, 0x15, {.maximum = 360}), "361", "10 360", "360"},
        {"drop-down past the items", Body(1, 0x25, {.maximum = 4}), "9", "10 3", "3"},
        {"drop-down none", Body(1, 0x25, {.maximum = 4}), "255", "10 255", "255"},
        {"drop-down last", Body(1, 0x25, {.maximum = 4}), "3", "10 3", "3"},
        {"drop-down negative", Body(1, 0x25, {.maximum = 4}), "-1", "10 255", "255"},
        {"drop-down far negative", Body(1, 0x25, {.maximum = 4}), "-300", "10 255", "255"},
        {"drop-down without items", Body(1, 0x25, {.maximum = 0}), "0", "10 255", "255"},
        {"drop-down without items, past", Body(1, 0x25, {.maximum = 0}), "7", "10 255", "255"},
        {"integer number box", Body(1, 0x22, {.subMode = 1}), "-70000", "10 4294897296", "-70000"},
        {"float number box", Body(1, 0x22, {.subMode = 2}), "5", "10 0", "5"},
        {"animation mode 2", Body(1, 0x12, {.subMode = 2}), "7", "10 7", "7"},
        {"animation mode 5", Body(1, 0x12, {.subMode = 5}), "7", "", "7"},
        {"waveform", Body(1, 0x11, {.subMode = 2}), "7", "10 0", "7"},
        {"time display", Body(1, 0x13, {.subMode = 1}), "7", "10 0", "7"},
        {"string box", Body(1, 0x23), "7", "10 0", "7"},
        {"touch area", Body(1, 0x20), "7", "", "7"},
        {"push button", Body(1, 0x21, {.subMode = 2}), "7", "", "7"},
    };
    for (const WriteCase& c : cases) {
        Rig rig({c.body});
        rig.page.ChooseControl(0);
        // Writes give no message even when nothing is sent, so success cannot be read from the
        // return value alone.
        EXPECT_EQ(rig.Write(c.typed), std::nullopt) << c.name;
        // Only the last request is compared; each rig starts empty, so one write gives at most
        // one.
        std::string sent = rig.requests.sent.empty() ? "" : rig.requests.sent.back();
        EXPECT_EQ(sent, c.sent) << c.name;
        // The shown integer follows the value sent when it was cut, and keeps the typed text
        // otherwise.
        EXPECT_EQ(rig.page.Shown().integer, c.shown) << c.name;
    }
}

// Mode 0 runs while its current state is 0: "Animation display" is chosen
// when chosen and after a refresh; Set with "Stop display" sends 0.
TEST(CtrlDataPresenter, AutoAnimationShowsItsRunningChoiceAndWritesStartStop)
{
    // State 0 in sub-mode 0 is shown as choice 0, both on choosing and after a refresh.
    Rig rig({Body(3, 0x12, {.subMode = 0, .state = 0})});
    rig.page.ChooseControl(0);
    EXPECT_EQ(rig.page.Shown().stateChoice, 0);
    rig.page.RefreshValue(3);
    EXPECT_EQ(rig.page.Shown().stateChoice, 0);
    CtrlDataEntries e = rig.Entries();
    // Choice 1 goes out as 0 and choice 0 as 1, as the expected sends below show.
    e.stateChoice = 1;
    rig.page.OnSetValue(e);
    e.stateChoice = 0;
    rig.page.OnSetValue(e);
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"10 0", "10 1"}));

    // State 1 shows as choice 1.
    Rig stopped({Body(3, 0x12, {.subMode = 0, .state = 1})});
    stopped.page.ChooseControl(0);
    EXPECT_EQ(stopped.page.Shown().stateChoice, 1);
}

TEST(CtrlDataPresenter, ValuesShownByType)
{
    struct Case {
        BodySnapshot body;
        const char* field; // which shown field to read
        std::string want;
    };
    // Cases where the shown field differs from the plain stored value: sub-mode 3 animation shows
    // its state, sub-mode 2 its integer; time and date show data only in user sub-modes, else
    // zeros; a shared QR code shows no text; a non-toggle bitmap button shows choice -1; -2.5 with
    // 0 decimals shows "-2"; a touch area shows "0" whatever its integer.
    const Case cases[] = {
        {Body(1, 0x12, {.subMode = 1, .state = 1}), "choice", "1"},
        {Body(1, 0x12, {.subMode = 1, .state = 0}), "choice", "0"},
        {Body(1, 0x12, {.subMode = 3, .state = 255, .integer = 4}), "int", "255"},
        {Body(1, 0x12, {.subMode = 3, .state = 4, .integer = 4}), "int", "4"},
        {Body(1, 0x12, {.subMode = 2, .state = 9, .integer = 6}), "int", "6"},
        {Body(1, 0x13, {.subMode = 1, .data = {21, 5, 9}}), "data", "21 5 9 0"},
        {Body(1, 0x13, {.subMode = 0, .data = {21, 5, 9}}), "data", "0 0 0 0"},
        {Body(1, 0x14, {.subMode = 1, .data = {2026, 12, 13}}), "data", "2026 12 13 0"},
        {Body(1, 0x17, {.subMode = 1, .text = {'A', 'B'}}), "text", ""},
        {Body(1, 0x17, {.subMode = 0, .text = {'A', 'B'}}), "text", "AB"},
        {Body(1, 0x23, {.text = {0xD6, 0xD0, 'x'}}), "text", "中x"},
        {Body(1, 0x21, {.subMode = 4, .state = 1}), "choice", "1"},
        {Body(1, 0x21, {.subMode = 1, .state = 1}), "choice", "-1"},
        {Body(1, 0x22, {.subMode = 0, .integer = -12}), "int", "-12"},
        {Body(1, 0x22, {.subMode = 5, .real = -2.5f, .decimals = 0}), "float", "-2"},
        {Body(1, 0x20, {.integer = 5}), "int", "0"},
    };
    for (const Case& c : cases) {
        Rig rig({c.body});
        rig.page.ChooseControl(0);
        CtrlDataShown s = rig.page.Shown();
        std::string got;
        std::string field = c.field;
        if (field == "choice")
            got = std::to_string(s.stateChoice);
        else if (field == "int")
            got = s.integer;
        else if (field == "float")
            got = s.real;
        else if (field == "text")
            got = s.text;
        else
            got = s.data[0] + " " + s.data[1] + " " + s.data[2] + " " + s.data[3];
        EXPECT_EQ(got, c.want) << "type " << int(c.body.type) << " sub-mode " << int(c.body.facts.subMode);
    }
}

// ---- Entries that hold no value, the fields the view takes

TEST(CtrlDataPresenter, AnEntryThatHoldsNoValueShowsAMessageAndSendsNothing)
{
    Rig rig({Body(1, 0x10, {.integer = 40, .maximum = 100})});
    rig.page.ChooseControl(0);
    // Empty, trailing junk, letters, a value too large and a decimal are all rejected the same way
    // for an integer field.
    for (const char* typed : {"", "12x", "abc", "99999999999", "1.5"}) {
        std::optional<std::string> message = rig.Write(typed);
        EXPECT_EQ(message, "Please enter an integer.") << typed;
    }
    CtrlDataEntries e = rig.Entries();
    e.real = "pi";
    EXPECT_EQ(rig.page.OnSetValue(e), "Please enter a number.");
    e = rig.Entries();
    // Only the last data field is bad, and that alone rejects the whole Set.
    e.data[3] = "--";
    EXPECT_EQ(rig.page.OnSetValue(e), "Please enter an integer.");
    e = rig.Entries();
    e.chosenPage = 0;
    e.integer = "x";
    EXPECT_EQ(rig.page.OnGuiSwitch(e), "Please enter an integer.");
    EXPECT_TRUE(rig.requests.sent.empty());
    // Rejected entries change neither what is shown nor what is sent.
    EXPECT_EQ(rig.page.Shown().integer, "40") << "the stored values stay";
    // Surrounding spaces are accepted.
    EXPECT_EQ(rig.Write(" 42 "), std::nullopt);
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"10 42"}));
}

TEST(CtrlDataPresenter, FieldsGiveTheSelectionFloatTextAndData)
{
    Rig rig({Body(300, 0x23)}, Edition::Chinese);
    rig.page.ChooseControl(0);
    CtrlDataEntries e = rig.Entries();
    e.real = "2.5";
    // 120 bytes plus a two-byte character is 122, past the 121 kept, so the whole character is
    // dropped rather than half of it.
    e.text = std::string(120, 'a') + "中"; // 122 GBK bytes: the double-byte character does not fit
    // Data fields are 16-bit: 70000 becomes 70000 - 65536 = 4464 and -1 becomes 0xFFFF.
    e.data = {"1", "70000", "-1", "4"};
    ASSERT_EQ(rig.page.OnSetValue(e), std::nullopt);
    CtrlDataFields f = rig.page.Fields();
    // The request carries the fields as they stood at the write.
    EXPECT_EQ(rig.requests.writtenFields.selectedId, 300) << "the write carries the fields";
    EXPECT_EQ(rig.requests.writtenFields.text, f.text);
    EXPECT_EQ(f.selectedId, 300);
    EXPECT_FLOAT_EQ(f.floatValue, 2.5f);
    EXPECT_EQ(f.text, std::vector<uint8_t>(120, 'a'));
    EXPECT_EQ(f.data, (std::array<uint16_t, 4>{1, 4464, 0xFFFF, 4}));

    // 119 + 2 = 121 bytes, which fits exactly, so the character is kept.
    e.text = std::string(119, 'a') + "中";
    rig.page.OnSetValue(e);
    EXPECT_EQ(rig.page.Fields().text.size(), 121u);
    e.text = "\xF0\x9F\x98\x80"; // an emoji GBK has no code for
    // The message comes in the edition's language, here Chinese.
    EXPECT_EQ(rig.page.OnSetValue(e), "字符串中有GBK不能表示的字符。");
}

// ---- Refresh

TEST(CtrlDataPresenter, RefreshReadsOnlyTheChosenControlWhileItIsStillThere)
{
    Rig rig({Body(1, 0x10, {.integer = 10}), Body(2, 0x10, {.integer = 20})});
    rig.page.ChooseControl(1);
    // Only the query is changed; the shown value waits for a refresh.
    rig.query.bodies[1].facts.integer = 25;
    // A refresh for id 1 while id 2 is chosen is ignored.
    rig.page.RefreshValue(1);
    EXPECT_EQ(rig.page.Shown().integer, "20") << "another control's refresh";
    rig.page.RefreshValue(2);
    EXPECT_EQ(rig.page.Shown().integer, "25");

    // Same id at the chosen index but another type: the refresh is ignored and 25 stays.
    rig.query.bodies[1] = Body(2, 0x15, {.integer = 99}); // same id, another type at that index
    rig.page.RefreshValue(2);
    EXPECT_EQ(rig.page.Shown().integer, "25");
    // The chosen index now lies past the end, and the refresh again changes nothing.
    rig.query.bodies.pop_back(); // the list got shorter
    rig.page.RefreshValue(2);
    EXPECT_EQ(rig.page.Shown().integer, "25");
}

// The view lets go of the page before it rebuilds its controls: the choice
// and the lists go with it.
TEST(CtrlDataPresenter, LosingTheViewClearsTheChoice)
{
    Rig rig({Body(1, 0x10, {.integer = 10})});
    rig.page.ChooseControl(0);
    // Dropping the query clears the choice and the lists.
    rig.page.SetQuery(nullptr);
    EXPECT_EQ(rig.page.ChosenIndex(), -1);
    EXPECT_TRUE(rig.page.ControlEntries().empty());
    // With no choice these calls send nothing, and the integer field shows "0".
    rig.page.RefreshValue(1);
    rig.page.UpdateGuiState();
    rig.page.OnReadValue();
    EXPECT_TRUE(rig.requests.sent.empty());
    EXPECT_EQ(rig.page.Shown().integer, "0");
}

// An id above 0x7FFF is an id like any other.
TEST(CtrlDataPresenter, IdsAboveTheSignedRangeAreKeptWhole)
{
    // 0x8001 is 32769, which a signed 16-bit id could not hold.
    Rig rig({Body(0x8001, 0x10, {.integer = 3})});
    rig.page.ChooseControl(0);
    rig.query.bodies[0].facts.integer = 4;
    rig.page.RefreshValue(0x8001);
    rig.page.OnSelect();
    rig.page.OnReadValue();
    EXPECT_EQ(rig.page.Shown().integer, "4");
    EXPECT_EQ(rig.page.Fields().selectedId, 0x8001);
    // The id is sent as 32769, not as a negative number.
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"11 32769", "14 32769"}));
}

} // namespace
} // namespace tavi::test
