// The demo resource files as the program loads them: every page is shown by
// the page engine, its controls are the ones the factory built, its elements
// and action records are walked as the page engine walks them. What a user
// tries on the demo must have a fair chance: ids that reach the control the
// page names, keypads that keep every key, keyboard pictures whose faces lie
// where the keys are, a Chinese font for every Chinese text, controls drawn
// whole and hints that say what the program does in soft simulation.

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
#include "controls/dial/dial.h"
#include "controls/drop_down_list/drop_down_list.h"
#include "controls/module_keys.h"
#include "controls/number_box/number_box.h"
#include "controls/press_state.h"
#include "controls/qr_display/qr_display.h"
#include "controls/slider/slider.h"
#include "controls/soft_keyboard/full_width_symbols.h"
#include "controls/soft_keyboard/pinyin_table.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "controls/string_box/string_box.h"
#include "controls/time_display/time_display.h"
#include "display/color565.h"
#include "display/frame_layout.h"
#include "resource/module_packet.h"
#include "resource/simulate_doc.h"
#include "simulator/body_query.h"
#include "simulator/serial/com_event.h"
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

const DemoFile kTouchDemo = {"touch", TAVI_DEMO_FILE, true};
const DemoFile kKeysDemo = {"keys", TAVI_DEMO_KEYS_FILE, false};
const DemoFile kDemoFiles[] = {kTouchDemo, kKeysDemo};

constexpr uint8_t kTextElement = 0x0C, kKeypadElement = 0x50, kKeyboardElement = 0x70, kActionRecord = 0xC0;
constexpr uint8_t kTypeNumberBox = 0x22;
constexpr uint8_t kPictureRgb565 = 0x10;

std::string TextOf(const WalkedFrame& frame)
{
    std::span<const uint8_t> data = frame.data;
    return data.size() > 10 ? std::string(data.begin() + 10, data.end()) : std::string();
}

bool Names(std::string text, std::string_view word)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}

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
        ASSERT_EQ(view->TouchEnabled(), GetParam().touch);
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

    // The texts that the page draws, in their order.
    std::vector<std::string> TextsOf(uint16_t page)
    {
        std::vector<std::string> texts;
        for (const WalkedFrame& frame : ShowAndWalk(page))
            if (frame.cmd == kTextElement)
                texts.push_back(TextOf(frame));
        return texts;
    }

    std::string PageText(uint16_t page)
    {
        std::string all;
        for (const std::string& text : TextsOf(page))
            all += text + "\n";
        return all;
    }

    // The pixel of the shown screen, as the frame buffer holds it.
    Bgr Pixel(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = &view->FrameBits()[PixelOffset(view->Stride(), view->Height(), x, y)];
        return Bgr{p[0], p[1], p[2]};
    }

    // The first number box of a page, none when it has none.
    CTavi_BodyNumberEdit* FirstNumberBoxOf(uint16_t page) const
    {
        for (const CTavi_BodyGlo* body : ControlsOf(page))
            if (body->Type == kTypeNumberBox)
                return const_cast<CTavi_BodyNumberEdit*>(static_cast<const CTavi_BodyNumberEdit*>(body));
        return nullptr;
    }

    // The pages that hold number boxes, each with its first box, in page order.
    struct NumberBoxPage {
        uint16_t page;
        CTavi_BodyNumberEdit* box;
    };
    std::vector<NumberBoxPage> NumberBoxPages() const
    {
        std::vector<NumberBoxPage> pages;
        for (uint16_t page = 0; page < PageCount(); ++page)
            if (CTavi_BodyNumberEdit* box = FirstNumberBoxOf(page))
                pages.push_back({page, box});
        return pages;
    }

    // A command packet of the MCU, as the serial line hands it to the view.
    void McuCommand(uint8_t cmd, std::vector<uint8_t> data)
    {
        ComEvent event;
        event.kind = ComEventKind::Frame;
        event.cmd = cmd;
        event.length = uint16_t(data.size() + 1);
        event.bytes = std::move(data);
        view->OnCommRx(event);
    }

    // A write of the MCU (0xE5): the id, then the value bytes.
    void McuWrite(uint16_t id, std::vector<uint8_t> value)
    {
        value.insert(value.begin(), {uint8_t(id >> 8), uint8_t(id)});
        McuCommand(0xE5, std::move(value));
    }

    test::QuietDocumentHost docHost;
    CTavi_SimulateDoc doc{Edition::English, DocumentPaths{}, &docHost};
    test::FakeViewHost host;
    test::FakeSleeper sleeper{&host};
    std::unique_ptr<CTavi_SimulateView> view;
};

// Tests of what only the file worked by touch has, and of what only the file
// worked by keys has.
class TouchDemoFileTest : public DemoFileTest {};
class KeysDemoFileTest : public DemoFileTest {};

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

// ---- What the pages say, and what holds

// The control panel's key pages and its control-data page work only in the
// on-line debug modes (in soft simulation they are greyed out): a page that
// sends the user to the panel says so.
TEST_P(DemoFileTest, PagesThatNameTheControlPanelSayItWorksInOnLineDebugMode)
{
    for (uint16_t page = 0; page < PageCount(); ++page) {
        const std::string text = PageText(page);
        if (Names(text, "panel") || Names(text, "key page")) {
            EXPECT_TRUE(Names(text, "on line debug mode")) << "page " << page << ":\n" << text;
        }
    }
}

// The built-in 8 x 16 font (and the 16 x 32 one made of it) draws '<' and '>'
// as tall brackets that read as '(' and ')': the texts, a menu path too, do
// without them.
TEST_P(DemoFileTest, TextsUseNoAngleBrackets)
{
    for (uint16_t page = 0; page < PageCount(); ++page)
        for (const std::string& text : TextsOf(page))
            EXPECT_EQ(text.find_first_of("<>"), std::string::npos) << "page " << page << ": \"" << text << "\"";
}

// Linked string boxes pass on the texts that the MCU writes (0xE5), in
// either direction, and the page says so.
TEST_P(DemoFileTest, LinkedStringBoxesFollowTheMcusWritesAsTheirPageSays)
{
    size_t links = 0;
    for (const auto& body : view->Bodies()) {
        const auto* box = dynamic_cast<const CTavi_BodyStringEdit*>(body.get());
        if (!box || box->LinkBodyID == kNoBody)
            continue;
        ++links;
        const std::string text = PageText(box->Page);
        EXPECT_TRUE(Names(text, "linked: an mcu write (0xe5)")) << text;
        const auto* other = dynamic_cast<const CTavi_BodyStringEdit*>(view->FindBody(box->LinkBodyID));
        ASSERT_NE(other, nullptr);
        McuWrite(box->BodyID, {'a', 'b'});
        EXPECT_EQ(std::string(other->GetText().begin(), other->GetText().end()), "ab");
        McuWrite(other->BodyID, {'c'});
        EXPECT_EQ(std::string(box->GetText().begin(), box->GetText().end()), "c");
    }
    EXPECT_EQ(links, 1u);
}

// A text committed on the soft keyboard is not passed on through the string
// box's link, and the page says so.
TEST_P(TouchDemoFileTest, ATextTypedOnTheKeyboardStaysInItsLinkedBoxAsThePageSays)
{
    size_t links = 0;
    for (const auto& body : view->Bodies()) {
        auto* box = dynamic_cast<CTavi_BodyStringEdit*>(body.get());
        if (!box || box->LinkBodyID == kNoBody)
            continue;
        ++links;
        EXPECT_TRUE(Names(PageText(box->Page), "a text typed on the keyboard stays in its box"));
        const auto* other = dynamic_cast<const CTavi_BodyStringEdit*>(view->FindBody(box->LinkBodyID));
        ASSERT_NE(other, nullptr);
        view->GuiSwitch(box->Page);
        Tap((box->X0 + box->X1) / 2, (box->Y0 + box->Y1) / 2);
        const CTavi_StringInputBox& keyboard = view->Keyboard();
        ASSERT_TRUE(keyboard.IsShown());
        const auto tapKey = [&](auto isKey) {
            for (const KeyEntry& key : keyboard.PageKeys[keyboard.CurrentPage])
                if (key.code != 0 && isKey(key.code)) {
                    Tap(keyboard.Left + keyboard.PageOriginX + (key.left + key.right) / 2,
                        keyboard.Top + keyboard.PageOriginY + (key.top + key.bottom) / 2);
                    return;
                }
            ADD_FAILURE() << "no such key on key page " << int(keyboard.CurrentPage);
        };
        tapKey([](uint8_t code) { return std::isalpha(code) != 0; });
        tapKey([](uint8_t code) { return code == 13; });
        EXPECT_FALSE(keyboard.IsShown());
        EXPECT_EQ(box->GetText().size(), 1u);
        EXPECT_TRUE(other->GetText().empty());
    }
    EXPECT_EQ(links, 1u);
}

// ---- How the controls look

// A slider shows its track from end to end at every value: at 0 no pixel of
// the track's middle line is the page's colour beside the slider.
TEST_P(DemoFileTest, EverySliderShowsItsTrackFromEndToEnd)
{
    size_t sliders = 0;
    for (uint16_t page = 0; page < PageCount(); ++page) {
        view->GuiSwitch(page);
        for (const CTavi_BodyGlo* body : ControlsOf(page)) {
            const auto* slider = dynamic_cast<const CTavi_BodySliderCtrl*>(body);
            if (!slider)
                continue;
            ++sliders;
            ASSERT_EQ(slider->GetValue(), 0);
            const bool across = slider->X1 - slider->X0 > slider->Y1 - slider->Y0; // as the demo places them
            const uint32_t middle = across ? (slider->Y0 + slider->Y1) / 2u : (slider->X0 + slider->X1) / 2u;
            const Bgr beside = across ? Pixel(slider->X0 - 1u, middle) : Pixel(middle, slider->Y0 - 1u);
            const uint32_t from = across ? slider->X0 : slider->Y0, to = across ? slider->X1 : slider->Y1;
            uint32_t bare = 0;
            for (uint32_t at = from; at <= to; ++at) {
                const Bgr px = across ? Pixel(at, middle) : Pixel(middle, at);
                bare += px.b == beside.b && px.g == beside.g && px.r == beside.r;
            }
            EXPECT_EQ(bare, 0u) << "slider " << slider->BodyID << ": pixels of its length show no track";
        }
    }
    EXPECT_EQ(sliders, 5u);
}

// The rotation blends an RGB565 needle's key colour into its rim, so a
// needle's key lies close to the face under it: at every angle no pixel of
// the dial is bluer than its face (the needles are yellow), which a key
// colour far from the face (magenta) would make it.
TEST_P(DemoFileTest, RotatedRgb565NeedlesShadeIntoTheDialFace)
{
    size_t needles = 0;
    for (uint16_t page = 0; page < PageCount(); ++page)
        for (const CTavi_BodyGlo* body : ControlsOf(page)) {
            const auto* dial = dynamic_cast<const CTavi_BodyDashboard*>(body);
            if (!dial || dial->GetNeedleKind() == 0 || dial->GetNeedlePicture() >= doc.ItemCount() ||
                doc.Item(dial->GetNeedlePicture()).type != kPictureRgb565)
                continue;
            ++needles;
            view->GuiSwitch(page);
            const ResourceItemEntry& face = doc.Item(dial->GetBackPicture());
            ASSERT_EQ(face.type, kPictureRgb565);
            const std::vector<uint8_t> facePixels = ItemData(dial->GetBackPicture());
            const uint32_t w = std::min<uint32_t>(face.width, dial->X1 - dial->X0 + 1u);
            const uint32_t h = std::min<uint32_t>(face.height, dial->Y1 - dial->Y0 + 1u);
            for (uint32_t value = 0; value <= dial->GetMaximum(); value += std::max(1, dial->GetMaximum() / 36)) {
                McuWrite(dial->BodyID, {uint8_t(value >> 8), uint8_t(value)});
                ASSERT_EQ(dial->GetValue(), value);
                uint32_t fringe = 0;
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x) {
                        const size_t at = (size_t(y) * face.width + x) * 2;
                        const Bgr under = Widen565(uint16_t(facePixels[at] | facePixels[at + 1] << 8));
                        fringe += Pixel(dial->X0 + x, dial->Y0 + y).b > under.b + 8;
                    }
                EXPECT_EQ(fringe, 0u) << "dial " << dial->BodyID << " at value " << value;
            }
        }
    EXPECT_EQ(needles, 1u);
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

// The first visit to each page of number boxes: a tap on a box opens the
// keypad, X closes it with the value kept, digits and OK store them.
TEST_P(TouchDemoFileTest, NumberBoxesOpenTheKeypadOnTheFirstVisitOfTheirPage)
{
    const std::vector<NumberBoxPage> pages = NumberBoxPages();
    EXPECT_EQ(pages.size(), 2u);
    for (const auto& [page, box] : pages) {
        view->GuiSwitch(page);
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

// A module without touch has no keypad pop-up: on the first visit to each
// page of number boxes, Tab reaches the first box and the keys edit it, a
// digit stepped with UP, or typed once the MCU has turned the number keys on.
TEST_P(KeysDemoFileTest, NumberBoxesAreEditedByKeysOnTheFirstVisitOfTheirPage)
{
    const auto key = [this](uint8_t code) { view->OnKeyMsg(code, kKeyEventClick, 0); };
    const std::vector<NumberBoxPage> pages = NumberBoxPages();
    EXPECT_EQ(pages.size(), 2u);
    for (const auto& [page, box] : pages) {
        view->GuiSwitch(page);
        McuCommand(0xC2, {}); // number keys off
        key(kModuleKeyTab);
        ASSERT_LT(view->KeyFocus(), view->Bodies().size());
        ASSERT_EQ(view->Bodies()[view->KeyFocus()].get(), box) << "page " << page;
        for (uint8_t code : {kModuleKeyEnter, kModuleKeyUp, kModuleKeyEnter})
            key(code);
        EXPECT_EQ(box->GetValueAsUInt(), 1u) << "page " << page << ": UP on the last digit";
        McuCommand(0xC1, {}); // number keys on
        for (uint8_t code : {kModuleKeyEnter, uint8_t('4'), uint8_t('2'), kModuleKeyEnter})
            key(code);
        EXPECT_EQ(box->GetValueAsUInt(), 42u) << "page " << page << ": digits typed";
    }
}

// No page of the file worked by keys offers the keypad it lacks: none is
// named for it, and a text that names it says there is none.
TEST_P(KeysDemoFileTest, NoPageOffersTheKeypadThatAModuleWithoutTouchLacks)
{
    for (uint16_t page = 0; page < PageCount(); ++page) {
        EXPECT_FALSE(Names(PageNameOf(view->PageRecordAt(page).header), "keypad")) << "page " << page;
        for (const std::string& text : TextsOf(page)) {
            if (Names(text, "keypad")) {
                EXPECT_TRUE(Names(text, "no keypad")) << "page " << page << ": \"" << text << "\"";
            }
        }
        if (FirstNumberBoxOf(page)) {
            EXPECT_TRUE(Names(PageText(page), "tab to a box, enter edits")) << "page " << page;
        }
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

std::string FileName(const ::testing::TestParamInfo<DemoFile>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(DemoFiles, DemoFileTest, ::testing::ValuesIn(kDemoFiles), FileName);
INSTANTIATE_TEST_SUITE_P(DemoFiles, TouchDemoFileTest, ::testing::Values(kTouchDemo), FileName);
INSTANTIATE_TEST_SUITE_P(DemoFiles, KeysDemoFileTest, ::testing::Values(kKeysDemo), FileName);

} // namespace
} // namespace tavi
