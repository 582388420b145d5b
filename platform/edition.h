#pragma once
// The program comes in a Chinese and an English edition, built from one source.
// The edition is a run-time value so both can be exercised in one test run.

namespace tavi {

enum class Edition { Chinese, English };

// A built-in text in both editions (UTF-8).
struct EditionText {
    const char* zh;
    const char* en;
};

constexpr const char* Pick(Edition edition, const EditionText& text)
{
    return edition == Edition::Chinese ? text.zh : text.en;
}

} // namespace tavi
