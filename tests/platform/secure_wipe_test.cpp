#include "platform/secure_wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace tavi {
namespace {

bool AllZero(std::span<const std::byte> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::byte b) { return b == std::byte{0}; });
}

TEST(SecureWipe, ZerosExactlyTheSpan)
{
    std::array<char16_t, 6> text{u'p', u'a', u's', u's', u'!', u'?'};
    SecureWipe(std::span(text).first(4));
    EXPECT_EQ(text, (std::array<char16_t, 6>{0, 0, 0, 0, u'!', u'?'}));
    SecureWipe(std::span<char16_t>()); // nothing to wipe
}

// The storage outlives the object, so what the destructor left is seen
// without reading freed memory.
TEST(SecureWipe, SecretBytesWipeThemselvesWhenTheyGo)
{
    alignas(SecretBytes<8>) std::array<std::byte, sizeof(SecretBytes<8>)> storage{};
    auto* secret = new (storage.data()) SecretBytes<8>{'1', '2', '3', '4', '5', '6', '7', '8'};
    EXPECT_EQ((*secret)[7], '8');
    EXPECT_FALSE(AllZero(storage));
    secret->~SecretBytes<8>();
    EXPECT_TRUE(AllZero(storage));
}

} // namespace
} // namespace tavi
