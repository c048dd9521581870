/*
 * Builds the per-position source table of a stretch or a mirrored copy through the header's build
 * template. Because build keeps one monotonic run, the first and last entries are the extremes.
 */
#include "surface/UxAxisMap.h"

#include <algorithm>

bool UxAxisMap::stretch(int d, int dn, int targetExtent, int s, int sn, int sourceExtent) {
    if (dn <= 0 || sn <= 0) {
        sources_.clear();
        return false;
    }
    // Step of 20.12 fixed point: sn = 2 onto dn = 4 gives 2048, so j = 3 reads s + (3 * 2048 >>
    // 12) = s + 1.
    std::int64_t step = std::int64_t(sn) * 4096 / dn;
    return build(d, dn, targetExtent, sourceExtent,
                 [&](int j) { return s + int((j * step) >> 12); });
}

bool UxAxisMap::mirror(int d, int s, int n, int targetExtent, int sourceExtent, bool mirrored) {
    return build(d, n, targetExtent, sourceExtent,
                 [&](int j) { return mirrored ? s + n - 1 - j : s + j; });
}

int UxAxisMap::lowestSource() const {
    return std::min(sources_.front(), sources_.back());
}

int UxAxisMap::highestSource() const {
    return std::max(sources_.front(), sources_.back());
}
