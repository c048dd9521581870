// The order in which a copy walks its rows: from the bottom up when the
// target lies below the source inside the same surface, so that every
// source row is read before a target row overwrites it.
#pragma once

class UxRowOrder {
public:
    template <class Step> static void walk(int rows, bool bottomUp, Step step) {
        if (bottomUp) {
            for (int i = rows - 1; i >= 0; --i) {
                step(i);
            }
        } else {
            for (int i = 0; i < rows; ++i) {
                step(i);
            }
        }
    }
};
