/*
 * A plain pair of first and last, both value-initialized by default; two ranges are equal only
 * when both ends match.
 */
#pragma once

// A range of values from first to last.
template <typename T> class FCRange {
public:
    FCRange() = default;
    FCRange(T from, T to) : first(from), last(to) {}
    FCRange(const FCRange& other) = default;
    FCRange& operator=(const FCRange& other) = default;
    virtual ~FCRange() = default;

    bool operator==(const FCRange& other) const {
        return first == other.first && last == other.last;
    }

    T first{};
    T last{};
};
