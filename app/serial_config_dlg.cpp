/*
 * Runs the serial-port dialog. The constructor lays out the port and baud combo boxes with the
 * notes and buttons, then fills them from the device list and the starting settings. The port box
 * shows a two-column list of path and description, and the configured path is appended when the
 * list lacks it. On accept, a missing port or baud brings up a message through the message runner
 * and the dialog stays open. Only when both are chosen does it store the trimmed port and the
 * baud, which the caller then reads through Port and Baud.
 */
#include "app/serial_config_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/dialog_buttons.h"

namespace tavi {

CSerialConfigDlg::CSerialConfigDlg(const AppLocale& locale, const QString& port, int baud,
                                   const std::vector<SerialPortEntry>& devices, QWidget* parent,
                                   DialogRunner messageRunner)
    : QDialog(parent), locale_(locale), messageRunner_(std::move(messageRunner)), port_(port), baud_(baud),
      portList_(new QComboBox(this)), baudList_(new QComboBox(this))
{
    // BuildLayout must come first: it makes the port box editable, which OnInitDialog's
    // setEditText relies on.
    BuildLayout(locale);
    OnInitDialog(devices);
}

void CSerialConfigDlg::BuildLayout(const AppLocale& locale)
{
    setWindowTitle(ResText(locale, TextId::SerialTitle));
    portList_->setObjectName(QStringLiteral("port"));
    portList_->setEditable(true);  // a pseudo-terminal path can be typed
    // NoInsert keeps typed text out of the list, so the model stays as FillPortList built it.
    portList_->setInsertPolicy(QComboBox::NoInsert);
    // A path is taken as typed: no inline completion grows a folder's name into
    // a device beneath it for Return to accept, and no entry in other case takes
    // its place. The drop-down offers the entries.
    portList_->setCompleter(nullptr);
    portList_->setMinimumContentsLength(16);
    baudList_->setObjectName(QStringLiteral("baud"));

    auto* fields = new QFormLayout;
    fields->addRow(ResText(locale, TextId::SerialPortLabel), portList_);
    fields->addRow(ResText(locale, TextId::SerialBaudLabel), baudList_);

    // The notes are one label holding the heading, four notes and the warning, joined by newlines
    // and wrapped to the dialog's width.
    auto* notes = new QLabel(QStringList{ResText(locale, TextId::SerialNotesHeading),
                                         ResText(locale, TextId::SerialNote1), ResText(locale, TextId::SerialNote2),
                                         ResText(locale, TextId::SerialNote3), ResText(locale, TextId::SerialNote4),
                                         ResText(locale, TextId::SerialWarning)}
                                 .join(QLatin1Char('\n')),
                             this);
    notes->setWordWrap(true);

    auto* buttons = AddOkCancelRow(this, locale);

    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(notes);
    column->addLayout(buttons);
}

void CSerialConfigDlg::OnInitDialog(const std::vector<SerialPortEntry>& devices)
{
    FillPortList(devices);
    // findText matches the path column. The index is -1 only when port_ is empty, because
    // FillPortList adds any other configured path; the edit text is then cleared, so nothing
    // shows.
    portList_->setCurrentIndex(portList_->findText(port_));
    if (portList_->currentIndex() < 0) {
        portList_->setEditText(QString());
    }
    for (int rate : kSerialBaudRates) {
        baudList_->addItem(QString::number(rate), rate);
    }
    // A baud outside kSerialBaudRates gives -1, so no rate is chosen and OK is refused until one
    // is picked.
    baudList_->setCurrentIndex(baudList_->findData(baud_));
}

// Column 0 is the path, the text the field takes; the list shows beside it
// what each device is.
void CSerialConfigDlg::FillPortList(std::vector<SerialPortEntry> devices)
{
    // The list is taken by value so the configured path can be appended, with an empty
    // description, without touching the caller's list.
    const std::string configured = port_.toStdString();
    if (!configured.empty() &&
        std::none_of(devices.begin(), devices.end(), [&](const SerialPortEntry& d) { return d.path == configured; }))
        devices.push_back({configured, {}});
    // The model is parented to the port box. Each row is a path and its description, and the
    // path's tooltip repeats the description.
    auto* model = new QStandardItemModel(0, 2, portList_);
    for (const SerialPortEntry& device : devices) {
        auto* path = new QStandardItem(QString::fromStdString(device.path));
        auto* what = new QStandardItem(QString::fromStdString(device.description));
        path->setToolTip(what->text());
        model->appendRow({path, what});
    }
    auto* view = new QTreeView(portList_);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    portList_->setView(view);
    portList_->setModel(model);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->header()->setStretchLastSection(false);
    // QTreeView declares sizeHintForColumn protected while QAbstractItemView makes it public, so
    // the call goes through a base reference.
    const QAbstractItemView& columns = *view;
    // The popup is at least as wide as both columns' contents, the vertical scroll bar and a frame
    // on each side, so descriptions are not cut off.
    view->setMinimumWidth(columns.sizeHintForColumn(0) + columns.sizeHintForColumn(1) +
                          view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth());
}

void CSerialConfigDlg::accept()
{
    // Surrounding spaces are trimmed, so a port of only blanks counts as empty.
    const QString port = portList_->currentText().trimmed();
    if (port.isEmpty()) {
        Refuse(TextId::SerialNeedPort);
        return;
    }
    // An index of -1 means no rate is selected; the baud box is not editable, so no typed value
    // can stand in for one.
    if (baudList_->currentIndex() < 0) {
        Refuse(TextId::SerialNeedBaud);
        return;
    }
    // The members change only here, after both checks pass; a refused or cancelled dialog leaves
    // the starting values in Port and Baud.
    port_ = port;
    baud_ = baudList_->currentData().toInt();
    QDialog::accept();
}

void CSerialConfigDlg::Refuse(TextId message)
{
    // The message has the document title as its caption, the edition's text as its body and a
    // single OK button, and it runs through messageRunner_ rather than directly.
    ShowMessageBox(messageRunner_, this, DocumentField(locale_, kDocTitle), CodeText(locale_.edition, message),
                   ResText(locale_, TextId::ButtonOk));
}

} // namespace tavi
