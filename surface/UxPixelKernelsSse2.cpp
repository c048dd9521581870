// The row kernels in 128-bit vectors (SSE2, every x86-64 processor).
#include "surface/UxPixelKernels.h"

#include <cstdint>
#include <cstring>

namespace {
#define LVX_VECTOR_BYTES 16
#define LVX_VECTOR_NAME "sse2"
#include "surface/UxPixelKernelsBody.h"
} // namespace

const UxPixelKernels& UxPixelKernels::sse2() {
    return kernels;
}
