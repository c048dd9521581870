// Which source column (or row) each target column of a mapped copy reads:
// stretches, integer zooms and mirrored copies. Only target positions inside
// the target whose source position lies inside the source are kept, so a
// map never reads or writes outside either surface.
#pragma once

#include <cstdint>
#include <vector>

class UxAxisMap {
public:
    // Target positions d .. d + n - 1; offset j reads source position
    // source(j). The mapping must be monotonic (rising or falling).
    template <class Mapping>
    bool build(int d, int n, int targetExtent, int sourceExtent, Mapping source) {
        sources_.clear();
        int begin = d < 0 ? -d : 0;
        int end = d + std::int64_t(n) > targetExtent ? targetExtent - d : n;
        for (int j = begin; j < end; ++j) {
            int s = source(j);
            if (s >= 0 && s < sourceExtent) {
                if (sources_.empty()) {
                    first_ = d + j;
                }
                sources_.push_back(s);
            } else if (!sources_.empty()) {
                break;
            }
        }
        return !sources_.empty();
    }
    // Nearest-neighbour stretch of sn source positions from s onto dn target
    // positions from d: 12 fraction bits, step sn * 4096 / dn.
    bool stretch(int d, int dn, int targetExtent, int s, int sn, int sourceExtent);
    // Mirrored (or plain) copy of n positions.
    bool mirror(int d, int s, int n, int targetExtent, int sourceExtent, bool mirrored);

    int first() const { return first_; }
    int count() const { return int(sources_.size()); }
    int source(int i) const { return sources_[i]; }
    // The lowest and highest source positions read.
    int lowestSource() const;
    int highestSource() const;

private:
    int first_ = 0;
    std::vector<int> sources_;
};
