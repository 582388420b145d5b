#pragma once
// Reads the one QR symbol of a grey picture (one byte a pixel, rows top
// first) with libzbar; nothing when it finds none. Binary mode keeps zbar
// from guessing a character set and transcoding, so the bytes come back as
// they were encoded.

#include <zbar.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavi::test {

inline std::optional<std::vector<uint8_t>> ReadQrSymbol(std::vector<uint8_t>& grey, int width, int height)
{
    using namespace zbar; // the C interface, which zbar.h wraps in a namespace for C++
    struct ScannerDeleter {
        void operator()(zbar_image_scanner_t* s) const { zbar_image_scanner_destroy(s); }
    };
    struct ImageDeleter {
        void operator()(zbar_image_t* i) const { zbar_image_destroy(i); }
    };
    std::unique_ptr<zbar_image_scanner_t, ScannerDeleter> scanner(zbar_image_scanner_create());
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    std::unique_ptr<zbar_image_t, ImageDeleter> image(zbar_image_create());
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
    zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    if (zbar_scan_image(scanner.get(), image.get()) != 1)
        return std::nullopt;
    const zbar_symbol_t* found = zbar_image_first_symbol(image.get());
    const auto* data = reinterpret_cast<const uint8_t*>(zbar_symbol_get_data(found));
    return std::vector<uint8_t>(data, data + zbar_symbol_get_data_length(found));
}

} // namespace tavi::test
