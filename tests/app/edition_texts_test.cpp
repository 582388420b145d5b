// Which column of the text table each edition shows.

#include <gtest/gtest.h>

#include "app/edition_texts.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// One table row: the edition, the system's preferred UI languages in order, and the language
// PickResourceLanguage must return for them.
struct LanguageCase {
    Edition edition;
    QStringList system;
    UiLanguage expected;
};

// gtest finds this overload by argument-dependent lookup and prints it in test names and failure
// messages, e.g. "Chinese edition, system en-US,zh-CN", instead of the struct's raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << (c.edition == Edition::Chinese ? "Chinese" : "English") << " edition, system "
        << c.system.join(QLatin1Char(',')).toStdString();
}

class ResourceLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ResourceLanguage, PickedFromTheSystemInTheChineseEditionOnly)
{
    const LanguageCase& c = GetParam();
    // The result picks which column of the resource text table is shown; the edition alone decides
    // the code's own texts (see CodeText below).
    EXPECT_EQ(PickResourceLanguage(c.edition, c.system), c.expected);
}

// In the Chinese edition the rows expect Chinese when a zh language (zh-CN, zh-Hans-CN or zh-TW)
// comes first in the list; zh-CN in second place, a non-Chinese first entry or an empty list give
// English. Both English edition rows give English, even for zh-CN.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourceLanguage,
    ::testing::Values(LanguageCase{Edition::Chinese, {"zh-CN"}, UiLanguage::Chinese},
                      LanguageCase{Edition::Chinese, {"zh-Hans-CN", "en-US"}, UiLanguage::Chinese},
                      LanguageCase{Edition::Chinese, {"zh-TW"}, UiLanguage::Chinese},
                      LanguageCase{Edition::Chinese, {"en-US", "zh-CN"}, UiLanguage::English},
                      LanguageCase{Edition::Chinese, {"de-DE"}, UiLanguage::English},
                      LanguageCase{Edition::Chinese, {}, UiLanguage::English},
                      LanguageCase{Edition::English, {"zh-CN"}, UiLanguage::English},
                      LanguageCase{Edition::English, {"en-GB"}, UiLanguage::English}));

TEST(EditionTexts, DocumentStringPerEditionAndLanguage)
{
    // Seven newline-separated fields with an empty second one. The Chinese edition shown in
    // English carries the QOR names, while the English edition carries the Tavi names with the
    // same English filter text.
    EXPECT_EQ(DocumentString({Edition::Chinese, UiLanguage::Chinese}),
              "Tavi_Simulate\n\nTavi_S\nTavi_S 文件 (*.tvr)\n.tvr\nTavi_Simulate.Document\nTavi_S Document");
    EXPECT_EQ(DocumentString({Edition::Chinese, UiLanguage::English}),
              "QOR_Simulate\n\nQOR_S\nQOR_S Resource file(*.tvr)\n.tvr\nQOR_Simulate.Document\nQOR_S Document");
    EXPECT_EQ(DocumentString({Edition::English, UiLanguage::English}),
              "Tavi_Simulate\n\nTavi_S\nTavi_S Resource file(*.tvr)\n.tvr\nTavi_Simulate.Document\nTavi_S Document");
    // DocumentField returns one of those fields by its index constant; each expected value equals
    // the matching line of the strings above.
    EXPECT_EQ(DocumentField({Edition::Chinese, UiLanguage::English}, kDocTitle), "QOR_Simulate");
    EXPECT_EQ(DocumentField({Edition::English, UiLanguage::English}, kDocFilterName), "Tavi_S Resource file(*.tvr)");
    EXPECT_EQ(DocumentField({Edition::English, UiLanguage::English}, kDocFilterExt), ".tvr");
}

// Resource texts follow the shown set, the code's own texts the edition.
TEST(EditionTexts, ResourceAndCodeTextsChooseDifferently)
{
    const AppLocale chineseInEnglish{Edition::Chinese, UiLanguage::English};
    EXPECT_EQ(ResText(chineseInEnglish, TextId::SerialPortLabel), "Sel Sieral Port:");
    // CodeText takes only an edition and no UI language, so the Chinese edition gives its Chinese
    // text even while the UI language is English.
    EXPECT_EQ(CodeText(chineseInEnglish.edition, TextId::SerialNeedPort), "请先择正确的端口号");
    EXPECT_EQ(CodeText(Edition::English, TextId::SerialNeedBaud), "Please choose the appropriate baud rate first.");
}

TEST(EditionTexts, PromptAndTipParts)
{
    // One string holds both the status-bar prompt and the tooltip; PromptPart and TipPart split
    // it.
    const QString both = Text(UiLanguage::Chinese, TextId::PromptToolbar);
    EXPECT_EQ(PromptPart(both), "显示或隐藏工具栏");
    EXPECT_EQ(TipPart(both), "显隐工具栏");
    // An English text that has no tip part gives an empty TipPart rather than the whole string.
    EXPECT_EQ(TipPart(Text(UiLanguage::English, TextId::PromptRecent)), "");
}

} // namespace
} // namespace tavi::test
