#include "app/serial_config_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/serial_device_list.h"

namespace tavi {

CSerialConfigDlg::CSerialConfigDlg(const AppLocale& locale, const QString& port, int baud,
                                   const QStringList& devices, QWidget* parent, DialogRunner messageRunner)
    : QDialog(parent), locale_(locale), messageRunner_(std::move(messageRunner)), port_(port), baud_(baud),
      portList_(new QComboBox(this)), baudList_(new QComboBox(this))
{
    BuildLayout(locale);
    OnInitDialog(devices);
}

void CSerialConfigDlg::BuildLayout(const AppLocale& locale)
{
    setWindowTitle(ResText(locale, TextId::SerialTitle));
    portList_->setObjectName(QStringLiteral("port"));
    portList_->setEditable(true);  // a pseudo-terminal path can be typed
    portList_->setInsertPolicy(QComboBox::NoInsert);
    portList_->setMinimumContentsLength(16);
    baudList_->setObjectName(QStringLiteral("baud"));

    auto* fields = new QFormLayout;
    fields->addRow(ResText(locale, TextId::SerialPortLabel), portList_);
    fields->addRow(ResText(locale, TextId::SerialBaudLabel), baudList_);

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

void CSerialConfigDlg::OnInitDialog(const QStringList& devices)
{
    portList_->addItems(WithConfiguredDevice(devices, port_));
    portList_->setCurrentIndex(portList_->findText(port_));
    if (portList_->currentIndex() < 0) {
        portList_->setEditText(QString());
    }
    for (int rate : kSerialBaudRates) {
        baudList_->addItem(QString::number(rate), rate);
    }
    baudList_->setCurrentIndex(baudList_->findData(baud_));
}

void CSerialConfigDlg::accept()
{
    const QString port = portList_->currentText().trimmed();
    if (port.isEmpty()) {
        Refuse(TextId::SerialNeedPort);
        return;
    }
    if (baudList_->currentIndex() < 0) {
        Refuse(TextId::SerialNeedBaud);
        return;
    }
    port_ = port;
    baud_ = baudList_->currentData().toInt();
    QDialog::accept();
}

void CSerialConfigDlg::Refuse(TextId message)
{
    ShowMessageBox(messageRunner_, this, DocumentField(locale_, kDocTitle), CodeText(locale_.edition, message),
                   ResText(locale_, TextId::ButtonOk));
}

} // namespace tavi
