#pragma once
// Wiping secrets (the U-disk password) before their memory is freed or left
// behind: zeros written through a call the compiler may not drop as a dead
// store, which a plain fill before a free can be.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>

namespace tavi {

void SecureWipe(void* data, size_t size);

template <class T, size_t Extent>
    requires std::is_trivially_copyable_v<T>
void SecureWipe(std::span<T, Extent> items)
{
    SecureWipe(items.data(), items.size_bytes());
}

// A fixed run of secret bytes that wipes itself when it goes, so that every
// copy made of it (a request, a variant holding the request) is wiped too.
template <size_t N>
struct SecretBytes : std::array<uint8_t, N> {
    ~SecretBytes() { SecureWipe(this->data(), N); }
};

} // namespace tavi

// Its size as an array's, for code that counts the secret's bytes.
template <size_t N>
struct std::tuple_size<tavi::SecretBytes<N>> : std::integral_constant<size_t, N> {};
