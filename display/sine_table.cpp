#include "display/sine_table.h"

namespace tavi {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Series for |x| <= pi / 4, where a dozen terms are exact to the last bit that matters.
constexpr double SeriesSin(double x)
{
    double term = x;
    double sum = x;
    for (int n = 1; n < 12; ++n) {
        term *= -x * x / ((2.0 * n) * (2.0 * n + 1));
        sum += term;
    }
    return sum;
}

constexpr double SeriesCos(double x)
{
    double term = 1;
    double sum = 1;
    for (int n = 1; n < 12; ++n) {
        term *= -x * x / ((2.0 * n - 1) * (2.0 * n));
        sum += term;
    }
    return sum;
}

// sin of a first-quadrant angle r (tenths of a degree, 0-900).
constexpr double QuadrantSin(int r)
{
    return r <= 450 ? SeriesSin(r * kPi / 1800) : SeriesCos((900 - r) * kPi / 1800);
}

constexpr double SinTenths(int i)
{
    if (i <= 900)
        return QuadrantSin(i);
    if (i <= 1800)
        return QuadrantSin(1800 - i);
    if (i <= 2700)
        return -QuadrantSin(i - 1800);
    return -QuadrantSin(3600 - i);
}

constexpr std::array<int16_t, kSineTableSize> MakeSineTable()
{
    std::array<int16_t, kSineTableSize> table{};
    for (int i = 0; i < static_cast<int>(kSineTableSize); ++i)
        table[i] = static_cast<int16_t>(1024 * SinTenths(i) + 0.5);
    return table;
}

} // namespace

constinit const std::array<int16_t, kSineTableSize> SineTable = MakeSineTable();

} // namespace tavi
