// The row kernels in 256-bit vectors, for processors with AVX2.
#include "surface/UxPixelKernels.h"

#include <cstdint>
#include <cstring>

#pragma GCC push_options
#pragma GCC target("avx2")
namespace {
#define LVX_VECTOR_BYTES 32
#define LVX_VECTOR_NAME "avx2"
#include "surface/UxPixelKernelsBody.h"
} // namespace
#pragma GCC pop_options

const UxPixelKernels* UxPixelKernels::avx2() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
}
