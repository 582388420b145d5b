/*
 * Implements ViewHost on Qt. It presents through the main window's view area and forwards messages
 * and log lines to the main window. It keeps one QTimer per id, created on first start and kept
 * after a stop, whose ticks call onTimer with that id. Serial wake-ups from the receive thread
 * reach onSerialEvents through a queued call on this object's thread, and they are dropped once
 * the main window is closing.
 */
#include "app/qt_view_host.h"

#include <QApplication>
#include <QString>
#include <QTimer>

#include "app/app_main_frame.h"
#include "app/comm_log_dlg.h"
#include "app/control_panel_bar.h"
#include "app/download_page.h"
#include "app/key_pages.h"
#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "app/frame_view.h"
#include "app/serial_config_dlg.h"

namespace tavi {

QtViewHost::QtViewHost(CMainFrame& frame) : frame_(frame) {}

QtViewHost::~QtViewHost() = default;

void QtViewHost::PresentFrame(bool immediate)
{
    frame_.ViewArea().Present(immediate);
}

void QtViewHost::StartTimer(uint32_t id, uint32_t periodMs)
{
    // operator[] inserts an empty slot for a new id. The timer is created and connected only once,
    // so restarting it never adds a second connection.
    std::unique_ptr<QTimer>& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        connect(timer.get(), &QTimer::timeout, this, [this, id] {
            // Read at each tick, so onTimer may be set after the start; while it is empty, ticks
            // are dropped.
            if (onTimer)
                onTimer(id);
        });
    }
    // Starting a running timer restarts it with the new period.
    timer->start(int(periodMs));
}

void QtViewHost::StopTimer(uint32_t id)
{
    auto found = timers_.find(id);
    // An id that was never started is ignored.
    if (found != timers_.end())
        found->second->stop();
}

bool QtViewHost::IsTimerRunning(uint32_t id) const
{
    auto found = timers_.find(id);
    return found != timers_.end() && found->second->isActive();
}

void QtViewHost::ShowMessage(const std::string& text)
{
    frame_.ShowMessage(QString::fromStdString(text));
}

void QtViewHost::ShowErrorBox(const std::string& caption, const std::string& text)
{
    // Any modal widget being up, whether a dialog or a box, sends the text to the log instead.
    if (QApplication::activeModalWidget()) {
        LogNote(text);
        return;
    }
    ShowMessageBox(frame_.Runner(), &frame_, QString::fromStdString(caption), QString::fromStdString(text),
                   ResText(frame_.Locale(), TextId::ButtonOk), QMessageBox::Critical);
}

bool QtViewHost::RunSerialConfigDialog(std::string& device, uint32_t& baud)
{
    CSerialConfigDlg dialog(frame_.Locale(), QString::fromStdString(device), int(baud), ListSerialPorts(), &frame_,
                            frame_.Runner());
    // On cancel, device and baud are left unchanged.
    if (frame_.Runner()(dialog) != QDialog::Accepted)
        return false;
    device = dialog.Port().toStdString();
    baud = uint32_t(dialog.Baud());
    return true;
}

void QtViewHost::ResourceFileChanged()
{
    frame_.OnResFileChanged();
}

bool QtViewHost::IsLogShown() const
{
    return frame_.LogShown();
}

void QtViewHost::LogSentPacket(uint8_t cmd, std::span<const uint8_t> data)
{
    frame_.LogDlg().LogSentPacket(cmd, data);
}

void QtViewHost::LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu)
{
    frame_.LogDlg().LogReceivedPacket(cmd, data, fromMcu);
}

void QtViewHost::LogRawBytes(std::span<const uint8_t> bytes, bool fromMcu)
{
    frame_.LogDlg().LogRawBytes(bytes, fromMcu);
}

void QtViewHost::LogNote(const std::string& text)
{
    frame_.LogDlg().LogNote(text);
}

// Called on the receive thread: the drain runs on this object's thread.
void QtViewHost::WakeForSerialEvents()
{
    // Queued even when called on this thread, so OnSerialWake always runs later from the event
    // loop, and each wake queues its own call.
    QMetaObject::invokeMethod(this, [this] { OnSerialWake(); }, Qt::QueuedConnection);
}

// A wake that was queued before the main window's close (the close came
// while a frame ran, a page's transition blocking this thread) runs no more
// frames: the end drops what waits.
void QtViewHost::OnSerialWake()
{
    // A host whose view has not set onSerialEvents ignores wakes as well.
    if (frame_.Closing() || !onSerialEvents)
        return;
    onSerialEvents();
}

} // namespace tavi
