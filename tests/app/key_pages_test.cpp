// The control-key and number-key pages, driven offscreen: the value each
// button sends, Enter with press and release apart, and the enable rule.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "app/key_down_button.h"
#include "app/key_pages.h"
#include "tests/app/app_test_support.h"
#include "tests/app/panel_test_support.h"

namespace tavi::test {
namespace {

// A button id, its Chinese and English captions, and the line RecordingPanelCommands logs for one
// click; the hex is printed without leading zeros (0xD, 0xC).
struct KeyRow {
    int id;
    const char* zh;
    const char* en;
    const char* sent;
};

// Ids 1028 to 1031 appear here and in the number table with other keys, so ids are looked up only
// within their own page.
const KeyRow kCtrlRows[] = {
    {1021, "TAB(切换)", "TAB", "key 0xD"},        {1022, "UP(向上)", "UP", "key 0x75"},
    {1023, "Enter(确定)", "Enter", "key 0x5A"},   {1024, "LEFT(向左)", "LEFT", "key 0x6B"},
    {1025, "DOWN(向下)", "DOWN", "key 0x72"},     {1026, "RIGHT(向右)", "RIGHT", "key 0x74"},
    {1028, "<-BSP(回删)", "<-BSP", "key 0x66"},   {1029, "Del(删除)", "Del", "key 0x71"},
    {1030, "Clr(清除)", "Clr", "key 0xC"},        {1031, "Esc(取消)", "Esc", "key 0x1B"},
};

// Digits send their ASCII codes ('1' = 0x31 up to '9' = 0x39, '0' = 0x30); the English point and
// negative captions hold two spaces before the parenthesis.
const KeyRow kNumRows[] = {
    {1028, "1", "1", "key 0x31"}, {1029, "2", "2", "key 0x32"},  {1030, "3", "3", "key 0x33"},
    {1031, "4", "4", "key 0x34"}, {1032, "5", "5", "key 0x35"},  {1033, "6", "6", "key 0x36"},
    {1034, "7", "7", "key 0x37"}, {1035, "8", "8", "key 0x38"},  {1036, "9", "9", "key 0x39"},
    {1037, "0", "0", "key 0x30"}, {1038, ".(小数点)", ".  (point)", "key 0x2E"},
    {1039, "-(负号)", "-  (negative)", "key 0x2D"},
};

template <typename Page>
struct KeyFixture {
    // Port mode 1 is an on-line mode, which enables the keys while touch is off (see
    // EnabledOnlyOnlineWithoutTouch), so a fresh fixture has working buttons.
    explicit KeyFixture(Edition edition = Edition::English) : page(LocaleOf(edition), commands)
    {
        page.show();
        page.SetPortMode(1);
    }
    // Declared before page, so the commands exist before the page is constructed with them and
    // outlive it when the fixture is destroyed.
    RecordingPanelCommands commands;
    Page page;
};

template <typename Page, size_t N>
void CheckKeyTable(const KeyRow (&rows)[N])
{
    // Both editions are checked: captions change with the edition, the values sent do not.
    for (Edition edition : {Edition::Chinese, Edition::English}) {
        KeyFixture<Page> f(edition);
        for (const KeyRow& row : rows) {
            QPushButton* button = f.page.Button(row.id);
            ASSERT_NE(button, nullptr) << row.id;
            EXPECT_EQ(button->text(), QString::fromUtf8(edition == Edition::Chinese ? row.zh : row.en)) << row.id;
            // Cleared before each click, so each button must send exactly its one command.
            f.commands.sent.clear();
            button->click();
            EXPECT_EQ(f.commands.sent, (std::vector<std::string>{row.sent})) << row.id;
        }
    }
}

TEST(KeyPages, ControlKeysCaptionsAndValues)
{
    CheckKeyTable<CCtrlKeyPage>(kCtrlRows);
}

TEST(KeyPages, NumberKeysCaptionsAndValues)
{
    CheckKeyTable<CNumKeyPage>(kNumRows);
}

TEST(KeyPages, SeparateEnterCheckBoxCaption)
{
    KeyFixture<CCtrlKeyPage> zh(Edition::Chinese);
    // The caption follows the edition, and the box starts unchecked in the English page.
    EXPECT_EQ(zh.page.SeparateEnter().text(), "Enter键按下/释放消息分开");
    KeyFixture<CCtrlKeyPage> en;
    EXPECT_EQ(en.page.SeparateEnter().text(), "Enter press / release separately");
    EXPECT_FALSE(en.page.SeparateEnter().isChecked());
}

struct EnterFixture : KeyFixture<CCtrlKeyPage> {
    // EnterButton is a CKeyDownButton, which acts on press and on release separately, unlike the
    // other push buttons.
    CKeyDownButton& Enter() { return page.EnterButton(); }
    // The centre of the button's own rectangle, in its local coordinates.
    QPoint Inside() { return Enter().rect().center(); }
};

TEST(EnterKey, WithoutSeparateOneClickOnMouseUp)
{
    EnterFixture f;
    // Without separate messages nothing goes out on press; a single 0x5A follows on release, as
    // for any other button.
    QTest::mousePress(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    EXPECT_TRUE(f.commands.sent.empty());
    QTest::mouseRelease(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x5A"}));
}

TEST(EnterKey, SeparatePressOnMouseDownReleaseOnMouseUp)
{
    EnterFixture f;
    f.page.SeparateEnter().click();
    QTest::mousePress(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    // With separate messages the press sends 0x25A (0x5A plus 0x200) on mouse down and the release
    // 0x15A (0x5A plus 0x100) on mouse up.
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x25A"}));
    QTest::mouseRelease(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x25A", "key 0x15A"}));
}

TEST(EnterKey, SeparateReleasedOutsideSendsOnlyThePress)
{
    EnterFixture f;
    f.page.SeparateEnter().click();
    QTest::mousePress(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    // Released outside the button, no release value is sent; only the earlier press stands.
    QTest::mouseRelease(&f.Enter(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x25A"}));
    // The next click starts afresh: its own press, then its release.
    QTest::mousePress(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    QTest::mouseRelease(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x25A", "key 0x25A", "key 0x15A"}));
}

TEST(EnterKey, SpaceBarSendsAMatchedPair)
{
    EnterFixture f;
    // In plain mode a space bar tap sends one 0x5A; in separate mode the same tap sends the full
    // press and release pair.
    QTest::keyClick(&f.Enter(), Qt::Key_Space);
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x5A"}));
    f.commands.sent.clear();
    f.page.SeparateEnter().click();
    QTest::keyClick(&f.Enter(), Qt::Key_Space);
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x25A", "key 0x15A"}));
}

TEST(EnterKey, SeparateOffAgainBackToClicks)
{
    EnterFixture f;
    f.page.SeparateEnter().click();
    // A second click unchecks the box, so Enter goes back to one value on mouse up.
    f.page.SeparateEnter().click();
    QTest::mouseClick(&f.Enter(), Qt::LeftButton, {}, f.Inside());
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"key 0x5A"}));
}

// Enabled exactly in an on-line mode with a file without touch; the view
// pushes touch first, then the mode.
TEST(KeyPages, EnabledOnlyOnlineWithoutTouch)
{
    // The rows expect the keys enabled only with touch 0 and mode 1 or 2; touch 1 disables them in
    // every mode, and mode 0 disables them too.
    struct Case {
        uint8_t touch, mode;
        bool enabled;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, false}, {1, 1, false}, {1, 2, false}, {0, 1, true}, {0, 2, true}};
    for (const Case& c : cases) {
        // Fresh pages for each case, so no state carries over from the case before; each page
        // starts in mode 1 from the fixture.
        KeyFixture<CCtrlKeyPage> ctrl;
        KeyFixture<CNumKeyPage> num;
        // The control page's SetTouchMode takes a second argument, passed as 0 here; the number
        // page's takes only one.
        ctrl.page.SetTouchMode(c.touch, 0);
        ctrl.page.SetPortMode(c.mode);
        num.page.SetTouchMode(c.touch);
        num.page.SetPortMode(c.mode);
        for (const KeyRow& row : kCtrlRows)
            EXPECT_EQ(ctrl.page.Button(row.id)->isEnabled(), c.enabled) << row.id << " " << int(c.mode);
        // The separate-Enter box follows the same rule as the buttons.
        EXPECT_EQ(ctrl.page.SeparateEnter().isEnabled(), c.enabled);
        for (const KeyRow& row : kNumRows)
            EXPECT_EQ(num.page.Button(row.id)->isEnabled(), c.enabled) << row.id << " " << int(c.mode);
    }
}

TEST(KeyPages, DisabledKeysSendNothing)
{
    KeyFixture<CCtrlKeyPage> f;
    // Separate mode is switched on before mode 0 disables the page, so the disabled key-down
    // button must hold back its press value as well as the click.
    f.page.SeparateEnter().click();
    f.page.SetPortMode(0);
    QTest::mouseClick(&f.page.EnterButton(), Qt::LeftButton, {}, f.page.EnterButton().rect().center());
    QTest::mouseClick(f.page.Button(1021), Qt::LeftButton);
    EXPECT_TRUE(f.commands.sent.empty());
}

} // namespace
} // namespace tavi::test
