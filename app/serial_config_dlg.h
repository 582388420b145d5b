#pragma once
// The serial-port settings: the device and the baud rate. The caller gives the
// current settings and reads them back after OK; OK is refused, with a message,
// until both are chosen.

#include <array>

#include <QDialog>
#include <QStringList>

#include "app/dialog_runner.h"
#include "app/edition_texts.h"

class QComboBox;

namespace tavi {

inline constexpr std::array<int, 9> kSerialBaudRates = {9600,  14400,  19200,  38400, 56000,
                                                      57600, 115200, 128000, 256000};

class CSerialConfigDlg : public QDialog {
    Q_OBJECT
public:
    // port: the configured device path, empty for none; devices: the list to offer.
    CSerialConfigDlg(const AppLocale& locale, const QString& port, int baud, const QStringList& devices,
                     QWidget* parent = nullptr, DialogRunner messageRunner = ExecDialog);

    QString Port() const { return port_; }
    int Baud() const { return baud_; }

    void accept() override;  // OnOK

private:
    void BuildLayout(const AppLocale& locale);
    void OnInitDialog(const QStringList& devices);
    void Refuse(TextId message);

    AppLocale locale_;
    DialogRunner messageRunner_;
    QString port_;
    int baud_;
    QComboBox* portList_;
    QComboBox* baudList_;
};

} // namespace tavi
