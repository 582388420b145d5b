// Runs a fuzz target once over given inputs, as libFuzzer's -runs=0 does, in
// a build without libFuzzer (the sanitizer test build): first the empty input,
// then every file of each folder argument (sorted by name) or each file
// argument, each in a heap block of its exact size. A sanitizer error or a
// crash ends the run; the input it stopped on is the last one named on stderr.
//
// Usage: <target> [--if-present] PATH...
//   PATH is a file or a folder; one that does not exist is an error, unless
//   --if-present stands before it (a kept corpus that may not be there yet).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.is_open();
}

// The input in a block of its exact size, so that a read past its end is one
// past the block (a vector's spare capacity would hide it from ASan).
void RunOne(const std::vector<char>& bytes)
{
    const auto block = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    LLVMFuzzerTestOneInput(block.get(), bytes.size());
}

bool RunFile(const fs::path& path)
{
    std::vector<char> bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "input: %s (%zu bytes)\n", path.c_str(), bytes.size());
    RunOne(bytes);
    return true;
}

// Adds the inputs run to count; false when the path is missing or unreadable.
bool RunPath(const fs::path& path, bool ifPresent, size_t& count)
{
    std::error_code error;
    if (!fs::exists(path, error)) {
        if (ifPresent)
            return true;
        std::fprintf(stderr, "no such file or folder: %s\n", path.c_str());
        return false;
    }
    if (!fs::is_directory(path, error)) {
        ++count;
        return RunFile(path);
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    if (error) {
        std::fprintf(stderr, "cannot list %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (!RunFile(file))
            return false;
        ++count;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::fprintf(stderr, "input: the empty one\n");
    RunOne({});
    size_t count = 1;
    bool ifPresent = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--if-present") == 0) {
            ifPresent = true;
            continue;
        }
        if (!RunPath(argv[i], ifPresent, count))
            return 1;
        ifPresent = false;
    }
    std::fprintf(stderr, "ran %zu inputs, none failed\n", count);
    return 0;
}
