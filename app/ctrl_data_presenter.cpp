#include "app/ctrl_data_presenter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ctrl_data_rows.h"
#include "app/ctrl_data_texts.h"
#include "controls/drop_down_list/drop_down_list.h"
#include "platform/text_codec.h"

namespace tavi {
namespace {

namespace text = ctrl_data_text;

constexpr uint8_t kAnimationRunning = 0;   // mode 0's current state while it runs
constexpr uint8_t kAnimationDynamic = 1;   // mode 1's current state while it moves
constexpr uint8_t kAnimationAnimating = 255; // mode 3's current state while it moves

std::string KindText(Edition edition, const KindRow& row, uint8_t subMode)
{
    if (!row.kind)
        return {};
    std::string kind = Pick(edition, *row.kind);
    size_t at = kind.find("%d");
    if (at != std::string::npos)
        kind.replace(at, 2, std::to_string(subMode));
    return kind;
}

// Cut toward zero to that many decimal places.
float TruncateDecimals(float value, uint8_t decimals)
{
    double scale = std::pow(10.0, decimals);
    return float(std::trunc(double(value) * scale) / scale);
}

std::string FloatText(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}

std::optional<int32_t> ParseInt(const std::string& s)
{
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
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
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// At most kCtrlDataTextMax bytes, never half a double-byte character.
std::vector<uint8_t> CutGbk(std::vector<uint8_t> bytes)
{
    size_t end = 0;
    while (end < bytes.size()) {
        size_t step = bytes[end] >= 0x81 ? 2 : 1;
        if (end + step > kCtrlDataTextMax)
            break;
        end += step;
    }
    bytes.resize(std::min(end, bytes.size()));
    return bytes;
}

} // namespace

CtrlDataPresenter::CtrlDataPresenter(Edition edition, CtrlDataRequests& requests)
    : edition_(edition), requests_(requests)
{
    kindText_ = Pick(edition_, text::kNoneAfterFill);
}

// ---- Pushes from the view

void CtrlDataPresenter::SetQuery(const BodyQuery* query)
{
    query_ = query;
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
    onCurrentPage_ = false;
    if (selection_)
        PlaceOnPage();
}

void CtrlDataPresenter::RefreshValue(uint16_t id)
{
    if (!selection_ || selection_->id != id)
        return;
    std::optional<BodySnapshot> body = SelectedSnapshot();
    if (!body)
        return;
    selection_->subMode = body->facts.subMode;
    LoadValues(*body, false);
}

// ---- Choosing a control

void CtrlDataPresenter::ChooseControl(int index)
{
    values_ = {};
    pageStateText_.clear();
    std::optional<BodySnapshot> body;
    if (query_ && index >= 0)
        body = query_->Describe(size_t(index));
    if (!body) {
        ClearSelection(text::kNoneChosen);
        return;
    }
    selection_ = Selection{size_t(index), body->id, body->type, body->facts.subMode};
    PlaceOnPage();
    kindText_ = KindText(edition_, CtrlDataRowFor(body->type, body->facts.subMode), body->facts.subMode);
    LoadValues(*body, true);
}

bool CtrlDataPresenter::TypeControl(std::string_view typed)
{
    if (typed.empty())
        return false;
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return out;
    };
    std::string wanted = lower(typed);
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
    selection_.reset();
    onCurrentPage_ = false;
    pageStateText_.clear();
    kindText_ = Pick(edition_, noneText);
    values_ = {};
}

// The chosen entry lies in the shown page's run of the list, or not.
void CtrlDataPresenter::PlaceOnPage()
{
    uint16_t page = query_ ? query_->CurrentPage() : kNoBody;
    onCurrentPage_ = query_ && page < query_->PageCount() && query_->RangeOfPage(page).Holds(selection_->index);
    pageStateText_ = Pick(edition_, onCurrentPage_ ? text::kCurrentGui : text::kHidden);
}

// The control at the chosen index while it is still the one chosen: a list
// rebuilt under the page gives none.
std::optional<BodySnapshot> CtrlDataPresenter::SelectedSnapshot() const
{
    if (!selection_ || !query_ || selection_->index >= query_->BodyCount())
        return std::nullopt;
    std::optional<BodySnapshot> body = query_->Describe(selection_->index);
    if (!body || body->id != selection_->id || body->type != selection_->type)
        return std::nullopt;
    return body;
}

void CtrlDataPresenter::LoadValues(const BodySnapshot& body, bool truncateFloat)
{
    const BodyPanelFacts& f = body.facts;
    switch (CtrlDataRulesFor(body.type).load) {
    case LoadRule::Integer: values_.integer = int32_t(f.integer); break;
    case LoadRule::AnimationMode: LoadAnimation(f); break;
    case LoadRule::UserClock:
        if (f.subMode != 0)
            values_.data = {f.data[0], f.data[1], f.data[2], values_.data[3]};
        break;
    case LoadRule::OwnQrText: values_.text = f.subMode ? std::vector<uint8_t>{} : f.text; break;
    case LoadRule::ToggleState:
        if (IsToggleButtonKind(f.subMode))
            values_.stateChoice = f.state;
        break;
    case LoadRule::NumberFormat:
        if (IsIntegerNumberFormat(f.subMode))
            values_.integer = int32_t(f.integer);
        else
            values_.real = truncateFloat ? TruncateDecimals(f.real, f.decimals) : f.real;
        break;
    case LoadRule::Text: values_.text = f.text; break;
    case LoadRule::None: break;
    }
}

void CtrlDataPresenter::LoadAnimation(const BodyPanelFacts& f)
{
    if (f.subMode == 0)
        values_.stateChoice = f.state == kAnimationRunning ? 0 : 1;
    else if (f.subMode == 1)
        values_.stateChoice = f.state == kAnimationDynamic ? 1 : 0;
    else if (f.subMode == 2)
        values_.integer = int32_t(f.integer);
    else if (f.subMode == 3)
        values_.integer = f.state == kAnimationAnimating ? kAnimationAnimating : int32_t(f.integer);
}

// ---- Enables

CtrlDataEnables CtrlDataPresenter::Enables() const
{
    CtrlDataEnables on;
    if (!Online())
        return on;
    on.guiSwitch = true;
    if (!selection_)
        return on;
    bool free = touch_ == 0;
    KindRow row = CtrlDataRowFor(selection_->type, selection_->subMode);
    on.select = row.selectable && free;
    on.deselect = free;
    on.set = row.settable;
    on.read = row.readable;
    on.radios = row.field == ValueField::Radios;
    on.integer = row.field == ValueField::Integer;
    on.real = row.field == ValueField::Real;
    on.text = row.field == ValueField::Text;
    for (size_t k = 0; k < 4; ++k) {
        bool clock = row.field == ValueField::Clock && k < 3;
        bool wave = row.field == ValueField::Wave && selection_->subMode > k;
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
    KindRow row = selection_ ? CtrlDataRowFor(selection_->type, selection_->subMode) : KindRow{};
    shown.radio0 = Pick(edition_, *row.radio0);
    shown.radio1 = Pick(edition_, *row.radio1);
    shown.stateChoice = values_.stateChoice;
    shown.integer = std::to_string(values_.integer);
    shown.real = FloatText(values_.real);
    shown.text = GbkToUtf8(values_.text).value_or(std::string());
    for (size_t k = 0; k < 4; ++k)
        shown.data[k] = std::to_string(values_.data[k]);
    shown.enables = Enables();
    return shown;
}

CtrlDataFields CtrlDataPresenter::Fields() const
{
    CtrlDataFields fields;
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
    Values read = values_;
    read.stateChoice = entries.stateChoice;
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
    read.text = CutGbk(std::move(*gbk));
    for (size_t k = 0; k < 4; ++k) {
        std::optional<int32_t> d = ParseInt(entries.data[k]);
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
    if (std::optional<std::string> message = ReadEntries(entries))
        return message;
    std::optional<BodySnapshot> body = SelectedSnapshot();
    if (!body)
        return std::nullopt;
    if (std::optional<uint32_t> value = ValueToWrite(*body))
        requests_.WriteValue(*value);
    return std::nullopt;
}

// The value the write sends by type, cut to the control's range where the
// type has one (and the cut value shown); none where the type takes no write.
std::optional<uint32_t> CtrlDataPresenter::ValueToWrite(const BodySnapshot& body)
{
    const BodyPanelFacts& f = body.facts;
    int32_t& v = values_.integer;
    switch (CtrlDataRulesFor(body.type).write) {
    case WriteRule::ClampToMaximum:
        if (uint32_t(v) > f.maximum)
            v = int32_t(f.maximum);
        return uint32_t(v);
    case WriteRule::ClampToMaximum16:
        if (int64_t(v) > int64_t(uint16_t(f.maximum)))
            v = int32_t(uint16_t(f.maximum));
        return uint32_t(v);
    case WriteRule::ClampToItems:
        if (v < 0 || f.maximum == 0)
            v = kComboNoSelection;
        else if (v != kComboNoSelection && int64_t(v) >= int64_t(f.maximum))
            v = int32_t(f.maximum) - 1;
        return uint32_t(v);
    case WriteRule::AnimationMode: return AnimationValue(f);
    case WriteRule::ToggleState:
        if (IsToggleButtonKind(f.subMode))
            return uint32_t(values_.stateChoice);
        return std::nullopt;
    case WriteRule::NumberFormat: return IsIntegerNumberFormat(f.subMode) ? uint32_t(v) : 0u;
    case WriteRule::FieldsOnly: return 0u;
    case WriteRule::None: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<uint32_t> CtrlDataPresenter::AnimationValue(const BodyPanelFacts& f) const
{
    if (f.subMode == 0)
        return values_.stateChoice == 0 ? 1u : 0u;
    if (f.subMode == 1)
        return uint32_t(values_.stateChoice) & 0xFF;
    if (f.subMode == 2 || f.subMode == 3)
        return uint32_t(values_.integer);
    return std::nullopt;
}

void CtrlDataPresenter::OnSelect()
{
    if (selection_ && onCurrentPage_)
        requests_.Select(selection_->id);
}

void CtrlDataPresenter::OnDeselect()
{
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
    if (chosenPage_ >= 0 && size_t(chosenPage_) < pageEntries_.size())
        requests_.SwitchPage(uint16_t(chosenPage_));
    return std::nullopt;
}

} // namespace tavi
