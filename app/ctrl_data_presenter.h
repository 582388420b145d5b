#pragma once
// The control-data page without its widgets: which control is chosen, what
// the page shows of it (kind, page state, value fields), which fields and
// buttons are enabled, and the requests its buttons send to the view. The
// widget (app/ctrl_data_page.h) renders Shown() and hands the user's entries
// in; tests drive this class alone.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/body_write.h"
#include "platform/edition.h"
#include "simulator/body_query.h"

namespace tavi {

// What the page's buttons ask of the view (panel commands 10-14).
class CtrlDataRequests {
public:
    virtual ~CtrlDataRequests() = default;
    // The value Set sends, with the page's fields (the chosen control's id,
    // the float, text and data fields).
    virtual void WriteValue(uint32_t value, const CtrlDataFields& fields) = 0;
    virtual void Select(uint16_t id) = 0;
    virtual void Deselect() = 0;
    virtual void SwitchPage(uint16_t page) = 0;
    virtual void ReadValue(uint16_t id) = 0;
};

// The user's entries as the widgets hold them (UTF-8).
struct CtrlDataEntries {
    int stateChoice = -1;   // -1 neither radio
    std::string integer;
    std::string real;
    std::string text;
    std::array<std::string, 4> data;
    int chosenPage = -1;    // -1 none
};

struct CtrlDataEnables {
    bool select = false, deselect = false, set = false, read = false, guiSwitch = false;
    bool radios = false, integer = false, real = false, text = false;
    std::array<bool, 4> data{};
    bool operator==(const CtrlDataEnables&) const = default;
};

// What the page shows.
struct CtrlDataShown {
    std::string kindText;
    std::string pageStateText;
    std::string radio0, radio1;
    int stateChoice = -1;
    std::string integer, real, text;
    std::array<std::string, 4> data;
    CtrlDataEnables enables;
};

// The text field's limit in GBK bytes.
inline constexpr size_t kCtrlDataTextMax = 121;

class CtrlDataPresenter {
public:
    CtrlDataPresenter(Edition edition, CtrlDataRequests& requests);

    // ---- Pushes from the view

    // The view's controls and pages; none (the view is rebuilding) forgets
    // the selection and empties both lists.
    void SetQuery(const BodyQuery* query);
    void SetFileLoaded(bool loaded) { fileLoaded_ = loaded; }
    void SetTouchMode(uint8_t touch);
    void SetPortMode(uint8_t mode);
    // One entry per control and per page; no control chosen.
    void RefreshLists();
    // After a page switch: the chosen control on the shown page or not.
    void UpdateGuiState();
    // The control with this id changed: the shown value is read again.
    void RefreshValue(uint16_t id);

    // ---- The user

    // An entry of the control list; -1 none.
    void ChooseControl(int index);
    // Typing in the control list: the first entry equal to the text is
    // chosen; true when one was.
    bool TypeControl(std::string_view typed);
    // The buttons. Set and GUI Switch read the entries first: a message when
    // one does not hold a value, and then nothing is sent.
    std::optional<std::string> OnSetValue(const CtrlDataEntries& entries);
    void OnSelect();
    void OnDeselect();
    void OnReadValue();
    std::optional<std::string> OnGuiSwitch(const CtrlDataEntries& entries);

    // ---- What the page shows and gives

    const std::vector<std::string>& ControlEntries() const { return controlEntries_; }
    const std::vector<std::string>& PageEntries() const { return pageEntries_; }
    int ChosenIndex() const { return selection_ ? int(selection_->index) : -1; }
    bool OnCurrentPage() const { return onCurrentPage_; }
    CtrlDataShown Shown() const;
    // The fields the value write carries.
    CtrlDataFields Fields() const;

private:
    struct Selection {
        size_t index = 0;
        uint16_t id = 0;
        uint8_t type = 0;
        uint8_t subMode = 0;
        const BodyClass* bodyClass = nullptr;
    };
    struct Values {
        int stateChoice = -1;
        int32_t integer = 0;
        float real = 0.0f;
        std::vector<uint8_t> text;
        std::array<int32_t, 4> data{};
    };

    bool Online() const { return portMode_ == 1 || portMode_ == 2; }
    void ClearSelection(const EditionText& noneText);
    void PlaceOnPage();
    std::optional<BodySnapshot> SelectedSnapshot() const;
    void LoadValues(const BodySnapshot& body, bool truncateFloat);
    CtrlDataEnables Enables() const;
    std::optional<std::string> ReadEntries(const CtrlDataEntries& entries);
    std::optional<uint32_t> ValueToWrite(const BodySnapshot& body);

    Edition edition_;
    CtrlDataRequests& requests_;
    const BodyQuery* query_ = nullptr;
    bool fileLoaded_ = false;
    uint8_t touch_ = 0;
    uint8_t portMode_ = 0;
    std::optional<Selection> selection_;
    bool onCurrentPage_ = false;
    std::string kindText_;
    std::string pageStateText_;
    Values values_;
    int chosenPage_ = -1;
    std::vector<std::string> controlEntries_;
    std::vector<std::string> pageEntries_;
};

} // namespace tavi
