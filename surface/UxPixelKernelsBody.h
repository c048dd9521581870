// The vector row kernels, written once with the compiler's generic vectors
// and compiled for each instruction set by the file that includes this one
// (after defining LVX_VECTOR_BYTES and opening its own namespace). The tails
// that do not fill a vector go through the plain kernels.
//
// All products stay within 16 bits: 255 * (255 - a) + 255 * (a + 1) is
// 65280 at most.

#ifndef LVX_VECTOR_BYTES
#error "LVX_VECTOR_BYTES must be defined"
#endif

// Every function here has internal linkage: the vector calling convention
// never crosses a translation unit.
#pragma GCC diagnostic ignored "-Wpsabi"

constexpr int kBytes = LVX_VECTOR_BYTES;
constexpr int kPixels = kBytes / 4;

typedef std::uint8_t Bytes __attribute__((vector_size(kBytes)));
typedef std::uint16_t Words __attribute__((vector_size(kBytes * 2)));
typedef std::uint32_t Pixels __attribute__((vector_size(kBytes)));

template <class V> inline V load(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V> inline void store(void* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

inline Words widen(Bytes v) {
    return __builtin_convertvector(v, Words);
}
inline Bytes narrow(Words v) {
    return __builtin_convertvector(v, Bytes);
}

void copyKeyed(BYTE* target, const BYTE* source, int count, BYTE key) {
    int i = 0;
    for (; i + kBytes <= count; i += kBytes) {
        Bytes s = load<Bytes>(source + i);
        Bytes t = load<Bytes>(target + i);
        Bytes transparent = Bytes(s == key);
        store(target + i, (t & transparent) | (s & ~transparent));
    }
    UxPixelKernels::plain().copyKeyed(target + i, source + i, count - i, key);
}

void interpolate(BYTE* target, const BYTE* upper, const BYTE* lower, int bytes, int fraction) {
    int i = 0;
    const Words lowerWeight = Words{} + std::uint16_t(fraction);
    const Words upperWeight = Words{} + std::uint16_t(256 - fraction);
    for (; i + kBytes <= bytes; i += kBytes) {
        Words mixed = (widen(load<Bytes>(upper + i)) * upperWeight +
                       widen(load<Bytes>(lower + i)) * lowerWeight) >>
                      8;
        store(target + i, narrow(mixed));
    }
    UxPixelKernels::plain().interpolate(target + i, upper + i, lower + i, bytes - i, fraction);
}

// These need byte shuffles or scattered loads that generic vectors do not
// express well; each instruction set brings its own.
void blendAlpha(BYTE* target, const BYTE* source, const BYTE* alpha, int count, int opacity);
void blendConstant(BYTE* target, const BYTE* source, int count, int level);
void mixTaps(BYTE* target, const BYTE* source, const UxTapPair* pairs, int pairsPerPixel, int count,
             int shift, int rounding);
void mixRows(BYTE* target, const BYTE* const* rows, const int* weights, int pairs, int bytes,
             int shift, int rounding);

const UxPixelKernels kernels = {copyKeyed, blendAlpha, blendConstant,  interpolate,
                                mixTaps,   mixRows,    LVX_VECTOR_NAME};
