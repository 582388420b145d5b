/*
 * Shows a control's data on a page that keeps no state of its own beyond its widgets: the
 * presenter holds the chosen control, the stored values and what is enabled. Each user action goes
 * to the presenter first, and then Render redraws every field from what the presenter reports. The
 * view's pushes (query, modes, lists, values) follow the same order: they update the presenter,
 * then redraw. The presenter is built over this page, and the request methods at the end forward
 * to target_ only when one is set.
 */
#include "app/ctrl_data_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ctrl_data_texts.h"

namespace tavi {
namespace {

namespace text = ctrl_data_text;

QString Caption(const AppLocale& locale, const EditionText& t)
{
    // Captions follow the resource language rather than the edition; any language other than
    // Chinese takes the English text.
    return QString::fromUtf8(locale.resources == UiLanguage::Chinese ? t.zh : t.en);
}

QLineEdit* NamedEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // The object name lets the widget be looked up by name with Qt's findChild.
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* NamedButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A drop-down list with an entry field that neither adds entries nor completes them.
QComboBox* EntryList(const char* name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Editable so that a control can be typed in. NoInsert keeps typed text out of the list, and
    // with no completer the typing is not filled out to an entry; the typed text reaches the
    // presenter through the textEdited connection instead.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    return list;
}

void Fill(QComboBox* list, const std::vector<std::string>& entries)
{
    // Clearing first makes a repeated fill replace the entries rather than add to them.
    list->clear();
    for (const std::string& entry : entries)
        list->addItem(QString::fromStdString(entry));
}

} // namespace

CCtrlDataPage::CCtrlDataPage(const AppLocale& locale, DialogRunner runner, QWidget* parent)
    : QWidget(parent), locale_(locale), runner_(std::move(runner)), presenter_(locale.edition, *this)
{
    setObjectName(QStringLiteral("ctrlDataPage"));
    // The widgets must exist before Connect wires them and Render fills them.
    BuildWidgets();
    Connect();
    Render();
}

CCtrlDataPage::~CCtrlDataPage() = default;

// ---- Layout

void CCtrlDataPage::BuildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    auto* choose = new QHBoxLayout;
    choose->addWidget(new QLabel(Caption(locale_, text::kSelectCtrl), this));
    ctrlList_ = EntryList("ctrlList", this);
    choose->addWidget(ctrlList_, 1);
    layout->addLayout(choose);
    kindText_ = new QLabel(this);
    kindText_->setObjectName(QStringLiteral("kindText"));
    kindText_->setWordWrap(true);
    layout->addWidget(kindText_);
    pageState_ = NamedEdit("pageState", this);
    pageState_->setReadOnly(true);
    layout->addWidget(pageState_);
    layout->addWidget(BuildValueGroups());
    layout->addWidget(BuildButtons());
    layout->addWidget(BuildGuiSwitch());
    layout->addStretch(1);
}

QWidget* CCtrlDataPage::BuildValueGroups()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* state = new QGroupBox(Caption(locale_, text::kStateGroup), box);
    auto* stateRow = new QHBoxLayout(state);
    radios_ = new QButtonGroup(this);
    radios_->setExclusive(false); // neither radio chosen is a state of its own
    for (int k = 0; k < 2; ++k) {
        radio_[k] = new QRadioButton(state);
        radio_[k]->setObjectName(QStringLiteral("radio%1").arg(k));
        // With both the group and the buttons non-exclusive, Render can uncheck both radios when
        // the stored state is neither choice.
        radio_[k]->setAutoExclusive(false);
        radios_->addButton(radio_[k], k);
        stateRow->addWidget(radio_[k]);
    }
    layout->addWidget(state);
    auto* value = new QGroupBox(Caption(locale_, text::kValueGroup), box);
    auto* valueForm = new QFormLayout(value);
    integer_ = NamedEdit("intValue", value);
    real_ = NamedEdit("floatValue", value);
    valueForm->addRow(Caption(locale_, text::kInteger), integer_);
    valueForm->addRow(Caption(locale_, text::kFloat), real_);
    layout->addWidget(value);
    auto* string = new QGroupBox(Caption(locale_, text::kStringGroup), box);
    auto* stringRow = new QHBoxLayout(string);
    text_ = NamedEdit("stringValue", string);
    stringRow->addWidget(text_);
    layout->addWidget(string);
    auto* data = new QGridLayout;
    static const char* const kDataNames[4] = {"data1", "data2", "data3", "data4"};
    for (int k = 0; k < 4; ++k) {
        data_[k] = NamedEdit(kDataNames[k], box);
        // Two pairs per row: k = 0 and 1 go in row 0, and k = 2 and 3 in row 1. Each label sits at
        // column 0 or 2, with its edit in the next column.
        data->addWidget(new QLabel(Caption(locale_, text::kData[k]), box), k / 2, (k % 2) * 2);
        data->addWidget(data_[k], k / 2, (k % 2) * 2 + 1);
    }
    layout->addLayout(data);
    return box;
}

QWidget* CCtrlDataPage::BuildButtons()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    setValue_ = NamedButton(Caption(locale_, text::kSetValue), "setValue", box);
    readValue_ = NamedButton(Caption(locale_, text::kReadValue), "readValue", box);
    select_ = NamedButton(Caption(locale_, text::kSelect), "select", box);
    deselect_ = NamedButton(Caption(locale_, text::kDeselect), "deselect", box);
    grid->addWidget(setValue_, 0, 0);
    grid->addWidget(readValue_, 0, 1);
    grid->addWidget(select_, 1, 0);
    grid->addWidget(deselect_, 1, 1);
    return box;
}

QWidget* CCtrlDataPage::BuildGuiSwitch()
{
    auto* group = new QGroupBox(Caption(locale_, text::kGuiGroup), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(Caption(locale_, text::kSelGui), group));
    pageList_ = EntryList("pageList", group);
    row->addWidget(pageList_, 1);
    guiSwitch_ = NamedButton(Caption(locale_, text::kGuiSwitch), "guiSwitch", group);
    row->addWidget(guiSwitch_);
    return group;
}

void CCtrlDataPage::Connect()
{
    // Passes the chosen index to the presenter, then redraws every field for that control.
    connect(ctrlList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.ChooseControl(index);
        Render();
    });
    // textEdited fires only on typing, not on setText, so Render's own updates do not come back
    // here; the page redraws only when the presenter takes the text.
    connect(ctrlList_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (presenter_.TypeControl(typed.toStdString()))
            Render();
    });
    connect(setValue_, &QPushButton::clicked, this, [this] {
        // The entries are read before Render runs, because Render overwrites every edit with the
        // presenter's stored values. Any message the presenter returns is shown first.
        ShowMessage(presenter_.OnSetValue(Entries()));
        Render();
    });
    // These three buttons redraw nothing here.
    connect(select_, &QPushButton::clicked, this, [this] { presenter_.OnSelect(); });
    connect(deselect_, &QPushButton::clicked, this, [this] { presenter_.OnDeselect(); });
    connect(readValue_, &QPushButton::clicked, this, [this] { presenter_.OnReadValue(); });
    connect(guiSwitch_, &QPushButton::clicked, this, [this] {
        ShowMessage(presenter_.OnGuiSwitch(Entries()));
        Render();
    });
    // A radio click chooses that one alone (the group is not exclusive).
    connect(radios_, &QButtonGroup::idClicked, this, [this](int id) {
        radio_[0]->setChecked(id == 0);
        radio_[1]->setChecked(id == 1);
    });
}

// ---- The view's pushes

void CCtrlDataPage::SetView(const CTavi_SimulateView* view)
{
    // A null view clears the query.
    SetQuery(view ? std::make_unique<ViewBodyQuery>(*view) : nullptr);
}

void CCtrlDataPage::SetQuery(std::unique_ptr<BodyQuery> query)
{
    // The presenter is given the pointer before ownership moves into query_. Moving a unique_ptr
    // keeps the same object, so the pointer stays valid for as long as query_ holds it. The old
    // query is destroyed only after the presenter has already switched.
    presenter_.SetQuery(query.get());
    query_ = std::move(query);
    RenderLists();
    Render();
}

void CCtrlDataPage::SetFileLoaded(bool loaded)
{
    presenter_.SetFileLoaded(loaded);
}

void CCtrlDataPage::SetTouchMode(uint8_t touch)
{
    presenter_.SetTouchMode(touch);
    Render();
}

void CCtrlDataPage::SetPortMode(uint8_t mode)
{
    presenter_.SetPortMode(mode);
    Render();
}

void CCtrlDataPage::RefreshLists()
{
    presenter_.RefreshLists();
    RenderLists();
    Render();
}

void CCtrlDataPage::UpdateGuiState()
{
    presenter_.UpdateGuiState();
    Render();
}

void CCtrlDataPage::RefreshValue(uint16_t id)
{
    presenter_.RefreshValue(id);
    Render();
}

// ---- Showing

void CCtrlDataPage::RenderLists()
{
    // The blockers keep the refill and the reset to -1 from reaching ChooseControl. Both lists are
    // left with nothing chosen until Render sets the control list from the presenter.
    QSignalBlocker blockCtrl(ctrlList_);
    QSignalBlocker blockPage(pageList_);
    Fill(ctrlList_, presenter_.ControlEntries());
    Fill(pageList_, presenter_.PageEntries());
    ctrlList_->setCurrentIndex(-1);
    pageList_->setCurrentIndex(-1);
}

// Every field from the presenter's stored values: entries not yet sent go.
void CCtrlDataPage::Render()
{
    CtrlDataShown shown = presenter_.Shown();
    {
        // Blocked so that matching the presenter's choice does not call ChooseControl and Render
        // again.
        QSignalBlocker block(ctrlList_);
        if (ctrlList_->currentIndex() != presenter_.ChosenIndex())
            ctrlList_->setCurrentIndex(presenter_.ChosenIndex());
    }
    kindText_->setText(QString::fromStdString(shown.kindText));
    pageState_->setText(QString::fromStdString(shown.pageStateText));
    radio_[0]->setText(QString::fromStdString(shown.radio0));
    radio_[1]->setText(QString::fromStdString(shown.radio1));
    // A stateChoice of -1 leaves both radios unchecked.
    radio_[0]->setChecked(shown.stateChoice == 0);
    radio_[1]->setChecked(shown.stateChoice == 1);
    integer_->setText(QString::fromStdString(shown.integer));
    real_->setText(QString::fromStdString(shown.real));
    text_->setText(QString::fromStdString(shown.text));
    for (size_t k = 0; k < 4; ++k)
        data_[k]->setText(QString::fromStdString(shown.data[k]));
    const CtrlDataEnables& on = shown.enables;
    setValue_->setEnabled(on.set);
    select_->setEnabled(on.select);
    deselect_->setEnabled(on.deselect);
    readValue_->setEnabled(on.read);
    guiSwitch_->setEnabled(on.guiSwitch);
    radio_[0]->setEnabled(on.radios);
    radio_[1]->setEnabled(on.radios);
    integer_->setEnabled(on.integer);
    real_->setEnabled(on.real);
    text_->setEnabled(on.text);
    for (size_t k = 0; k < 4; ++k)
        data_[k]->setEnabled(on.data[k]);
}

CtrlDataEntries CCtrlDataPage::Entries() const
{
    CtrlDataEntries entries;
    // Gives -1 when neither radio is checked, the same value Shown uses for no choice.
    entries.stateChoice = radio_[0]->isChecked() ? 0 : radio_[1]->isChecked() ? 1 : -1;
    entries.integer = integer_->text().toStdString();
    entries.real = real_->text().toStdString();
    entries.text = text_->text().toStdString();
    for (size_t k = 0; k < 4; ++k)
        entries.data[k] = data_[k]->text().toStdString();
    // This is -1 when no page is chosen.
    entries.chosenPage = pageList_->currentIndex();
    return entries;
}

void CCtrlDataPage::ShowMessage(const std::optional<std::string>& message)
{
    // An empty optional means there is nothing to show.
    if (!message)
        return;
    // The box's title, its text and its OK button all take their wording from the page's locale.
    ShowMessageBox(runner_, this, DocumentField(locale_, kDocTitle), QString::fromStdString(*message),
                   ResText(locale_, TextId::ButtonOk));
}

// ---- Requests

void CCtrlDataPage::WriteValue(uint32_t value, const CtrlDataFields& fields)
{
    // With no target_ set, the request is dropped.
    if (target_)
        target_->WriteValue(value, fields);
}

void CCtrlDataPage::Select(uint16_t id)
{
    if (target_)
        target_->Select(id);
}

void CCtrlDataPage::Deselect()
{
    if (target_)
        target_->Deselect();
}

void CCtrlDataPage::SwitchPage(uint16_t page)
{
    if (target_)
        target_->SwitchPage(page);
}

void CCtrlDataPage::ReadValue(uint16_t id)
{
    if (target_)
        target_->ReadValue(id);
}

} // namespace tavi
