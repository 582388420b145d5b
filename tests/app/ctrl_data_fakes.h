#pragma once
// A control list and page table in memory for the control-data page's tests,
// and a recorder of the page's requests.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ctrl_data_presenter.h"
#include "simulator/body_query.h"

namespace tavi::test {

struct FakePage {
    std::string name;
    size_t first = 0;
    size_t count = 0;
};

class FakeBodyQuery : public BodyQuery {
public:
    std::vector<BodySnapshot> bodies;
    std::vector<FakePage> pages;
    uint16_t current = 0;

    size_t BodyCount() const override { return bodies.size(); }
    std::optional<BodySnapshot> Describe(size_t index) const override
    {
        if (index >= bodies.size())
            return std::nullopt;
        return bodies[index];
    }
    uint16_t PageCount() const override { return uint16_t(pages.size()); }
    std::string PageName(uint16_t page) const override { return page < pages.size() ? pages[page].name : ""; }
    uint16_t CurrentPage() const override { return current; }
    PageRange RangeOfPage(uint16_t page) const override
    {
        return page < pages.size() ? PageRange{pages[page].first, pages[page].count} : PageRange{};
    }
};

// Every request as "code value" (10-14 as the panel numbers them), and the
// fields of the last value write.
class RecordingRequests : public CtrlDataRequests {
public:
    std::vector<std::string> sent;
    CtrlDataFields writtenFields;

    void WriteValue(uint32_t value, const CtrlDataFields& fields) override
    {
        Add(10, value);
        writtenFields = fields;
    }
    void Select(uint16_t id) override { Add(11, id); }
    void Deselect() override { Add(12, 0); }
    void SwitchPage(uint16_t page) override { Add(13, page); }
    void ReadValue(uint16_t id) override { Add(14, id); }

private:
    void Add(int code, uint32_t value) { sent.push_back(std::to_string(code) + " " + std::to_string(value)); }
};

} // namespace tavi::test
