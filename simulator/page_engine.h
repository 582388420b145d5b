#pragma once
// The page engine of the simulated module: the controls of every page, built
// from the page data at the initial update; the page shown, with its switch,
// back and history; the drawing elements of the page data; showing, hiding,
// enabling and redrawing single controls; the update pass after every event.
// It reports a page switch and flushes the reports through PageReports, and
// loads, shows and closes the pop-up inputs (PagePopups) with its pages.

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
#include "resource/module_packet.h"
#include "resource/resource_format.h"
#include "simulator/input_rooms.h"
#include "simulator/page_focus.h"
#include "simulator/page_history.h"
#include "simulator/page_input_elements.h"
#include "simulator/page_reports.h"
#include "simulator/page_transition.h"
#include "simulator/page_popups.h"
#include "simulator/popup_pages.h"
#include "simulator/report_pages.h"
#include "simulator/serial_rooms.h"
#include "simulator/view_context.h"

namespace tavi {

// Per page: its run of the control list and a copy of its page header.
struct PageRecord {
    uint16_t firstBody = kNoIndex;
    uint16_t bodyCount = 0;
    std::array<uint8_t, kGuiPageHeaderSize> header{};
};

class PageEngine : public BodyDirectory, public PopupPages, public ReportPages, public InputPages, public SerialPages {
public:
    PageEngine(ViewContext& context, PageReports& reports, PageFocus& focus, PagePopups& popups);

    // Initial update: no controls, no pages, no pop-up; then the pages' controls
    // are built, and the start page shown.
    void DeleteBodies();
    void ResetPages();
    void BuildPageBodies(uint16_t page);
    void ShowStartPage();

    void GuiSwitch(uint16_t page) override;
    void GuiBack() override;
    void ReplayDrawElement(uint16_t n) override;
    // 1 show and enable, 2 hide, anything else disable.
    void SetBodyState(uint16_t id, uint8_t state) override;
    void HideBody(uint16_t id, bool closePopup);
    void ShowBody(uint16_t id, bool closePopup);
    void RedrawBodiesInRect(uint16_t exceptId, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
    // The controls lying wholly inside a merged control, then its mark cleared.
    void RedrawMerged(CTavi_BodyGlo& body);
    // The same, only when the merged control's background changed.
    void RedrawChangedMerge(CTavi_BodyGlo& body) override;
    void ReleasePageBodies();
    // The update pass after every event (page_engine_update_pass.cpp): the shown
    // page's controls draw what changed; kNoBody: every one of them.
    void UpdatePageBodies(uint16_t exceptId) override;
    // A tick of the timer of the control with that id (body_timer_tick.cpp).
    void BodyTimerTick(uint16_t id);

    // The first control with that id among all pages, or on the shown page.
    CTavi_BodyGlo* FindBody(uint16_t id) override;
    CTavi_BodyGlo* FindBodyOnPage(uint16_t id);
    std::span<const std::unique_ptr<CTavi_BodyGlo>> ShownPageBodies() const override;
    // The shown page's run of the control list; empty while no page shows.
    BodyRun ShownRun() const override;
    CTavi_BodyGlo& BodyAt(size_t index) override { return *bodies_[index]; }
    // A page is shown on a frame buffer.
    bool PageShown() const override { return currentPage_ < pageCount_ && !ctx_.frame.empty(); }

    const std::vector<std::unique_ptr<CTavi_BodyGlo>>& Bodies() const override { return bodies_; }
    uint16_t PageCount() const { return pageCount_; }
    const PageRecord& PageRecordAt(uint16_t page) const { return pages_[page % kMaxPages]; }
    uint16_t CurrentPage() const override { return currentPage_; }
    std::span<const uint8_t> CurrentPageData() const { return currentPageData_; }
    // The shown page's action records to its end; empty when it has none.
    std::span<const uint8_t> ActionList() const override { return actionList_; }
    PageHistory& History() { return history_; }
    const PageHistory& History() const { return history_; }
    uint16_t KeyboardElementIndex() const override { return keyboardElement_; }
    const std::optional<KeypadElement>& PageKeypad() const { return pageKeypad_; }
    const std::optional<KeyboardElement>& PageKeyboard() const { return pageKeyboard_; }

private:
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
    void RedrawValueBox(CTavi_BodyGlo& bar);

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
    PagePopups& popups_;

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
};

} // namespace tavi
