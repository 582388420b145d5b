/*
 * Each channel's samples sit in their own row, capacity long, within one flat vector, so At needs
 * a single index; once a row is full, each append scrolls it left.
 */
#include "controls/waveform/wave_samples.h"

#include <algorithm>

namespace tavi {

void WaveSamples::Reset(uint16_t capacity, uint8_t channels)
{
    channels_ = std::min(channels, kWaveMaxChannels);
    capacity_ = channels_ ? capacity : 0;
    count_ = 0;
    data_.assign(size_t(capacity_) * channels_, 0);
}

void WaveSamples::Append(const WaveSample& sample)
{
    if (capacity_ == 0)
        return;
    for (uint8_t ch = 0; ch < channels_; ++ch) {
        uint16_t* row = data_.data() + size_t(ch) * capacity_;
        // Example: when full at capacity 3, a row holding a,b,c becomes b,c,d after d is appended.
        if (Full())
            std::copy(row + 1, row + capacity_, row);
        row[Full() ? capacity_ - 1 : count_] = sample[ch];
    }
    if (!Full())
        ++count_;
}

WaveSample WaveSamples::SampleAt(uint16_t k) const
{
    WaveSample sample{};
    for (uint8_t ch = 0; ch < channels_; ++ch)
        sample[ch] = At(ch, k);
    return sample;
}

} // namespace tavi
