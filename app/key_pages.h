#pragma once
// The two key pages of the control panel, for modules without touch: the
// control keys (navigation and editing, Enter with press and release apart
// on request) and the number keys. Each button sends its key through
// PanelCommands; the keys work only in the on-line debug modes with a
// resource file without touch.

#include <cstdint>

#include <QWidget>

#include "app/edition_texts.h"

class QCheckBox;
class QPushButton;

namespace tavi {

class CKeyDownButton;
class PanelCommands;

inline constexpr int kEnterButtonId = 1023;
inline constexpr int kSeparateEnterId = 1027;

// The shared part of the two pages: the key buttons and their enable rule.
class KeyPageBase : public QWidget {
    Q_OBJECT
public:
    void SetTouchMode(uint8_t touch);
    void SetPortMode(uint8_t mode);
    // The page's button with this dialog id, or none.
    QPushButton* Button(int id) const;

protected:
    KeyPageBase(PanelCommands& commands, QWidget* parent);
    virtual void ApplyEnables();
    bool KeysEnabled() const { return touch_ == 0 && portMode_ != 0; }

    PanelCommands& commands_;

private:
    uint8_t touch_ = 0;
    uint8_t portMode_ = 0;
};

class CCtrlKeyPage : public KeyPageBase {
    Q_OBJECT
public:
    CCtrlKeyPage(const AppLocale& locale, PanelCommands& commands, QWidget* parent = nullptr);

    void SetTouchMode(uint8_t touch, uint8_t secondFamily);
    QCheckBox& SeparateEnter() const { return *separate_; }
    CKeyDownButton& EnterButton() const { return *enter_; }

    void OnSeparateEnter(bool on);
    void OnKeyEnter();

protected:
    void ApplyEnables() override;

private:
    CKeyDownButton* enter_;
    QCheckBox* separate_;
    bool separateEnter_ = false;
};

class CNumKeyPage : public KeyPageBase {
    Q_OBJECT
public:
    CNumKeyPage(const AppLocale& locale, PanelCommands& commands, QWidget* parent = nullptr);
};

} // namespace tavi
