#pragma once
// Speed ratios of our code against a peer, measured in pairs: both on the
// same input in alternating blocks of about 2 ms, the ratio of each round's
// two times, the median of those. A shared machine whose speed drifts over
// seconds slows both sides of a round alike, where medians of separate runs
// would differ by the drift. Ratios are summarised as geometric means per
// category, with the lowest input.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavi::bench {

// Seconds that `runs` calls of run() take.
template <typename Run> double SecondsFor(Run& run, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; i++)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Their time over ours (above 1 we are faster): the median of `rounds`
// ratios, each of two blocks of about 2 ms run back to back, the order
// swapped from round to round. Both have run once before (buffers grown).
template <typename Ours, typename Theirs> double PairedRatio(Ours& ours, Theirs& theirs, int rounds)
{
    ours();
    theirs();
    const double once = std::max(SecondsFor(ours, 1), 1e-7);
    const int runs = std::clamp(int(0.002 / once), 1, 10000);
    std::vector<double> ratios;
    for (int round = 0; round < rounds; round++) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
            a = SecondsFor(ours, runs);
            b = SecondsFor(theirs, runs);
        } else {
            b = SecondsFor(theirs, runs);
            a = SecondsFor(ours, runs);
        }
        ratios.push_back(b / a);
    }
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}

// One input's ratio, with the name and category it is reported under.
struct InputRatio {
    std::string name;
    std::string category;
    double ratio = 0;
};

struct RatioSummary {
    double geomean = 0;
    double lowest = 0;
    std::string lowestName;
    int inputs = 0;
};

// Over the inputs of one category, or all of them when category is empty.
inline RatioSummary Summarise(const std::vector<InputRatio>& ratios, const std::string& category)
{
    double logSum = 0;
    RatioSummary summary{0, 1e9, "", 0};
    for (const InputRatio& r : ratios) {
        if (!category.empty() && r.category != category)
            continue;
        logSum += std::log(r.ratio);
        summary.inputs++;
        if (r.ratio < summary.lowest) {
            summary.lowest = r.ratio;
            summary.lowestName = r.name;
        }
    }
    summary.geomean = summary.inputs ? std::exp(logSum / summary.inputs) : 0.0;
    return summary;
}

// Takes --pair_rounds=N out of the arguments; 21 when it is not given.
inline int TakePairRounds(std::vector<char*>& args)
{
    const std::string flag = "--pair_rounds=";
    int rounds = 21;
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (std::string(*it).rfind(flag, 0) == 0) {
            rounds = std::max(0, std::atoi(*it + flag.size()));
            args.erase(it);
            break;
        }
    }
    return rounds;
}

} // namespace tavi::bench
