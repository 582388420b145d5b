#pragma once
// The samples of a waveform: up to four channels of a fixed capacity each,
// kept channel after channel, oldest first. A sample appended to a full
// buffer drops the oldest one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavi {

inline constexpr uint8_t kWaveMaxChannels = 4;
using WaveSample = std::array<uint16_t, kWaveMaxChannels>; // one value per channel

class WaveSamples {
public:
    // Empties the buffer and sizes it; capacity 0 keeps nothing.
    void Reset(uint16_t capacity, uint8_t channels);
    void Append(const WaveSample& sample);
    void Clear() { count_ = 0; }

    uint16_t Count() const { return count_; }
    uint16_t Capacity() const { return capacity_; }
    uint8_t Channels() const { return channels_; }
    bool Full() const { return count_ == capacity_; }
    uint16_t At(uint8_t channel, uint16_t k) const { return data_[size_t(channel) * capacity_ + k]; }
    WaveSample SampleAt(uint16_t k) const;

private:
    std::vector<uint16_t> data_;
    uint16_t capacity_ = 0;
    uint16_t count_ = 0;
    uint8_t channels_ = 0;
};

} // namespace tavi
