#pragma once
// A push button that also reports the mouse going down on it, for a key
// whose press and release the module hears apart.

#include <cstdint>

#include <QPushButton>

namespace tavi {

class CKeyDownButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    uint8_t keyCode = 0;
    bool separate = false;  // report the press on mouse-down

    // Whether the current click began with a reported mouse-down.
    bool PressSent() const { return pressSent_; }

signals:
    void KeyDown(uint8_t code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressSent_ = false;
};

} // namespace tavi
