// The soft keyboard's touch: which key is under the finger and held, and
// what a released key does.

#include <algorithm>

#include "controls/soft_keyboard/address_entry.h"
#include "controls/soft_keyboard/full_width_symbols.h"
#include "controls/soft_keyboard/pinyin_lookup.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

// XOR with all bits set inverts a key's rectangle; a second XOR restores it, which is how a held
// key is released.
constexpr uint16_t kKeyXor = 0xFFFF;
constexpr uint8_t kMaxPinyinLetters = 8;

// Key codes.
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyClear = 12;
constexpr uint8_t kKeyCommit = 13;
constexpr uint8_t kKeyShift = 18;
constexpr uint8_t kKeyClose = 27;
// Codes 128 to 136 are the nine candidate slots, 128 + i for slot i.
constexpr uint8_t kFirstCandidateKey = 128;
constexpr uint8_t kLastCandidateKey = 136;
constexpr uint8_t kKeyPinyinOrLetters = 144;
constexpr uint8_t kKeySymbolsOrDigits = 145;
constexpr uint8_t kKeyLetterCase = 146;
constexpr uint8_t kKeyPrevious = 149;
constexpr uint8_t kKeyNext = 150;

bool IsTouchDown(uint8_t kind)
{
    // Kinds 2 and 3 hold a key; FindAndHold handles every other kind as a release.
    return kind == 2 || kind == 3;
}

bool Contains(const KeyEntry& k, uint16_t x, uint16_t y)
{
    return x >= k.left && x <= k.right && y >= k.top && y <= k.bottom;
}

bool SameKey(const KeyEntry& a, const KeyEntry& b)
{
    // Code and rectangle both count, so keys that share a code but sit at different places are
    // different keys.
    return a.code == b.code && a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

KeyEntry Offset(const KeyEntry& k, uint32_t dx, uint32_t dy)
{
    // Sums are done in 32 bits and saturate at 0xFFFF rather than wrapping.
    auto clamp = [](uint32_t v) { return uint16_t(std::min<uint32_t>(v, 0xFFFF)); };
    return {k.code, clamp(k.left + dx), clamp(k.top + dy), clamp(k.right + dx), clamp(k.bottom + dy)};
}

// A byte above 0x80 before the caret is the second half of a GBK pair.
bool IsDoubleByte(uint8_t byte)
{
    return byte > 0x80;
}

} // namespace

// ---- Finding and holding keys

KeyEntry CTavi_StringInputBox::AbsolutePageKey(int index) const
{
    return Offset(PageKeys[CurrentPage][size_t(index)], uint32_t(Left) + PageOriginX, uint32_t(Top) + PageOriginY);
}

KeyEntry CTavi_StringInputBox::AbsolutePagingKey(int index) const
{
    return Offset(PagingKeys[size_t(index)], Left, Top);
}

int CTavi_StringInputBox::FindPageKey(uint16_t x, uint16_t y) const
{
    // A page index out of range finds nothing, and points above or to the left of the page origin
    // are skipped without a search.
    if (CurrentPage >= kKeyboardPages || x < uint32_t(Left) + PageOriginX || y < uint32_t(Top) + PageOriginY)
        return -1;
    for (size_t k = 0; k < kKeysPerPage && PageKeys[CurrentPage][k].code != 0; ++k)
        if (Contains(AbsolutePageKey(int(k)), x, y))
            return int(k);
    return -1;
}

int CTavi_StringInputBox::FindPagingKey(uint16_t x, uint16_t y) const
{
    for (size_t k = 0; k < PagingKeys.size(); ++k)
        if (PagingKeys[k].code != 0 && Contains(AbsolutePagingKey(int(k)), x, y))
            return int(k);
    return -1;
}

int CTavi_StringInputBox::FindCandidate(uint16_t x, uint16_t y) const
{
    KeyEntry line{1, uint16_t(Left + CandidateLine.left), uint16_t(Top + CandidateLine.top),
                  uint16_t(Left + CandidateLine.left + CandidateLine.width - 1),
                  uint16_t(Top + CandidateLine.top + CandidateLine.height - 1)};
    // Only touches on the candidate line reach the slots; unused slots have code 0.
    if (!Contains(line, x, y))
        return -1;
    for (size_t k = 0; k < Slots.size(); ++k)
        if (Slots[k].code != 0 && Contains(Slots[k], x, y))
            return int(k);
    return -1;
}

void CTavi_StringInputBox::Invert(const KeyEntry& key, uint16_t color)
{
    driver_->XorRect(key.left, key.top, key.right, key.bottom, color);
}

uint8_t CTavi_StringInputBox::OnTouch(uint8_t kind, uint16_t x, uint16_t y)
{
    if (!Shown || !driver_)
        return 0;
    bool acted = false;
    uint8_t result = FindAndHold(kind, x, y, acted);
    // acted makes an action's own result final, even when it is 0.
    if (result != 0 || acted)
        return result;
    // Touches strictly inside the border are swallowed even when they are off every key; outside
    // it, 0 lets the caller pass the touch on.
    bool inside = x > Left && x < uint32_t(Left) + Width - 1 && y > Top && y < uint32_t(Top) + Height - 1;
    return inside ? kKeyboardConsumed : 0;
}

// The page keys, the paging keys and the candidate slots in turn, each group
// with its own held key: a press holds (and inverts) the key under the
// finger; a release lets it go and acts when the finger is still on it.
uint8_t CTavi_StringInputBox::FindAndHold(uint8_t kind, uint16_t x, uint16_t y, bool& acted)
{
    struct Group {
        KeyEntry& held;
        uint16_t color;
        KeyEntry found;
        bool any;
    };
    int page = FindPageKey(x, y), paging = FindPagingKey(x, y), slot = FindCandidate(x, y);
    std::array<Group, 3> groups = {{
        {HeldKey, kKeyXor, page >= 0 ? AbsolutePageKey(page) : KeyEntry{}, page >= 0},
        {HeldPaging, kKeyXor, paging >= 0 ? AbsolutePagingKey(paging) : KeyEntry{}, paging >= 0},
        {HeldCandidate, CandidateHighlight, slot >= 0 ? Slots[size_t(slot)] : KeyEntry{}, slot >= 0},
    }};
    for (Group& g : groups) {
        // The first group with a key under a pressed finger takes the touch: the previous held key
        // is restored and the new one inverted, while pressing on the same key redraws nothing.
        // Groups after it keep their held keys.
        if (IsTouchDown(kind) && g.any) {
            if (!SameKey(g.held, g.found)) {
                if (g.held.code != 0)
                    Invert(g.held, g.color);
                g.held = g.found;
                Invert(g.held, g.color);
            }
            return kKeyboardConsumed;
        }
        // A release, or a press off this group's keys, lets the held key go; a press then goes on
        // to the next group.
        KeyEntry was = g.held;
        if (was.code != 0) {
            Invert(was, g.color);
            g.held = {};
        }
        if (IsTouchDown(kind) || !g.any)
            continue;
        // Releasing on a key other than the one held acts on neither.
        if (was.code == 0 || !SameKey(was, g.found))
            return kKeyboardConsumed;
        acted = true;
        // The action may select other fonts while redrawing, so the driver's text state is saved
        // around it.
        driver_->PushTextState();
        uint8_t result = ActOnKey(was.code);
        driver_->PopTextState();
        return result;
    }
    return 0;
}

// ---- Key actions

uint8_t CTavi_StringInputBox::ActOnKey(uint8_t code)
{
    switch (code) {
    case kKeyBackspace: Backspace(); break;
    case kKeyClear: ClearKey(); break;
    case kKeyCommit: return CommitKey();
    case kKeyClose: return Dismiss(kKeyboardClosed);
    case kKeyShift:
    case kKeyPinyinOrLetters:
    case kKeySymbolsOrDigits:
    case kKeyLetterCase: SwitchPage(code); break;
    case kKeyPrevious: PreviousKey(); break;
    case kKeyNext: NextKey(); break;
    default:
        // Codes 128-136 choose a candidate; other codes are read by the current page: pinyin on
        // page 0, symbols on pages 1 and 2, and ASCII on pages 3-5.
        if (code >= kFirstCandidateKey && code <= kLastCandidateKey)
            ChooseCandidate(uint8_t(code - kFirstCandidateKey));
        else if (CurrentPage == 0)
            PinyinPageKey(code);
        else if (CurrentPage <= 2)
            SymbolPageKey(code);
        else
            AsciiPageKey(code);
        break;
    }
    return kKeyboardConsumed;
}

void CTavi_StringInputBox::Backspace()
{
    // Pending pinyin loses its last letter before the text loses anything; an empty pinyin looks
    // up nothing and clears the candidates.
    if (!Pinyin.empty()) {
        Pinyin.pop_back();
        const PinyinEntry* entry = LookupPinyin(Pinyin);
        Candidates = entry ? entry->candidates : std::span<const uint8_t>{};
        RedrawCandidateLine();
        return;
    }
    if (Caret == 0)
        return;
    std::string text = EditString();
    // A byte above 0x80 just before the caret ends a GBK pair, so both bytes go: for "a" followed
    // by a pair and Caret 3, bytes 1 and 2 are erased and Caret becomes 1.
    size_t n = Caret >= 2 && IsDoubleByte(EditText[Caret - 1]) ? 2 : 1;
    size_t caret = std::min<size_t>(Caret, text.size());
    text.erase(caret - n, n);
    SetEdit(text, caret - n);
    RedrawEditLine();
}

void CTavi_StringInputBox::ClearKey()
{
    // As in Backspace, the pinyin is cleared first; the text is cleared on a later press, and only
    // while the caret is past the start.
    if (!Pinyin.empty()) {
        Pinyin.clear();
        Candidates = {};
        RedrawCandidateLine();
        return;
    }
    if (Caret == 0)
        return;
    SetEdit({}, 0);
    RedrawEditLine();
}

// An IPv4 entry is completed first; one that is no address (or would not fit) stays open.
uint8_t CTavi_StringInputBox::CommitKey()
{
    if (InputType == 7) {
        std::string text = EditString();
        if (!CompleteIpv4(text, Limit()))
            return kKeyboardConsumed;
        SetEdit(text, text.size());
    }
    return Dismiss(kKeyboardCommitted);
}

uint8_t CTavi_StringInputBox::Dismiss(uint8_t result)
{
    Close();
    return result;
}

void CTavi_StringInputBox::SwitchPage(uint8_t code)
{
    // target starts at kKeyboardPages, the value StartPage also gives for no page, and keeps it
    // when no rule matches the key and page.
    uint8_t p = CurrentPage, target = uint8_t(kKeyboardPages);
    // Shift swaps pages 1 and 2, and key 146 swaps pages 3 and 4. Key 144 goes from pages 0-2 to
    // page 3, and back to page 0 only for type 3. Key 145 goes from page 0 to 1, from 1 or 2 to 0,
    // from 3 or 4 to 5, and from 5 back to 3 only for types above 1.
    if (code == kKeyShift && (p == 1 || p == 2))
        target = p == 1 ? 2 : 1;
    else if (code == kKeyPinyinOrLetters && p <= 2)
        target = 3;
    else if (code == kKeyPinyinOrLetters && InputType == 3)
        target = 0;
    else if (code == kKeySymbolsOrDigits && p <= 2)
        target = p == 0 ? 1 : 0;
    else if (code == kKeySymbolsOrDigits && (p == 3 || p == 4))
        target = 5;
    else if (code == kKeySymbolsOrDigits && p == 5 && InputType > 1)
        target = 3;
    else if (code == kKeyLetterCase && (p == 3 || p == 4))
        target = p == 3 ? 4 : 3;
    if (!PageExists(target))
        return;
    // The picture is drawn before CurrentPage changes; a missing target leaves both page and
    // picture as they were.
    DrawPage(target);
    CurrentPage = target;
}

void CTavi_StringInputBox::PreviousKey()
{
    if (CurrentPage == 0 && !Pinyin.empty() && FirstCandidate > 0) {
        // Pages back one line of slots and stops at 0: FirstCandidate 3 with six slots a line
        // becomes 0.
        FirstCandidate = uint8_t(std::max(0, int(FirstCandidate) - SlotsPerLine));
        RedrawCandidateLine();
        return;
    }
    if (Caret == 0)
        return;
    Caret -= Caret >= 2 && IsDoubleByte(EditText[Caret - 1]) ? 2 : 1;
    MoveCursor();
}

void CTavi_StringInputBox::NextKey()
{
    // Candidates holds two bytes per candidate: with 20 candidates (40 bytes) and nine slots,
    // FirstCandidate steps 0, 9, 18 and stops there, since 54 is not below 40.
    if (CurrentPage == 0 && !Pinyin.empty() && (FirstCandidate + SlotsPerLine) * 2u < Candidates.size()) {
        FirstCandidate = uint8_t(FirstCandidate + SlotsPerLine);
        RedrawCandidateLine();
        return;
    }
    uint16_t length = GetLength();
    if (Caret >= length)
        return;
    // A lead byte above 0x80 with both of its bytes before the end moves the caret over the whole
    // pair.
    Caret += Caret + 2 <= length && IsDoubleByte(EditText[Caret]) ? 2 : 1;
    MoveCursor();
}

void CTavi_StringInputBox::ChooseCandidate(uint8_t index)
{
    size_t n = size_t(FirstCandidate) + index;
    if (n >= CandidateCount())
        return;
    InsertAtCaret(Candidates.subspan(n * 2, 2));
    // The next letter then starts a new pinyin in TypeLetter; until then, other candidates of the
    // same pinyin can still be tapped.
    CandidateChosen = 1;
    RedrawEditLine();
}

void CTavi_StringInputBox::PinyinPageKey(uint8_t code)
{
    if (code >= 'a' && code <= 'z') {
        TypeLetter(code);
        return;
    }
    // Codes 160-162 give their punctuation; any other non-letter key on page 0 inserts the
    // full-width blank.
    GbkPair symbol = PunctuationOfKey(code).value_or(kFullWidthBlank);
    if (InsertAtCaret(symbol))
        RedrawEditLine();
}

// A letter that no syllable continues is dropped.
void CTavi_StringInputBox::TypeLetter(uint8_t letter)
{
    // A letter after a chosen candidate, or after a pinyin with no candidates, starts a new
    // pinyin.
    if (CandidateChosen || CandidateCount() == 0) {
        Pinyin.clear();
        Candidates = {};
        FirstCandidate = 0;
        CandidateChosen = 0;
    }
    if (Pinyin.size() >= kMaxPinyinLetters)
        return;
    Pinyin.push_back(char(letter));
    const PinyinEntry* entry = LookupPinyin(Pinyin);
    // Letters whose pinyin finds no entry, or only an empty list such as i, u or v alone, are
    // dropped.
    if (!entry || entry->candidates.empty()) {
        Pinyin.pop_back();
        return;
    }
    Candidates = entry->candidates;
    FirstCandidate = 0;
    RedrawCandidateLine();
}

void CTavi_StringInputBox::SymbolPageKey(uint8_t code)
{
    std::optional<GbkPair> symbol = SymbolOfKey(code);
    if (symbol && InsertAtCaret(*symbol))
        RedrawEditLine();
}

void CTavi_StringInputBox::AsciiPageKey(uint8_t code)
{
    if (InputType == 7 || InputType == 8) {
        // The address checks run on a copy; the text and caret change only when the character is
        // taken.
        AddressEdit edit{EditString(), Caret};
        bool taken = InputType == 7 ? TypeIpv4(edit, code, Limit()) : TypeIpv6(edit, code, Limit());
        if (!taken)
            return;
        SetEdit(edit.text, edit.caret);
        RedrawEditLine();
        return;
    }
    bool numberChar = (code >= '0' && code <= '9') || code == '+' || code == '-' || code == '.';
    // Bytes from 0x80 up are refused, since a byte above 0x80 in the text is read as half of a GBK
    // pair; type 1 takes only digits, signs and the point.
    if (code >= 0x80 || (InputType == 1 && !numberChar))
        return;
    uint8_t byte = code;
    if (InsertAtCaret(std::span(&byte, 1)))
        RedrawEditLine();
}

// ---- Text at the caret

// Only when the whole character fits the maximum length.
bool CTavi_StringInputBox::InsertAtCaret(std::span<const uint8_t> bytes)
{
    std::string text = EditString();
    // Limit caps MaxLength at the buffer's size; a whole GBK pair is refused rather than split.
    if (text.size() + bytes.size() > Limit() || Caret > text.size())
        return false;
    text.insert(Caret, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    SetEdit(text, Caret + bytes.size());
    return true;
}

void CTavi_StringInputBox::SetEdit(const std::string& text, size_t caret)
{
    // Zero-filling makes the byte after the text 0, which is where GetLength finds its end; the
    // caret is cut to the stored length.
    EditText.fill(0);
    size_t n = std::min(text.size(), kKeyboardTextMax);
    std::copy_n(text.begin(), n, EditText.begin());
    Caret = uint8_t(std::min(caret, n));
}

std::string CTavi_StringInputBox::EditString() const
{
    return std::string(EditText.begin(), EditText.begin() + GetLength());
}

} // namespace tavi
