/*
 * Holds the process-wide flag word and stores values into its masked fields.
 */
#include "app/UxSystemFlags.h"

#include <bit>

DWORD systemFlags = 0;

void UxSystemFlags::setField(DWORD mask, int value) {
    const int shift = std::countr_zero(mask);
    systemFlags = (systemFlags & ~mask) | ((DWORD(value) << shift) & mask);
}
