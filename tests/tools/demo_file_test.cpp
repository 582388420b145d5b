// The demo resource files as the program loads them: every page is shown by
// the page engine, its controls are the ones the factory built, its elements
// and action records are walked as the page engine walks them. What a user
// tries on the demo must have a fair chance: ids that reach the control the
// page names, keypads that keep every key, keyboard pictures whose faces lie
// where the keys are, and a Chinese font for every Chinese text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "controls/date_display/date_display.h"
#include "controls/drop_down_list/drop_down_list.h"
#include "controls/number_box/number_box.h"
#include "controls/qr_display/qr_display.h"
#include "controls/soft_keyboard/full_width_symbols.h"
#include "controls/soft_keyboard/pinyin_table.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "controls/string_box/string_box.h"
#include "controls/time_display/time_display.h"
#include "resource/module_packet.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_view_host.h"
#include "tests/support/quiet_document_host.h"

namespace tavi {
namespace {

struct DemoFile {
    const char* name;
    const char* path;
    bool touch;
};
void PrintTo(const DemoFile& file, std::ostream* os) { *os << file.name; }

const DemoFile kDemoFiles[] = {{"touch", TAVI_DEMO_FILE, true}, {"keys", TAVI_DEMO_KEYS_FILE, false}};

constexpr uint8_t kTextElement = 0x0C, kKeypadElement = 0x50, kKeyboardElement = 0x70, kActionRecord = 0xC0;
constexpr uint8_t kTypeNumberBox = 0x22;

class DemoFileTest : public ::testing::TestWithParam<DemoFile> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.OnOpenDocument(GetParam().path)) << GetParam().path;
        ViewOptions options;
        options.sleeper = &sleeper;
        view = std::make_unique<CTavi_SimulateView>(host, std::move(options));
        view->SetDocument(&doc, CTavi_SimulateView::DocWatch::No);
        view->OnInitialUpdate();
        ASSERT_GT(doc.PageCount(), 1);
    }

    uint16_t PageCount() const { return doc.PageCount(); }

    // The controls the factory built for a page.
    std::vector<const CTavi_BodyGlo*> ControlsOf(uint16_t page) const
    {
        std::vector<const CTavi_BodyGlo*> out;
        for (const auto& body : view->Bodies())
            if (body->Page == page)
                out.push_back(body.get());
        return out;
    }

    bool OnPage(uint16_t id, uint16_t page) const
    {
        for (const CTavi_BodyGlo* body : ControlsOf(page))
            if (body->BodyID == id)
                return true;
        return false;
    }

    // Shows the page and walks its packets from behind the page header.
    std::vector<WalkedFrame> ShowAndWalk(uint16_t page)
    {
        view->GuiSwitch(page);
        std::vector<WalkedFrame> frames;
        if (view->CurrentPage() != page)
            return frames;
        FrameWalker walker(view->CurrentPageData(), 128);
        while (std::optional<WalkedFrame> frame = walker.Next())
            frames.push_back(*frame);
        return frames;
    }

    std::vector<uint8_t> ItemData(uint16_t item) const
    {
        const ResourceItemEntry& entry = doc.Item(item);
        std::vector<uint8_t> data(entry.length);
        EXPECT_TRUE(doc.ReadResourceData(entry.offset, data));
        return data;
    }

    void Tap(int32_t x, int32_t y)
    {
        view->OnLButtonDown(x, y);
        view->OnLButtonUp(x, y);
    }

    test::QuietDocumentHost docHost;
    CTavi_SimulateDoc doc{Edition::English, DocumentPaths{}, &docHost};
    test::FakeViewHost host;
    test::FakeSleeper sleeper{&host};
    std::unique_ptr<CTavi_SimulateView> view;
};

std::string TextOf(const WalkedFrame& frame)
{
    std::span<const uint8_t> data = frame.data;
    return data.size() > 10 ? std::string(data.begin() + 10, data.end()) : std::string();
}

// The ids a text names: "id N", or "id N-M" for N to M.
std::vector<std::pair<unsigned, unsigned>> HintedIds(const std::string& text)
{
    std::vector<std::pair<unsigned, unsigned>> ids;
    const auto number = [&text](size_t& at) {
        unsigned n = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            n = n * 10 + unsigned(text[at++] - '0');
        return n;
    };
    for (size_t at = text.find("id "); at != std::string::npos; at = text.find("id ", at + 1)) {
        size_t pos = at + 3;
        if ((at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]))) || pos >= text.size() ||
            !std::isdigit(static_cast<unsigned char>(text[pos])))
            continue;
        const unsigned first = number(pos);
        unsigned last = first;
        if (pos + 1 < text.size() && text[pos] == '-' && std::isdigit(static_cast<unsigned char>(text[pos + 1]))) {
            ++pos;
            last = number(pos);
        }
        ids.emplace_back(first, last);
    }
    return ids;
}

// ---- Ids

TEST_P(DemoFileTest, EveryControlHasAnIdOfItsOwnThatCanRunATimer)
{
    std::map<uint16_t, uint16_t> pageOf;
    for (const auto& body : view->Bodies()) {
        auto [at, fresh] = pageOf.emplace(body->BodyID, body->Page);
        EXPECT_TRUE(fresh) << "id " << body->BodyID << " on page " << body->Page << " is also on page " << at->second;
        EXPECT_GE(body->BodyID, 100) << "page " << body->Page << ": an id below 100 runs no timer";
    }
    EXPECT_GT(pageOf.size(), 100u);
}

TEST_P(DemoFileTest, LinksValueBoxesAndSharedTextsNameControlsOnTheirPage)
{
    size_t links = 0;
    for (const auto& body : view->Bodies()) {
        std::vector<uint16_t> named;
        if (body->LinkBodyID != kNoBody)
            named.push_back(body->LinkBodyID);
        if (body->ValueShownBy() != kNoBody)
            named.push_back(body->ValueShownBy());
        if (const auto* qr = dynamic_cast<const CTavi_BodyQRDisCtrl*>(body.get()); qr && qr->GetSharedText())
            named.push_back(qr->GetSourceID());
        for (uint16_t id : named) {
            EXPECT_TRUE(OnPage(id, body->Page)) << "control " << body->BodyID << " names " << id;
            ++links;
        }
    }
    EXPECT_GE(links, 10u);
}

TEST_P(DemoFileTest, ActionRecordsActOnControlsAndPagesThatExist)
{
    for (uint16_t page = 0; page < PageCount(); ++page) {
        bool switches = false;
        for (const WalkedFrame& frame : ShowAndWalk(page)) {
            if (frame.cmd != kActionRecord || frame.data.size() < 7)
                continue;
            const uint16_t source = uint16_t(frame.data[0] << 8 | frame.data[1]);
            const uint8_t action = frame.data[3];
            const uint16_t target = uint16_t(frame.data[4] << 8 | frame.data[5]);
            EXPECT_TRUE(OnPage(source, page)) << "page " << page << ": action source " << source;
            if (action == 0) {
                EXPECT_LT(target, PageCount()) << "page " << page << ": switch to " << target;
                switches = true;
            } else if (action != 4) {
                EXPECT_TRUE(OnPage(target, page)) << "page " << page << ": action " << int(action) << " on " << target;
            }
        }
        EXPECT_TRUE(switches) << "page " << page << " has no way on";
    }
}

// Every "id N" or "id N-M" that a page's texts print (the MCU hints) names
// controls of that page: a write by the MCU to a hinted id reaches the
// control the hint is about.
TEST_P(DemoFileTest, IdsInThePageHintsNameControlsOnThePage)
{
    size_t named = 0;
    for (uint16_t page = 0; page < PageCount(); ++page)
        for (const WalkedFrame& frame : ShowAndWalk(page)) {
            if (frame.cmd != kTextElement)
                continue;
            const std::string text = TextOf(frame);
            for (auto [first, last] : HintedIds(text))
                for (unsigned id = first; id <= last; ++id, ++named)
                    EXPECT_TRUE(OnPage(uint16_t(id), page)) << "page " << page << ": \"" << text << "\"";
        }
    EXPECT_GE(named, 30u);
}

// ---- The number keypad

TEST_P(DemoFileTest, EveryPageWithNumberBoxesLoadsAKeypadThatKeepsItsKeys)
{
    size_t pagesWithBoxes = 0;
    for (uint16_t page = 0; page < PageCount(); ++page) {
        bool opensKeypad = false;
        for (const CTavi_BodyGlo* body : ControlsOf(page))
            opensKeypad |= body->Type == kTypeNumberBox && (static_cast<const CTavi_BodyNumberEdit*>(body)->GetTouchLook() & 0x0F) != 0;
        for (const WalkedFrame& frame : ShowAndWalk(page)) {
            if (frame.cmd != kKeypadElement)
                continue;
            const uint16_t item = uint16_t(frame.data[0] << 8 | frame.data[1]);
            ASSERT_LT(item, doc.ItemCount());
            ASSERT_EQ(doc.Item(item).type, 0xE1);
            const std::vector<uint8_t> def = ItemData(item);
            ASSERT_GE(def.size(), 16u);
            EXPECT_LE(def[14] | def[15] << 8, int(kKeypadMaxKeys)) << "page " << page << ": keys beyond 15 are dropped";
        }
        if (!opensKeypad)
            continue;
        ++pagesWithBoxes;
        EXPECT_TRUE(view->PageKeypad().has_value()) << "page " << page << " has number boxes but loads no keypad";
        const CTavi_NumberInputBox& keypad = view->NumberKeypad();
        ASSERT_TRUE(keypad.IsLoaded());
        std::set<uint8_t> codes;
        for (size_t k = 0; k < keypad.KeyCount; ++k)
            codes.insert(keypad.Keys[k].code);
        for (uint8_t code : {uint8_t(13), uint8_t(27), uint8_t(8), uint8_t('-'), uint8_t('.')})
            EXPECT_TRUE(codes.count(code)) << "page " << page << ": no key " << int(code);
        for (uint8_t digit = '0'; digit <= '9'; ++digit)
            EXPECT_TRUE(codes.count(digit)) << "page " << page << ": no key " << digit;
    }
    EXPECT_EQ(pagesWithBoxes, 2u);
}

// On a touch module, the first visit to each page of number boxes: a tap on
// a box opens the keypad, X closes it with the value kept, digits and OK store them.
TEST_P(DemoFileTest, NumberBoxesOpenTheKeypadOnTheFirstVisitOfTheirPage)
{
    if (!GetParam().touch)
        GTEST_SKIP() << "a module without touch has no keypad pop-up";
    for (uint16_t page = 0; page < PageCount(); ++page) {
        const CTavi_BodyGlo* first = nullptr;
        for (const CTavi_BodyGlo* body : ControlsOf(page))
            if (body->Type == kTypeNumberBox && !first)
                first = body;
        if (!first)
            continue;
        view->GuiSwitch(page);
        auto* box = const_cast<CTavi_BodyNumberEdit*>(static_cast<const CTavi_BodyNumberEdit*>(first));
        const auto keyAt = [&](uint8_t code) {
            const CTavi_NumberInputBox& keypad = view->NumberKeypad();
            for (size_t k = 0; k < keypad.KeyCount; ++k)
                if (keypad.Keys[k].code == code)
                    return std::pair<int32_t, int32_t>((keypad.Keys[k].left + keypad.Keys[k].right) / 2,
                                                       (keypad.Keys[k].top + keypad.Keys[k].bottom) / 2);
            ADD_FAILURE() << "no key " << int(code);
            return std::pair<int32_t, int32_t>(0, 0);
        };
        const auto tapKey = [&](uint8_t code) {
            auto [x, y] = keyAt(code);
            Tap(x, y);
        };
        Tap((box->X0 + box->X1) / 2, (box->Y0 + box->Y1) / 2);
        ASSERT_TRUE(view->NumberKeypad().Shown) << "page " << page;
        tapKey('7');
        tapKey(27);
        EXPECT_FALSE(view->NumberKeypad().Shown) << "page " << page << ": X did not close the keypad";
        EXPECT_EQ(box->GetValueAsUInt(), 0u);
        Tap((box->X0 + box->X1) / 2, (box->Y0 + box->Y1) / 2);
        ASSERT_TRUE(view->NumberKeypad().Shown);
        tapKey('4');
        tapKey('2');
        tapKey(13);
        EXPECT_FALSE(view->NumberKeypad().Shown);
        EXPECT_EQ(box->GetValueAsUInt(), 42u) << "page " << page;
    }
}

// ---- The soft keyboard

// Each key page of the keyboard has its own picture; every key's rectangle
// holds a face, and the pixels around it are the gap between the faces.
TEST_P(DemoFileTest, KeyboardPicturesHaveAFaceWhereEveryKeyIs)
{
    size_t keyboards = 0;
    for (uint16_t page = 0; page < PageCount(); ++page) {
        const std::vector<WalkedFrame> frames = ShowAndWalk(page);
        if (std::none_of(frames.begin(), frames.end(), [](const WalkedFrame& f) { return f.cmd == kKeyboardElement; }))
            continue;
        ++keyboards;
        const CTavi_StringInputBox& keyboard = view->Keyboard();
        for (uint8_t keyPage = 0; keyPage < kKeyboardPages; ++keyPage) {
            const KeyboardPicture& picture = keyboard.PagePictures[keyPage];
            ASSERT_TRUE(picture.exists) << "key page " << int(keyPage);
            ASSERT_EQ(picture.format, 16);
            std::vector<uint8_t> bytes(size_t(picture.width) * picture.height * 2);
            ASSERT_TRUE(doc.ReadResourceData(picture.offset + 0x4000, bytes));
            const auto px = [&](int x, int y) { return uint16_t(bytes[size_t(y * picture.width + x) * 2] |
                                                               bytes[size_t(y * picture.width + x) * 2 + 1] << 8); };
            const uint16_t gap = px(0, 0);
            std::set<uint8_t> codes;
            for (const KeyEntry& key : keyboard.PageKeys[keyPage]) {
                if (key.code == 0)
                    break;
                codes.insert(key.code);
                ASSERT_LT(key.right, picture.width);
                ASSERT_LT(key.bottom, picture.height);
                const int cx = (key.left + key.right) / 2, cy = (key.top + key.bottom) / 2;
                EXPECT_NE(px(cx, key.top + 2), gap) << "key page " << int(keyPage) << ", code " << int(key.code);
                EXPECT_NE(px(key.left + 2, cy), gap) << "key page " << int(keyPage) << ", code " << int(key.code);
                // The gap beside and above the face (a key at the picture's edge has none there).
                const uint16_t left = key.left > 0 ? px(key.left - 1, cy) : gap;
                const uint16_t right = key.right + 1 < picture.width ? px(key.right + 1, cy) : gap;
                const uint16_t above = key.top > 0 ? px(cx, key.top - 1) : gap;
                EXPECT_EQ(left, gap) << "key page " << int(keyPage) << ", code " << int(key.code);
                EXPECT_EQ(right, gap) << "key page " << int(keyPage) << ", code " << int(key.code);
                EXPECT_EQ(above, gap) << "key page " << int(keyPage) << ", code " << int(key.code);
            }
            for (uint8_t code : {uint8_t(8), uint8_t(13), uint8_t(27), uint8_t(144), uint8_t(145)})
                EXPECT_TRUE(codes.count(code)) << "key page " << int(keyPage) << ": no key " << int(code);
        }
    }
    EXPECT_EQ(keyboards, 1u);
}

// ---- The Chinese font

// 年 月 日 周 星 期 一 二 三 四 五 六 上 午 下: what the time and date displays write.
constexpr std::array<std::array<uint8_t, 2>, 15> kClockChars = {{{0xC4, 0xEA}, {0xD4, 0xC2}, {0xC8, 0xD5},
                                                                 {0xD6, 0xDC}, {0xD0, 0xC7}, {0xC6, 0xDA},
                                                                 {0xD2, 0xBB}, {0xB6, 0xFE}, {0xC8, 0xFD},
                                                                 {0xCB, 0xC4}, {0xCE, 0xE5}, {0xC1, 0xF9},
                                                                 {0xC9, 0xCF}, {0xCE, 0xE7}, {0xCF, 0xC2}}};

void AddGbkChars(std::span<const uint8_t> text, std::set<uint16_t>& chars)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] >= 0x80) {
            chars.insert(uint16_t(text[i] << 8 | text[i + 1]));
            ++i;
        }
}

// The header's second start-up font (for the MCU's text commands) is a
// GB2312 font; every control and keyboard line that draws text names it, and
// it has a glyph for every Chinese character the demo shows or offers.
TEST_P(DemoFileTest, TheChineseFontHasAGlyphForEveryChineseTextOfTheDemo)
{
    const uint16_t font = doc.Header().fontB;
    ASSERT_LT(font, doc.ItemCount());
    const ResourceItemEntry& entry = doc.Item(font);
    ASSERT_EQ(entry.type, 0xF0);
    const size_t glyphBytes = size_t(entry.height) * ((entry.width + 7) / 8);
    const std::vector<uint8_t> glyphs = ItemData(font);
    ASSERT_EQ(glyphs.size(), 94u * 94u * glyphBytes);

    std::set<uint16_t> chars;
    for (const PinyinEntry& entry : PinyinTable())
        AddGbkChars(entry.candidates, chars);
    for (const GbkPair& symbol : kFullWidthSymbolTable)
        AddGbkChars(symbol, chars);
    for (uint8_t code : {uint8_t(160), uint8_t(161), uint8_t(162)})
        AddGbkChars(*PunctuationOfKey(code), chars);
    for (const auto& c : kClockChars)
        AddGbkChars(c, chars);
    size_t textControls = 0;
    for (uint16_t page = 0; page < PageCount(); ++page) {
        for (const WalkedFrame& frame : ShowAndWalk(page))
            if (frame.cmd == kTextElement && frame.data.size() > 10)
                AddGbkChars(std::span<const uint8_t>(frame.data).subspan(10), chars);
        if (view->PageKeyboard() && view->PageKeyboard()->item < doc.ItemCount()) {
            EXPECT_EQ(view->PageKeyboard()->editLine[0], font);
            EXPECT_EQ(view->PageKeyboard()->candidateLine[0], font);
        }
        for (const CTavi_BodyGlo* body : ControlsOf(page)) {
            std::optional<uint16_t> second;
            if (const auto* box = dynamic_cast<const CTavi_BodyStringEdit*>(body))
                second = box->GetSecondFont();
            if (const auto* list = dynamic_cast<const CTavi_BodyComboxSel*>(body)) {
                second = list->GetSecondFontId();
                for (size_t i = 0; i < list->GetItemCount(); ++i)
                    AddGbkChars(std::span(reinterpret_cast<const uint8_t*>(list->GetItems()[i].data()), list->GetItems()[i].size()),
                                chars);
            }
            if (const auto* time = dynamic_cast<const CTavi_BodyTimeDis*>(body))
                second = time->GetLook().SecondFontId;
            if (const auto* date = dynamic_cast<const CTavi_BodyDateDis*>(body))
                second = date->GetLook().SecondFontId;
            if (second) {
                EXPECT_EQ(*second, font) << "control " << body->BodyID;
                ++textControls;
            }
        }
    }
    EXPECT_GT(textControls, 30u);
    EXPECT_GT(chars.size(), 3000u);
    for (uint16_t c : chars) {
        const uint8_t hi = uint8_t(c >> 8), lo = uint8_t(c);
        ASSERT_TRUE(hi >= 0xA1 && hi <= 0xFE && lo >= 0xA1 && lo <= 0xFE) << std::hex << c << " is not GB2312";
        const size_t at = ((hi - 0xA1u) * 94u + (lo - 0xA1u)) * glyphBytes;
        bool ink = false;
        for (size_t i = 0; i < glyphBytes; ++i)
            ink |= glyphs[at + i] != 0;
        EXPECT_TRUE(ink) << "no glyph for GB2312 " << std::hex << c;
    }
}

// After any page is shown, the driver holds the start-up fonts again, so that
// the MCU's text commands draw ASCII and GB2312 text without a font command.
TEST_P(DemoFileTest, EveryPageLeavesTheStartUpFontsForTheMcusText)
{
    for (uint16_t page = 0; page < PageCount(); ++page) {
        view->GuiSwitch(page);
        const TextState& text = view->Driver().Text();
        EXPECT_EQ(text.ascii.id, doc.Header().fontA) << "page " << page;
        EXPECT_EQ(text.gb2312.id, doc.Header().fontB) << "page " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoFiles, DemoFileTest, ::testing::ValuesIn(kDemoFiles),
                         [](const ::testing::TestParamInfo<DemoFile>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavi
