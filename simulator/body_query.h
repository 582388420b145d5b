#pragma once
// What the control-data page reads of the simulated module: the controls of
// every page in the view's list order, each as a snapshot, and the pages with
// their names and runs of that list. The page holds no control: it asks again
// by list index each time it shows one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "controls/body_panel_facts.h"

namespace tavi {

class CTavi_SimulateView;
struct BodyClass;

// A page's names are at most this many bytes of its header, up to a NUL.
inline constexpr size_t kPageNameMax = 120;

struct BodySnapshot {
    uint16_t id = 0xFFFF;
    uint8_t type = 0;
    uint16_t page = 0xFFFF;
    BodyPanelFacts facts;
    // The control's class, whose rules say what the page makes of the facts;
    // none for a control built by hand.
    const BodyClass* bodyClass = nullptr;
};

// A page's controls: list indexes [first, first + count).
struct PageRange {
    size_t first = 0;
    size_t count = 0;

    bool Holds(size_t index) const { return index >= first && index - first < count; }
};

class BodyQuery {
public:
    virtual ~BodyQuery() = default;
    virtual size_t BodyCount() const = 0;
    // Control i of the list of all pages; none past the end.
    virtual std::optional<BodySnapshot> Describe(size_t index) const = 0;
    virtual uint16_t PageCount() const = 0;
    // The page's name decoded from GBK (UTF-8); empty past the page count.
    virtual std::string PageName(uint16_t page) const = 0;
    // 0xFFFF while no page is shown.
    virtual uint16_t CurrentPage() const = 0;
    // Empty for a page without controls or past the page count.
    virtual PageRange RangeOfPage(uint16_t page) const = 0;
};

// The query over a live view; it reads the view at each call.
class ViewBodyQuery final : public BodyQuery {
public:
    explicit ViewBodyQuery(const CTavi_SimulateView& view) : view_(view) {}
    size_t BodyCount() const override;
    std::optional<BodySnapshot> Describe(size_t index) const override;
    uint16_t PageCount() const override;
    std::string PageName(uint16_t page) const override;
    uint16_t CurrentPage() const override;
    PageRange RangeOfPage(uint16_t page) const override;

private:
    const CTavi_SimulateView& view_;
};

// The name field of a page header: up to the first NUL, at most kPageNameMax
// bytes, decoded from GBK; bytes that are not GBK give the empty name.
std::string PageNameOf(std::span<const uint8_t> header);

} // namespace tavi
