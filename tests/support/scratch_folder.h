#pragma once
// A fresh folder under the temporary folder, removed with everything in it
// when the object goes.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace tavi::test {

struct ScratchFolder {
    ScratchFolder()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/tavi_scratch_XXXXXX";
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

} // namespace tavi::test
