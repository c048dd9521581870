#include "surface/UxLanczosScaler.h"

#include "surface/UxPixelKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.1415926535;
constexpr int kUnity = 16384;

// Every destination index's taps, in order.
std::vector<std::vector<UxLanczosScaler::Tap>> tapTable(int first, int count, int sourceSize,
                                                        int targetSize) {
    std::vector<std::vector<UxLanczosScaler::Tap>> table(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        table[i] = UxLanczosScaler::taps(first + i, sourceSize, targetSize);
    }
    return table;
}

BYTE toByte(int sum) {
    return BYTE(std::clamp((sum + kUnity / 2) >> 14, 0, 255));
}

// One output pixel from the weighted pixels of a source row; all four
// bytes are summed (the fourth is then cleared) so that the sums form one
// vector.
void mix(BYTE* out, const std::vector<UxLanczosScaler::Tap>& taps, const BYTE* row) {
    int sum[4] = {0, 0, 0, 0};
    for (const UxLanczosScaler::Tap& t : taps) {
        const BYTE* p = row + 4 * t.source;
        for (int c = 0; c < 4; ++c) {
            sum[c] += p[c] * t.weight;
        }
    }
    for (int c = 0; c < 3; ++c) {
        out[c] = toByte(sum[c]);
    }
    out[3] = 0;
}

} // namespace

double UxLanczosScaler::weight(double x) {
    x = std::fabs(x);
    if (x < 2.2e-16) {
        return 1.0;
    }
    if (x >= 3.0) {
        return 0.0;
    }
    double px = kPi * x;
    return std::sin(px) * std::sin(px / 3.0) / (px * px / 3.0);
}

std::vector<UxLanczosScaler::Tap> UxLanczosScaler::taps(int i, int sourceSize, int targetSize) {
    const double ratio = double(sourceSize) / targetSize;
    std::vector<std::pair<int, double>> raw;
    if (targetSize >= sourceSize) {
        double centre = (i + 0.5) * ratio;
        int start = int(std::floor(centre - 2.5));
        for (int j = 0; j < 6; ++j) {
            raw.emplace_back(start + j, weight(start + j + 0.5 - centre));
        }
    } else {
        int count = int(std::ceil(6.0 * ratio));
        int start = int(std::floor(0.5 + (i + 0.5 - 3.0) * ratio));
        for (int j = start; j < start + count; ++j) {
            raw.emplace_back(j, weight((j + 0.5) / ratio - (i + 0.5)));
        }
    }
    std::vector<std::pair<int, double>> merged;
    double total = 0;
    for (auto [source, w] : raw) {
        source = std::clamp(source, 0, sourceSize - 1);
        if (!merged.empty() && merged.back().first == source) {
            merged.back().second += w;
        } else {
            merged.emplace_back(source, w);
        }
        total += w;
    }
    if (total == 0) {
        total = 1;
    }
    std::vector<Tap> result;
    int sum = 0;
    std::size_t largest = 0;
    for (auto [source, w] : merged) {
        int fixed = int(std::lround(w / total * kUnity));
        if (!result.empty() && fixed > result[largest].weight) {
            largest = result.size();
        }
        result.push_back({source, fixed});
        sum += fixed;
    }
    result[largest].weight += kUnity - sum; // rounding left over goes to the strongest tap
    return result;
}

bool UxLanczosScaler::scale(const UxPixelView& source, int dw, int dh, const UxPixelView& target,
                            int x0, int y0) {
    if (std::max({source.width, source.height, dw, dh}) > kLargest) {
        return false;
    }
    auto columns = tapTable(x0, target.width, source.width, dw);
    auto rows = tapTable(y0, target.height, source.height, dh);
    // Only the source rows that some target row reads go through the
    // horizontal pass.
    int firstRow = rows.front().front().source, lastRow = rows.back().back().source;
    for (const auto& r : rows) {
        for (const Tap& t : r) {
            firstRow = std::min(firstRow, t.source);
            lastRow = std::max(lastRow, t.source);
        }
    }
    const std::size_t rowBytes = std::size_t(target.width) * 4;
    std::vector<BYTE> middle(rowBytes * std::size_t(lastRow - firstRow + 1));
    for (int y = firstRow; y <= lastRow; ++y) {
        const BYTE* in = source.row(y);
        BYTE* out = middle.data() + rowBytes * std::size_t(y - firstRow);
        for (std::size_t x = 0; x < columns.size(); ++x) {
            mix(out + 4 * x, columns[x], in);
        }
    }
    // Vertical pass row by row: each tap adds its weighted row.
    const UxPixelKernels& kernels = UxPixelKernels::active();
    std::vector<int> sums(rowBytes);
    for (int y = 0; y < target.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (const Tap& t : rows[y]) {
            kernels.accumulate(sums.data(),
                               middle.data() + rowBytes * std::size_t(t.source - firstRow),
                               int(rowBytes), t.weight);
        }
        BYTE* out = target.row(y);
        for (std::size_t b = 0; b < rowBytes; ++b) {
            out[b] = (b % 4 == 3) ? 0 : toByte(sums[b]);
        }
    }
    return true;
}
