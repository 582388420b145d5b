#pragma once
// The boxes and dialogs the simulation view opens, and its notice to the
// main window that the resource file changed. Each does nothing by default.

#include <cstdint>
#include <string>

namespace tavi {

class ViewDialogs {
public:
    virtual ~ViewDialogs() = default;

    // An information box with an OK button.
    virtual void ShowMessage(const std::string& text) { (void)text; }
    // An error box: the error icon, this caption, an OK button.
    virtual void ShowErrorBox(const std::string& caption, const std::string& text) { (void)caption, (void)text; }
    // The serial-port dialog over the current device path and baud rate; true
    // on OK, with both set to the user's choice.
    virtual bool RunSerialConfigDialog(std::string& device, uint32_t& baud)
    {
        (void)device, (void)baud;
        return false;
    }
    // The resource file changed on disk: the main window asks and reloads
    // before this returns.
    virtual void ResourceFileChanged() {}
};

} // namespace tavi
