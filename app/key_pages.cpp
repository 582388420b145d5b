/*
 * Builds the control-key and number-key pages from two tables of dialog id, caption and module key
 * code, and lays the buttons out in rows of three. Buttons are found again by an object name made
 * from their id, which is how a page enables them and how the control page picks out Enter. The
 * control page makes Enter a key-down button whose press and release are sent apart while its
 * check box is on. Every other button sends a single click message through PanelCommands::Key.
 */
#include "app/key_pages.h"

#include <span>

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QPushButton>

#include "app/key_down_button.h"
#include "app/panel_commands.h"
#include "app/panel_texts.h"
#include "controls/module_keys.h"

namespace tavi {
namespace {

// One key button: its dialog id, caption and the code it sends. A caption of
// PanelText::Count is the key's own character (the digits).
struct KeyButtonRow {
    int id;
    PanelText caption;
    uint8_t code;
};

constexpr KeyButtonRow kCtrlKeys[] = {
    {1021, PanelText::KeyTab, kModuleKeyTab},
    {1022, PanelText::KeyUp, kModuleKeyUp},
    {1023, PanelText::KeyEnter, kModuleKeyEnter},
    {1024, PanelText::KeyLeft, kModuleKeyLeft},
    {1025, PanelText::KeyDown, kModuleKeyDown},
    {1026, PanelText::KeyRight, kModuleKeyRight},
    {1028, PanelText::KeyBackspace, kModuleKeyBackspace},
    {1029, PanelText::KeyDel, kModuleKeyDel},
    {1030, PanelText::KeyClr, kModuleKeyClr},
    {1031, PanelText::KeyEsc, kModuleKeyEsc},
};

// Ids 1028 to 1031 also appear in the control table; Button looks only among the page's own
// children, so each page finds its own buttons.
constexpr KeyButtonRow kNumKeys[] = {
    {1028, PanelText::Count, '1'}, {1029, PanelText::Count, '2'}, {1030, PanelText::Count, '3'},
    {1031, PanelText::Count, '4'}, {1032, PanelText::Count, '5'}, {1033, PanelText::Count, '6'},
    {1034, PanelText::Count, '7'}, {1035, PanelText::Count, '8'}, {1036, PanelText::Count, '9'},
    {1037, PanelText::Count, '0'}, {1038, PanelText::KeyPoint, kModuleKeyPoint}, {1039, PanelText::KeyMinus, kModuleKeyMinus},
};

// Button i goes to row i / 3, column i % 3. The 10 control keys fill rows 0 to 3, with Esc alone
// at row 3, column 0, and the 12 number keys fill four full rows.
constexpr int kColumns = 3;

QString ButtonName(int id)
{
    return QStringLiteral("button%1").arg(id);
}

QString Caption(const AppLocale& locale, const KeyButtonRow& row)
{
    // A digit's caption is its code as a character: code '7' shows as 7.
    return row.caption == PanelText::Count ? QString(QChar(row.code)) : PanelResText(locale, row.caption);
}

// The buttons of a table in rows of three. The button keyDownId gets the
// button that reports its mouse-down, and its page sends its key; every
// other button sends a click.
QGridLayout* AddKeyButtons(QWidget& page, const AppLocale& locale, std::span<const KeyButtonRow> rows,
                           PanelCommands& commands, int keyDownId = 0)
{
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < rows.size(); ++i) {
        const KeyButtonRow& row = rows[i];
        // Only the row whose id equals keyDownId becomes a CKeyDownButton. The table ids start at
        // 1021, so the default 0 matches none and the number page gets plain buttons only.
        const bool keyDown = row.id == keyDownId;
        QPushButton* button = keyDown ? new CKeyDownButton(Caption(locale, row), &page)
                                      : new QPushButton(Caption(locale, row), &page);
        button->setObjectName(ButtonName(row.id));
        grid->addWidget(button, int(i) / kColumns, int(i) % kColumns);
        // The key-down button gets no click connection here, because its page sends a press and a
        // release for it instead of one click.
        if (!keyDown) {
            const uint8_t code = row.code;
            // The lambda holds a reference to commands, so the PanelCommands object must outlive
            // the page; the page as context object ends the connection when the page is destroyed.
            QObject::connect(button, &QPushButton::clicked, &page,
                             [&commands, code] { commands.Key(code, PanelKeyEvent::Click); });
        }
    }
    return grid;
}

} // namespace

KeyPageBase::KeyPageBase(PanelCommands& commands, QWidget* parent) : QWidget(parent), commands_(commands) {}

QPushButton* KeyPageBase::Button(int id) const
{
    // Null when no button of the page has that name, such as for an id outside the page's table.
    return findChild<QPushButton*>(ButtonName(id));
}

void KeyPageBase::SetTouchMode(uint8_t touch)
{
    touch_ = touch;
    // Each setter re-applies the rule at once, so the buttons follow the latest touch and port
    // modes whatever order the two setters are called in.
    ApplyEnables();
}

void KeyPageBase::SetPortMode(uint8_t mode)
{
    portMode_ = mode;
    ApplyEnables();
}

void KeyPageBase::ApplyEnables()
{
    // Every push button under the page, the key-down one included, is on only while touch is 0 and
    // the port mode is not 0.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(KeysEnabled());
}

CCtrlKeyPage::CCtrlKeyPage(const AppLocale& locale, PanelCommands& commands, QWidget* parent)
    : KeyPageBase(commands, parent), separate_(new QCheckBox(PanelResText(locale, PanelText::SeparateEnter), this))
{
    // Enter's row (id 1023) becomes the key-down button.
    QGridLayout* grid = AddKeyButtons(*this, locale, kCtrlKeys, commands, kEnterButtonId);
    separate_->setObjectName(QStringLiteral("check%1").arg(kSeparateEnterId));
    // The check box goes on the row after the last button row, which is row 4 here, and spans all
    // three columns.
    grid->addWidget(separate_, grid->rowCount(), 0, 1, kColumns);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    // The cast succeeds because AddKeyButtons built this row as a CKeyDownButton.
    enter_ = qobject_cast<CKeyDownButton*>(Button(kEnterButtonId));
    // The key-down button's code is set here, not taken from its table row, and every Enter
    // message this page sends uses it.
    enter_->keyCode = 0x5A;
    connect(separate_, &QCheckBox::toggled, this, &CCtrlKeyPage::OnSeparateEnter);
    // A reported mouse-down sends the press at once; the release comes later from the click
    // handler.
    connect(enter_, &CKeyDownButton::KeyDown, this, [this](uint8_t code) { commands_.Key(code, PanelKeyEvent::Press); });
    connect(enter_, &QPushButton::clicked, this, &CCtrlKeyPage::OnKeyEnter);
    // Called in this constructor, the call reaches CCtrlKeyPage's override, so the check box
    // starts disabled along with the buttons.
    ApplyEnables();
}

void CCtrlKeyPage::SetTouchMode(uint8_t touch, uint8_t secondFamily)
{
    (void)secondFamily;  // the view always passes 0
    KeyPageBase::SetTouchMode(touch);
}

void CCtrlKeyPage::ApplyEnables()
{
    KeyPageBase::ApplyEnables();
    // The check box follows the same rule as the keys.
    separate_->setEnabled(KeysEnabled());
}

void CCtrlKeyPage::OnSeparateEnter(bool on)
{
    separateEnter_ = on;
    // The flag picks how the click is handled, and the button's own copy decides whether
    // mouse-down is reported.
    enter_->separate = on;
}

// A click that began with no reported mouse-down (the space bar) sends its
// press here, so that the module always hears a press before the release.
void CCtrlKeyPage::OnKeyEnter()
{
    // With the option off, one click message stands for the whole key.
    if (!separateEnter_) {
        commands_.Key(enter_->keyCode, PanelKeyEvent::Click);
        return;
    }
    // PressSent is still true at this point: the button clears it only after the base release
    // handling, which emits clicked, has returned.
    if (!enter_->PressSent())
        commands_.Key(enter_->keyCode, PanelKeyEvent::Press);
    commands_.Key(enter_->keyCode, PanelKeyEvent::Release);
}

CNumKeyPage::CNumKeyPage(const AppLocale& locale, PanelCommands& commands, QWidget* parent)
    : KeyPageBase(commands, parent)
{
    auto* layout = new QVBoxLayout(this);
    // No key-down id is given, so each number button sends a click.
    layout->addLayout(AddKeyButtons(*this, locale, kNumKeys, commands));
    layout->addStretch(1);
    // The buttons start disabled, since the port mode stays 0 until SetPortMode is called.
    ApplyEnables();
}

} // namespace tavi
