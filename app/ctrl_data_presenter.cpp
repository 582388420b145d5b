/*
 * Keeps the control-data page's state apart from its widgets. The view pushes a BodyQuery, touch
 * and port modes, and the presenter rebuilds its control and page lists from the query. Choosing a
 * control records its index, id, type, sub-mode and class, then fills the kind text, page state
 * and value fields through the class's panel rules. Set and GUI Switch first parse the user's
 * entries into values_, all or none, and only then send requests. Enables and Shown are worked out
 * fresh from the stored state on each call.
 */
#include "app/ctrl_data_presenter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ctrl_data_texts.h"
#include "controls/body_class.h"
#include "platform/text_codec.h"

namespace tavi {
namespace {

namespace text = ctrl_data_text;

// A control's row by its class's rules; a control of no class has no kind.
PanelKindRow RowOf(const BodyClass* bodyClass, uint8_t subMode)
{
    // No class or no row rule gives a default row, and KindText turns a row with no kind into an
    // empty string.
    if (!bodyClass || !bodyClass->panel.row)
        return {};
    return bodyClass->panel.row(subMode);
}

std::string KindText(Edition edition, const PanelKindRow& row, uint8_t subMode)
{
    if (!row.kind)
        return {};
    std::string kind = Pick(edition, *row.kind);
    // Only the first "%d" is replaced, by the sub-mode in decimal: with sub-mode 3, the "%d" shows
    // as 3.
    size_t at = kind.find("%d");
    if (at != std::string::npos)
        kind.replace(at, 2, std::to_string(subMode));
    return kind;
}

// Cut toward zero to that many decimal places.
float TruncateDecimals(float value, uint8_t decimals)
{
    // The work is done in double so the product keeps more precision than float. 3.14159 at 2
    // decimals gives trunc(314.159)/100 = 3.14, and -2.789 at 1 decimal gives -2.7, because trunc
    // cuts toward zero.
    double scale = std::pow(10.0, decimals);
    return float(std::trunc(double(value) * scale) / scale);
}

std::string FloatText(float value)
{
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 2.5 shows as 2.5 and 1234567
    // shows as 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}

std::optional<int32_t> ParseInt(const std::string& s)
{
    // errno is cleared first because strtoll sets ERANGE on overflow but never clears it.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // Trailing spaces and tabs are accepted, and strtoll already skips leading whitespace.
    // Anything else after the digits, such as "12a", rejects the whole entry.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // An entry with no digits, including an empty one, leaves end at the start and fails. Values
    // outside int32, such as 3000000000, also fail rather than wrap.
    if (end == s.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return int32_t(v);
}

std::optional<float> ParseFloat(const std::string& s)
{
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // isfinite rejects "inf", "nan" and values that strtof overflows to infinity.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// At most kCtrlDataTextMax bytes, never half a double-byte character.
std::vector<uint8_t> CutGbk(std::vector<uint8_t> bytes)
{
    // Any byte from 0x81 up is taken as the lead of a two-byte character. With 120 single bytes
    // followed by a lead byte, end is 120 and 120 + 2 > 121 stops the walk, so the lead byte and
    // its trail byte are both dropped.
    size_t end = 0;
    while (end < bytes.size()) {
        size_t step = bytes[end] >= 0x81 ? 2 : 1;
        if (end + step > kCtrlDataTextMax)
            break;
        end += step;
    }
    // A lone lead byte at the very end can push end one past the size; min keeps the resize within
    // the bytes held.
    bytes.resize(std::min(end, bytes.size()));
    return bytes;
}

} // namespace

CtrlDataPresenter::CtrlDataPresenter(Edition edition, CtrlDataRequests& requests)
    : edition_(edition), requests_(requests)
{
    // Before any list is filled, the kind text already shows the none-chosen text.
    kindText_ = Pick(edition_, text::kNoneAfterFill);
}

// ---- Pushes from the view

void CtrlDataPresenter::SetQuery(const BodyQuery* query)
{
    query_ = query;
    // A null query drops the selection along with both lists, so nothing chosen refers to the
    // view's old controls.
    if (!query_) {
        controlEntries_.clear();
        pageEntries_.clear();
        ClearSelection(text::kNoneAfterFill);
    }
}

void CtrlDataPresenter::SetTouchMode(uint8_t touch)
{
    touch_ = touch;
}

void CtrlDataPresenter::SetPortMode(uint8_t mode)
{
    portMode_ = mode;
}

void CtrlDataPresenter::RefreshLists()
{
    controlEntries_.clear();
    pageEntries_.clear();
    // Rebuilding the lists always drops the selection, because an index may now name a different
    // control.
    ClearSelection(text::kNoneAfterFill);
    if (!query_)
        return;
    for (size_t i = 0; i < query_->BodyCount(); ++i)
        controlEntries_.push_back(std::to_string(query_->Describe(i)->id));
    for (uint16_t page = 0; page < query_->PageCount(); ++page)
        pageEntries_.push_back("NO:" + std::to_string(page) + " \"" + query_->PageName(page) + "\"");
}

void CtrlDataPresenter::UpdateGuiState()
{
    // The flag is reset first so that it stays false when nothing is chosen.
    onCurrentPage_ = false;
    if (selection_)
        PlaceOnPage();
}

void CtrlDataPresenter::RefreshValue(uint16_t id)
{
    // Only the chosen control is reloaded; a change to any other id is ignored.
    if (!selection_ || selection_->id != id)
        return;
    std::optional<BodySnapshot> body = SelectedSnapshot();
    // If the list was rebuilt under the selection, there is no snapshot and the shown values stay
    // as they were.
    if (!body)
        return;
    // The sub-mode is refreshed so that Enables and Shown follow the control's new mode. Unlike in
    // ChooseControl, the float is loaded without truncation here.
    selection_->subMode = body->facts.subMode;
    LoadValues(*body, false);
}

// ---- Choosing a control

void CtrlDataPresenter::ChooseControl(int index)
{
    // Values and page state are reset before the lookup, so any field the new control's class does
    // not fill shows zero instead of the previous control's value.
    values_ = {};
    pageStateText_.clear();
    std::optional<BodySnapshot> body;
    // An index of -1 never reaches Describe. An index for which the query gives no snapshot ends
    // as no choice.
    if (query_ && index >= 0)
        body = query_->Describe(size_t(index));
    if (!body) {
        ClearSelection(text::kNoneChosen);
        return;
    }
    // selection_ must be set before PlaceOnPage, which reads its index.
    selection_ = Selection{size_t(index), body->id, body->type, body->facts.subMode, body->bodyClass};
    PlaceOnPage();
    kindText_ = KindText(edition_, RowOf(body->bodyClass, body->facts.subMode), body->facts.subMode);
    LoadValues(*body, true);
}

bool CtrlDataPresenter::TypeControl(std::string_view typed)
{
    // An empty text matches nothing.
    if (typed.empty())
        return false;
    // Only ASCII A-Z are folded, so the comparison is case-blind for letters and exact for
    // everything else.
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return out;
    };
    std::string wanted = lower(typed);
    // The first equal entry wins, and it is chosen exactly as a click would choose it, which
    // resets the values.
    for (size_t i = 0; i < controlEntries_.size(); ++i) {
        if (lower(controlEntries_[i]) == wanted) {
            ChooseControl(int(i));
            return true;
        }
    }
    return false;
}

void CtrlDataPresenter::ClearSelection(const EditionText& noneText)
{
    // All fields derived from the selection are reset together so that Enables and Shown never see
    // a half-cleared choice; each caller passes its own none text.
    selection_.reset();
    onCurrentPage_ = false;
    pageStateText_.clear();
    kindText_ = Pick(edition_, noneText);
    values_ = {};
}

// The chosen entry lies in the shown page's run of the list, or not.
void CtrlDataPresenter::PlaceOnPage()
{
    // Without a query, onCurrentPage_ ends false. A current page at or past PageCount also counts
    // as off the page.
    uint16_t page = query_ ? query_->CurrentPage() : kNoBody;
    onCurrentPage_ = query_ && page < query_->PageCount() && query_->RangeOfPage(page).Holds(selection_->index);
    pageStateText_ = Pick(edition_, onCurrentPage_ ? text::kCurrentGui : text::kHidden);
}

// The control at the chosen index while it is still the one chosen: a list
// rebuilt under the page gives none.
std::optional<BodySnapshot> CtrlDataPresenter::SelectedSnapshot() const
{
    // The index is bounds-checked before Describe is called. Both id and type must match the
    // recorded ones, so a different control now at that index counts as gone.
    if (!selection_ || !query_ || selection_->index >= query_->BodyCount())
        return std::nullopt;
    std::optional<BodySnapshot> body = query_->Describe(selection_->index);
    if (!body || body->id != selection_->id || body->type != selection_->type)
        return std::nullopt;
    return body;
}

// The fields the control's class fills from its facts; the others keep their values.
void CtrlDataPresenter::LoadValues(const BodySnapshot& body, bool truncateFloat)
{
    // A class without a shown rule leaves every field as it was.
    if (!body.bodyClass || !body.bodyClass->panel.shown)
        return;
    const BodyPanelFacts& f = body.facts;
    PanelShownValues shown = body.bodyClass->panel.shown(f);
    // Each field is written only when the rule gives it a value, so the reset in ChooseControl
    // decides what the other fields show.
    if (shown.stateChoice)
        values_.stateChoice = *shown.stateChoice;
    if (shown.integer)
        values_.integer = *shown.integer;
    if (shown.real)
        values_.real = truncateFloat ? TruncateDecimals(*shown.real, f.decimals) : *shown.real;
    if (shown.data)
        std::copy(shown.data->begin(), shown.data->end(), values_.data.begin());
    if (shown.text)
        values_.text = std::move(*shown.text);
}

// ---- Enables

CtrlDataEnables CtrlDataPresenter::Enables() const
{
    CtrlDataEnables on;
    // Offline, meaning any port mode other than 1 or 2, nothing is enabled, not even GUI Switch.
    if (!Online())
        return on;
    on.guiSwitch = true;
    if (!selection_)
        return on;
    // Touch mode 0 is required only for Select and Deselect; Set and Read depend on the row alone.
    bool free = touch_ == 0;
    PanelKindRow row = RowOf(selection_->bodyClass, selection_->subMode);
    on.select = row.selectable && free;
    on.deselect = free;
    on.set = row.settable;
    on.read = row.readable;
    on.radios = row.field == PanelField::Radios;
    on.integer = row.field == PanelField::Integer;
    on.real = row.field == PanelField::Real;
    on.text = row.field == PanelField::Text;
    // Clock rows enable data fields 0 to 2. Wave rows enable the first subMode fields: sub-mode 2
    // enables data 0 and 1, and sub-mode 4 or more enables all four.
    for (size_t k = 0; k < 4; ++k) {
        bool clock = row.field == PanelField::Clock && k < 3;
        bool wave = row.field == PanelField::Wave && selection_->subMode > k;
        on.data[k] = clock || wave;
    }
    return on;
}

// ---- Shown fields

CtrlDataShown CtrlDataPresenter::Shown() const
{
    CtrlDataShown shown;
    shown.kindText = kindText_;
    shown.pageStateText = pageStateText_;
    // With nothing chosen, a default row is used, so the radios show kStatus0 and kStatus1.
    PanelKindRow row = selection_ ? RowOf(selection_->bodyClass, selection_->subMode) : PanelKindRow{};
    shown.radio0 = Pick(edition_, row.radio0 ? *row.radio0 : text::kStatus0);
    shown.radio1 = Pick(edition_, row.radio1 ? *row.radio1 : text::kStatus1);
    shown.stateChoice = values_.stateChoice;
    shown.integer = std::to_string(values_.integer);
    shown.real = FloatText(values_.real);
    // Text that does not decode from GBK is shown as empty.
    shown.text = GbkToUtf8(values_.text).value_or(std::string());
    for (size_t k = 0; k < 4; ++k)
        shown.data[k] = std::to_string(values_.data[k]);
    shown.enables = Enables();
    return shown;
}

CtrlDataFields CtrlDataPresenter::Fields() const
{
    CtrlDataFields fields;
    // With nothing chosen, the id is kNoBody.
    fields.selectedId = selection_ ? selection_->id : kNoBody;
    fields.floatValue = values_.real;
    fields.text = values_.text;
    for (size_t k = 0; k < 4; ++k)
        fields.data[k] = uint16_t(values_.data[k]);
    return fields;
}

// ---- Buttons

// All entries or none: a field that holds no value leaves every stored value as it was.
std::optional<std::string> CtrlDataPresenter::ReadEntries(const CtrlDataEntries& entries)
{
    // Parsing works on a copy. The first field that fails returns its message and leaves values_
    // and chosenPage_ untouched.
    Values read = values_;
    read.stateChoice = entries.stateChoice;
    // Every field is parsed, whichever fields the control shows, in the order integer, float,
    // text, data. An empty integer entry therefore blocks both Set and GUI Switch.
    std::optional<int32_t> integer = ParseInt(entries.integer);
    if (!integer)
        return Pick(edition_, text::kNeedInteger);
    read.integer = *integer;
    std::optional<float> real = ParseFloat(entries.real);
    if (!real)
        return Pick(edition_, text::kNeedNumber);
    read.real = *real;
    std::optional<std::vector<uint8_t>> gbk = Utf8ToGbk(entries.text);
    if (!gbk)
        return Pick(edition_, text::kNeedGbkText);
    // The text is converted to GBK and cut to 121 bytes on a character boundary.
    read.text = CutGbk(std::move(*gbk));
    for (size_t k = 0; k < 4; ++k) {
        std::optional<int32_t> d = ParseInt(entries.data[k]);
        // A data field that fails gives the same message as the integer field.
        if (!d)
            return Pick(edition_, text::kNeedInteger);
        read.data[k] = *d;
    }
    values_ = std::move(read);
    chosenPage_ = entries.chosenPage;
    return std::nullopt;
}

std::optional<std::string> CtrlDataPresenter::OnSetValue(const CtrlDataEntries& entries)
{
    // The entries are stored even when no control is chosen; in that case nothing is sent and no
    // message is given.
    if (std::optional<std::string> message = ReadEntries(entries))
        return message;
    std::optional<BodySnapshot> body = SelectedSnapshot();
    if (!body)
        return std::nullopt;
    // ValueToWrite may cut values_.integer, and Fields() is built after that happens.
    if (std::optional<uint32_t> value = ValueToWrite(*body))
        requests_.WriteValue(*value, Fields());
    return std::nullopt;
}

// The value the write sends, by the control's class: cut to the control's
// range where the type has one (and the cut value shown); none where the
// type takes no write.
std::optional<uint32_t> CtrlDataPresenter::ValueToWrite(const BodySnapshot& body)
{
    if (!body.bodyClass || !body.bodyClass->panel.value)
        return std::nullopt;
    // The class's value rule may rewrite entry.integer, for example by cutting it to the control's
    // maximum. Storing it back makes the next Shown display the cut value.
    PanelEntry entry{values_.stateChoice, values_.integer};
    std::optional<uint32_t> value = body.bodyClass->panel.value(body.facts, entry);
    values_.integer = entry.integer;
    return value;
}

void CtrlDataPresenter::OnSelect()
{
    // Select is sent only for a control on the shown page.
    if (selection_ && onCurrentPage_)
        requests_.Select(selection_->id);
}

void CtrlDataPresenter::OnDeselect()
{
    // Deselect is sent even when no control is chosen.
    requests_.Deselect();
}

void CtrlDataPresenter::OnReadValue()
{
    if (selection_)
        requests_.ReadValue(selection_->id);
}

std::optional<std::string> CtrlDataPresenter::OnGuiSwitch(const CtrlDataEntries& entries)
{
    if (std::optional<std::string> message = ReadEntries(entries))
        return message;
    // A page index of -1, or one past the page list, sends nothing and gives no message.
    if (chosenPage_ >= 0 && size_t(chosenPage_) < pageEntries_.size())
        requests_.SwitchPage(uint16_t(chosenPage_));
    return std::nullopt;
}

} // namespace tavi
