// 100,000 log lines through the formatter and the buffer (limit 200, the
// dearest), per kind of traffic, both editions. The packets are what a
// soft-simulation session carries: the MCU's short commands and reads, text
// commands with a 24-character string, the module's reports and answers, and
// long read answers of a string box (200 text bytes, the long frame form).

#include <benchmark/benchmark.h>

#include <vector>

#include "app/comm_log_buffer.h"
#include "app/comm_log_line.h"

namespace {

using namespace tavi;
using Bytes = std::vector<uint8_t>;

constexpr int kLines = 100000;

struct Packet {
    LogDirection direction;
    uint8_t cmd;
    Bytes data;
};

Bytes Text(uint16_t x, uint16_t y, size_t length)
{
    Bytes data{uint8_t(x >> 8), uint8_t(x), uint8_t(y >> 8), uint8_t(y)};
    for (size_t k = 0; k < length; ++k)
        data.push_back(uint8_t('A' + k % 26));
    return data;
}

std::vector<Packet> Traffic(int kind)
{
    switch (kind) {
    case 0: // short commands and reads from the MCU
        return {{LogDirection::FromMcu, 0xE0, {0x00, 0x64}},
                {LogDirection::FromMcu, 0xE9, {}},
                {LogDirection::FromMcu, 0x02, {0, 10, 0, 20, 1, 0x2C, 0, 0xF0}},
                {LogDirection::FromMcu, 0xEA, {0x5A, 0x02}}};
    case 1: // text commands
        return {{LogDirection::FromMcu, 0x0B, Text(16, 32, 24)}, {LogDirection::FromMcu, 0x0C, Text(16, 64, 24)}};
    case 2: // the module's reports and answers
        return {{LogDirection::FromModule, 0xEB, {0x00, 0x65, 0x22, 0x00, 0x00, 0x01, 0x2C}},
                {LogDirection::FromModule, 0xEB, {0x00, 0x02, 0xFF, 0x00, 0x02, 0x00, 0x00}},
                {LogDirection::FromModule, 0xE0, {0x00, 0x64, 0x10, 0x00, 0x32}},
                {LogDirection::FromModule, 0xE9, {0x00, 0x01}}};
    default: { // long read answers
        Bytes answer{0x00, 0x66, 0x23};
        Bytes text = Text(0, 0, 200);
        answer.insert(answer.end(), text.begin() + 4, text.end());
        return {{LogDirection::FromModule, 0xE0, answer}};
    }
    }
}

void BM_FormatAndKeepLines(benchmark::State& state)
{
    const std::vector<Packet> traffic = Traffic(int(state.range(0)));
    const Edition edition = state.range(1) ? Edition::English : Edition::Chinese;
    size_t bytes = 0;
    for (auto _ : state) {
        CommLogBuffer buffer;
        buffer.SetLimit(CommLogBuffer::LimitOfEntry(6));
        for (int k = 0; k < kLines; ++k) {
            const Packet& p = traffic[size_t(k) % traffic.size()];
            std::string line = FormatPacketLine(edition, p.direction, p.cmd, p.data);
            bytes += line.size();
            buffer.Append(std::move(line));
        }
        benchmark::DoNotOptimize(buffer.Lines().back().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
    state.SetBytesProcessed(int64_t(bytes));
}

} // namespace

// range(0): 0 short commands, 1 text commands, 2 reports and answers, 3 long answers; range(1): 0 Chinese, 1 English.
BENCHMARK(BM_FormatAndKeepLines)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"traffic", "english"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
