/*
 * Defines the destructor out of line; it does nothing beyond the defaults.
 */
#include "foundation/FCIdString.h"

FCIdString::~FCIdString() = default;
