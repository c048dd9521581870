/*
 * Lanczos-3 resampling in 14-bit fixed point. Taps are computed per destination index. Column taps
 * are packed into pairs for the mixTaps kernel, which filters every source row that some target
 * row reads into an intermediate picture. Each target row then mixes its intermediate rows with
 * mixRows.
 */
#include "surface/UxLanczosScaler.h"

#include "surface/UxPixelKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.1415926535;
// 1.0 in 14-bit fixed point.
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

// The weights of two taps in the halves of one word, as the kernels take them.
int pairWeights(const UxLanczosScaler::Tap& first, const UxLanczosScaler::Tap& second) {
    // The low weight is masked so that a negative value does not spread its sign bits into the
    // high half.
    return (first.weight & 0xFFFF) | (second.weight << 16);
}

// The taps of every target column as pairs for the mixing kernel, padded
// with weightless taps to the same number of pairs.
std::vector<UxTapPair> pairTable(const std::vector<std::vector<UxLanczosScaler::Tap>>& columns,
                                 int& pairsPerPixel) {
    std::size_t most = 0;
    for (const auto& taps : columns) {
        most = std::max(most, taps.size());
    }
    // Pairs are rounded up; 7 taps need 4 pairs.
    pairsPerPixel = int((most + 1) / 2);
    std::vector<UxTapPair> pairs;
    pairs.reserve(columns.size() * std::size_t(pairsPerPixel));
    for (auto taps : columns) {
        // Padding taps read the column's first source pixel with weight 0, so they read a valid
        // pixel but add nothing.
        taps.resize(std::size_t(pairsPerPixel) * 2, {taps.front().source, 0});
        for (std::size_t t = 0; t < taps.size(); t += 2) {
            pairs.push_back(
                {4 * taps[t].source, 4 * taps[t + 1].source, pairWeights(taps[t], taps[t + 1])});
        }
    }
    return pairs;
}

} // namespace

double UxLanczosScaler::weight(double x) {
    x = std::fabs(x);
    // Avoids 0 / 0 at the kernel's centre, where the limit is 1.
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
        // When enlarging, six taps surround the centre. For source 4, target 8, i = 0, the centre
        // is 0.25 and the taps run from -3 to 2.
        double centre = (i + 0.5) * ratio;
        int start = int(std::floor(centre - 2.5));
        for (int j = 0; j < 6; ++j) {
            raw.emplace_back(start + j, weight(start + j + 0.5 - centre));
        }
    } else {
        // When reducing, the kernel is stretched by the ratio and evaluated in target units; a
        // ratio of 2 gives 12 taps.
        int count = int(std::ceil(6.0 * ratio));
        int start = int(std::floor(0.5 + (i + 0.5 - 3.0) * ratio));
        for (int j = start; j < start + count; ++j) {
            raw.emplace_back(j, weight((j + 0.5) / ratio - (i + 0.5)));
        }
    }
    std::vector<std::pair<int, double>> merged;
    double total = 0;
    for (auto [source, w] : raw) {
        // Clamping repeats the edge pixels. Since the sources rise, equal clamped sources are
        // adjacent, so only the last merged entry needs checking.
        source = std::clamp(source, 0, sourceSize - 1);
        if (!merged.empty() && merged.back().first == source) {
            merged.back().second += w;
        } else {
            merged.emplace_back(source, w);
        }
        total += w;
    }
    // Guards the division when all weights cancel.
    if (total == 0) {
        total = 1;
    }
    std::vector<Tap> result;
    int sum = 0;
    std::size_t largest = 0;
    for (auto [source, w] : merged) {
        int fixed = int(std::lround(w / total * kUnity));
        // largest starts at the first tap; a later tap replaces it only when it is strictly
        // heavier.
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
    // Bounded before any tables are built.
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
    // One intermediate row per source row from firstRow through lastRow.
    std::vector<BYTE> middle(rowBytes * std::size_t(lastRow - firstRow + 1));
    const UxPixelKernels& kernels = UxPixelKernels::active();
    int pairsPerPixel = 0;
    const std::vector<UxTapPair> pairs = pairTable(columns, pairsPerPixel);
    for (int y = firstRow; y <= lastRow; ++y) {
        // Results are shifted down by 14 after adding kUnity / 2, which rounds them.
        kernels.mixTaps(middle.data() + rowBytes * std::size_t(y - firstRow), source.row(y),
                        pairs.data(), pairsPerPixel, target.width, 14, kUnity / 2);
    }
    // Vertical pass: each target row mixes the intermediate rows of its taps.
    std::vector<const BYTE*> lines;
    std::vector<int> weights;
    for (int y = 0; y < target.height; ++y) {
        std::vector<Tap> taps = rows[y];
        // Pads to an even count with a weightless tap, because mixRows takes rows in pairs.
        taps.resize((taps.size() + 1) / 2 * 2, {taps.front().source, 0});
        lines.clear();
        weights.clear();
        for (std::size_t t = 0; t < taps.size(); t += 2) {
            lines.push_back(middle.data() + rowBytes * std::size_t(taps[t].source - firstRow));
            lines.push_back(middle.data() + rowBytes * std::size_t(taps[t + 1].source - firstRow));
            weights.push_back(pairWeights(taps[t], taps[t + 1]));
        }
        kernels.mixRows(target.row(y), lines.data(), weights.data(), int(weights.size()),
                        int(rowBytes), 14, kUnity / 2);
    }
    return true;
}
