#pragma once
// The serial-port settings: the device and the baud rate. The caller gives the
// current settings and reads them back after OK; OK is refused, with a message,
// until both are chosen. The port list shows each device's path and what it
// is; any path can be typed.

#include <array>
#include <vector>

#include <QDialog>

#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "platform/serial_port_list.h"

class QComboBox;

namespace tavi {

inline constexpr std::array<int, 9> kSerialBaudRates = {9600,  14400,  19200,  38400, 56000,
                                                      57600, 115200, 128000, 256000};

class CSerialConfigDlg : public QDialog {
    Q_OBJECT
public:
    // port: the configured device path, empty for none; devices: the list to
    // offer, to which the configured path is added when it is missing.
    CSerialConfigDlg(const AppLocale& locale, const QString& port, int baud,
                     const std::vector<SerialPortEntry>& devices, QWidget* parent = nullptr,
                     DialogRunner messageRunner = ExecDialog);

    QString Port() const { return port_; }
    int Baud() const { return baud_; }

    void accept() override;  // OnOK

private:
    void BuildLayout(const AppLocale& locale);
    void OnInitDialog(const std::vector<SerialPortEntry>& devices);
    void FillPortList(std::vector<SerialPortEntry> devices);
    void Refuse(TextId message);

    AppLocale locale_;
    DialogRunner messageRunner_;
    QString port_;
    int baud_;
    QComboBox* portList_;
    QComboBox* baudList_;
};

} // namespace tavi
