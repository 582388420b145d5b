#pragma once
// The page engine of the simulated module: the controls of every page, built
// from the page data at the initial update; the page shown, with its switch,
// back and history; the drawing elements of the page data; showing, hiding,
// enabling and redrawing single controls; and the pop-up input's owner.
// It reports a page switch and flushes the reports through PageReports.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "controls/body_directory.h"
#include "controls/body_event.h"
#include "controls/body_glo.h"
#include "controls/number_keypad/number_keypad.h"
#include "controls/popup_inputs.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "resource/module_packet.h"
#include "resource/resource_format.h"
#include "simulator/page_focus.h"
#include "simulator/page_history.h"
#include "simulator/page_input_elements.h"
#include "simulator/page_transition.h"
#include "simulator/touch_key_steps.h"
#include "simulator/view_context.h"

namespace tavi {

// Per page: its run of the control list and a copy of its page header.
struct PageRecord {
    uint16_t firstBody = kNoIndex;
    uint16_t bodyCount = 0;
    std::array<uint8_t, kGuiPageHeaderSize> header{};
};

// What the page engine asks of the report pipeline: a page switch's report
// and flush, a keyboard commit's report, a keypad commit's after-event step.
class PageReports {
public:
    virtual ~PageReports() = default;
    // send 1 sends the report to the MCU, any other value keeps it for the page actions.
    virtual void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3,
                             uint8_t send) = 0;
    virtual void FlushReports() = 0;
    virtual void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) = 0;
};

class PageEngine : public BodyDirectory, public PopupInputs {
public:
    // A run of the control list: [first, end).
    struct BodyRun {
        size_t first = 0;
        size_t end = 0;
    };

    PageEngine(ViewContext& context, PageReports& reports, PageFocus& focus);

    // Initial update: no controls, no pages, no pop-up; then the pages' controls
    // are built, and the start page shown.
    void DeleteBodies();
    void ResetPages();
    void BuildPageBodies(uint16_t page);
    void ShowStartPage();

    void GuiSwitch(uint16_t page);
    void GuiBack();
    void ReplayDrawElement(uint16_t n);
    // 1 show and enable, 2 hide, anything else disable.
    void SetBodyState(uint16_t id, uint8_t state);
    void HideBody(uint16_t id, bool closePopup);
    void ShowBody(uint16_t id, bool closePopup);
    void RedrawBodiesInRect(uint16_t exceptId, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
    // The controls lying wholly inside a merged control, then its mark cleared.
    void RedrawMerged(CTavi_BodyGlo& body);
    // The same, only when the merged control's background changed.
    void RedrawChangedMerge(CTavi_BodyGlo& body);
    void ReleasePageBodies();
    // A tick of the timer of the control with that id (body_timer_tick.cpp).
    void BodyTimerTick(uint16_t id);

    // The first control with that id among all pages, or on the shown page.
    CTavi_BodyGlo* FindBody(uint16_t id) override;
    CTavi_BodyGlo* FindBodyOnPage(uint16_t id);
    std::span<const std::unique_ptr<CTavi_BodyGlo>> ShownPageBodies() const override;
    // The shown page's run of the control list; empty while no page shows.
    BodyRun ShownRun() const;

    // Pop-up owner (popup_owner.cpp).
    void SetPopupOwner(uint16_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t type);
    uint16_t ClearPopupOwner(uint16_t id);
    bool IsCoveredByPopup(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) const;
    void ClosePopupInput();

    // Pop-up inputs (popup_owner.cpp, number_keypad_input.cpp).

    // Before a new document: the open pop-ups put back what they covered in
    // the old frame, and no step waits.
    void ClosePopupsForReload();
    // A new document: no owner, no request, no keypad defined; the keyboard
    // reads it and draws through the driver.
    void ResetPopups();
    // Set once a page has loaded its number keypad definition.
    bool IsKeypadDefined() const override { return keypadDefined_; }
    // A control's event asked for its pop-up: any open one closes; a control
    // that draws its own opens it and owns it, for the others the request is
    // kept and the number keypad serves those that name a keypad mode.
    void OpenPopupFor(CTavi_BodyGlo& body);
    // A string box's request: the box's own keyboard when it names one, its
    // text, then the keyboard opened beside it and owned by it.
    void OpenKeyboard(const CTavi_BodyGlo& box, const KeyboardRequest& request);
    // A touch offered to the open keyboard first: 0 when it is not on it. A
    // commit writes the text into the bound box and queues its report.
    uint8_t KeyboardTouch(const TouchEvent& touch);
    // A touch offered to an open or placed number keypad; nonzero when consumed.
    uint8_t OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y);
    // The keys and focus moves the key routing is to run next, in order.
    std::vector<TouchKeyStep> TakeTouchKeySteps() { return std::exchange(touchKeySteps_, {}); }
    const CTavi_NumberInputBox& NumberKeypad() const { return keypad_; }
    CTavi_StringInputBox& Keyboard() { return keyboard_; }
    // The control whose last event asked for its pop-up input; kNoBody none.
    uint16_t PopupRequest() const { return popupRequest_; }

    const std::vector<std::unique_ptr<CTavi_BodyGlo>>& Bodies() const { return bodies_; }
    uint16_t PageCount() const { return pageCount_; }
    const PageRecord& PageRecordAt(uint16_t page) const { return pages_[page % kMaxPages]; }
    uint16_t CurrentPage() const { return currentPage_; }
    std::span<const uint8_t> CurrentPageData() const { return currentPageData_; }
    // The shown page's action records to its end; empty when it has none.
    std::span<const uint8_t> ActionList() const { return actionList_; }
    PageHistory& History() { return history_; }
    const PageHistory& History() const { return history_; }
    uint16_t KeyboardElementIndex() const { return keyboardElement_; }
    const std::optional<KeypadElement>& PageKeypad() const { return pageKeypad_; }
    const std::optional<KeyboardElement>& PageKeyboard() const { return pageKeyboard_; }
    uint16_t PopupOwner() const { return popupOwner_.id; }

private:
    struct PopupOwnerRecord {
        uint16_t id = kNoBody;
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint16_t type = 0;
    };

    std::span<const uint8_t> PageBytes(uint16_t page) const;
    void ShowPage(uint16_t page, bool back);
    void LeaveShownPage(bool back);
    bool PrepareTransition(const PageTransition& transition);
    void ReplayPageElements();
    void DrawPageBodies();
    void DrawBodyAtShow(size_t index, bool mergeRedraw);
    void QueuePageSwitchReport(uint16_t page);
    void StopPageTimers();
    std::optional<size_t> FindBodyIndexOnPage(uint16_t id) const;
    void RestoreBodyArea(const CTavi_BodyGlo& body);
    void ShowHiddenBodyOnPage(uint16_t id);
    void RedrawEnableState(CTavi_BodyGlo& body);
    void PairValueBox(CTavi_BodyGlo& body, std::vector<std::pair<uint16_t, uint16_t>>& pending);
    void RestorePageKeyboard(uint16_t boxKeyboard);
    void OpenNumberKeypad(CTavi_BodyGlo& box, uint8_t mode);
    void LoadPageKeypad(const KeypadElement& element);
    void CommitNumberKeypad(uint16_t box);
    void CloseNumberKeypadByKey(uint16_t box);
    void SendPlacedKeypadKey(uint8_t code);

    // Drawing elements (draw_elements.cpp).
    void ExecuteDrawElement(const WalkedFrame& element, uint16_t number);
    void DrawLineElement(const WalkedFrame& e);
    void DrawRectElement(const WalkedFrame& e);
    void DrawFilledRectElement(const WalkedFrame& e);
    void DrawPictureElement(const WalkedFrame& e);
    void DrawTextElement(const WalkedFrame& e);
    void LoadKeypadElement(const WalkedFrame& e);
    void LoadKeyboardElement(const WalkedFrame& e, uint16_t number);
    void SetFontElement(const WalkedFrame& e);
    void SetDrawModeElement(const WalkedFrame& e);
    void PrintAreaElement(const WalkedFrame& e);
    bool VectorFontUsable() const;

    ViewContext& ctx_;
    CTavi_BackBMPDriver& driver_;
    PageReports& reports_;
    PageFocus& focus_;

    std::vector<std::unique_ptr<CTavi_BodyGlo>> bodies_;
    uint16_t pageCount_ = 0;
    std::vector<PageRecord> pages_;
    std::span<const uint8_t> currentPageData_;
    std::span<const uint8_t> actionList_;
    uint16_t currentPage_ = kNoPage;
    bool pageShownSinceLoad_ = false;
    PageHistory history_;
    uint16_t keyboardElement_ = kNoIndex;
    std::optional<KeypadElement> pageKeypad_;
    std::optional<KeyboardElement> pageKeyboard_;

    // Pop-up inputs.
    CTavi_NumberInputBox keypad_{driver_};
    bool keypadDefined_ = false;
    CTavi_StringInputBox keyboard_;
    PopupOwnerRecord popupOwner_;
    uint16_t popupRequest_ = kNoBody;
    std::vector<TouchKeyStep> touchKeySteps_;
};

} // namespace tavi
