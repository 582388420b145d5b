#pragma once
// The pop-up inputs of the simulated module: the number keypad and the soft
// keyboard, the control that owns the open pop-up (one of them, or a
// control's own list), the test of which controls it covers, and the module
// keys and focus moves a placed keypad leaves for the key routing. It reaches
// the page's controls and keyboard element through PopupPages and reports
// through PageReports.

#include <cstdint>
#include <utility>
#include <vector>

#include "controls/body_event.h"
#include "controls/body_glo.h"
#include "controls/number_keypad/number_keypad.h"
#include "controls/popup_inputs.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "simulator/input_rooms.h"
#include "simulator/page_input_elements.h"
#include "simulator/page_popups.h"
#include "simulator/page_reports.h"
#include "simulator/popup_pages.h"
#include "simulator/report_popups.h"
#include "simulator/serial_rooms.h"
#include "simulator/touch_key_steps.h"
#include "simulator/view_context.h"

namespace tavi {

class PopupInputRoom : public PagePopups, public InputPopups, public ReportPopups, public SerialPopups {
public:
    PopupInputRoom(ViewContext& context, PopupPages& pages, PageReports& reports);

    // ---- The owner of the open pop-up
    void SetPopupOwner(uint16_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t type);
    // Forgets the owner when it is id; the owner stored before.
    uint16_t ClearPopupOwner(uint16_t id) override;
    uint16_t PopupOwner() const { return owner_.id; }
    // The owner control; none when no pop-up is open or it is gone.
    CTavi_BodyGlo* PopupOwnerBody() override;
    // Whether the open pop-up covers the control (its corners clamped, or by
    // the rule given), or the rectangle.
    bool IsCovered(const CTavi_BodyGlo& body) const override { return IsCovered(body, CornerRule::Clamp); }
    bool IsCovered(const CTavi_BodyGlo& body, CornerRule rule) const override;
    bool IsCovered(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) const;
    // The keypad and the keyboard put back what they covered, and the owner
    // leaves its waiting or editing state or closes its list.
    void ClosePopupInput() override;

    // ---- A document
    // Before a new document: the open pop-ups put back what they covered in
    // the old frame, and no step waits.
    void ClosePopupsForReload();
    // A new document: no owner, no request, no keypad defined; the keyboard
    // reads it and draws through the driver.
    void ResetPopups();

    // ---- A page's input elements and its show
    void LoadPageKeypad(const KeypadElement& element) override;
    void LoadPageKeyboard(const KeyboardElement& element) override;
    void ShowPlacedKeypad() override { keypad_.ShowPlaced(); }
    void HideKeypad() override { keypad_.Hide(); }

    // ---- A control's request
    // Set once a page has loaded its number keypad definition.
    bool IsKeypadDefined() const override { return keypadDefined_; }
    // A control's event asked for its pop-up: any open one closes; a control
    // that draws its own opens it and owns it, for the others the request is
    // kept and the number keypad serves those that name a keypad mode.
    void OpenPopupFor(CTavi_BodyGlo& body) override;
    // A string box's request: the box's own keyboard when it names one, its
    // text, then the keyboard opened beside it and owned by it.
    void OpenKeyboard(const CTavi_BodyGlo& box, const KeyboardRequest& request) override;
    // The control whose last event asked for its pop-up input; kNoBody none.
    uint16_t PopupRequest() const { return request_; }

    // ---- Touches and the key steps
    // A touch offered to the open keyboard first: 0 when it is not on it. A
    // commit writes the text into the bound box and queues its report.
    uint8_t KeyboardTouch(const TouchEvent& touch) override;
    // A touch offered to an open or placed number keypad; nonzero when consumed.
    uint8_t OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y) override;
    // The keys and focus moves the key routing is to run next, in order.
    std::vector<TouchKeyStep> TakeTouchKeySteps() override { return std::exchange(touchKeySteps_, {}); }

    const CTavi_NumberInputBox& NumberKeypad() const { return keypad_; }
    CTavi_StringInputBox& Keyboard() { return keyboard_; }

private:
    struct OwnerRecord {
        uint16_t id = kNoBody;
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint16_t type = 0;
    };

    void RestorePageKeyboard(uint16_t boxKeyboard);
    void OpenNumberKeypad(CTavi_BodyGlo& box, uint8_t mode);
    void CommitNumberKeypad(uint16_t box);
    void CloseNumberKeypadByKey(uint16_t box);
    void SendPlacedKeypadKey(uint8_t code);

    ViewContext& ctx_;
    PopupPages& pages_;
    PageReports& reports_;

    CTavi_NumberInputBox keypad_;
    bool keypadDefined_ = false;
    CTavi_StringInputBox keyboard_;
    OwnerRecord owner_;
    uint16_t request_ = kNoBody;
    std::vector<TouchKeyStep> touchKeySteps_;
};

} // namespace tavi
