/*
 * Ring-buffer LZSS codec with two ways of packing references, plus dispatch of method 3 to
 * UxCompressLzss2. Input comes in groups: a flag byte whose bits, lowest first, mark each item as
 * a literal (1) or a two-byte reference to a ring position and length. Decoding feeds the items to
 * a sink. WindowSink (method 0) uses the output itself as history. RingSink (methods 1 and 2)
 * keeps history in a ring and leaves output bytes untouched for one transparent value. Encoding,
 * the same for methods 0 to 2, finds matches with SearchTrees.
 */
#include "surface/image/UxCompressLzssOrg.h"

#include "surface/image/UxFileBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Layout = UxCompressLzssOrg::Layout;
constexpr int ringMask = UxCompressLzssOrg::ringSize - 1;

struct Reference {
    int position;
    int length;
};

// Classic packing takes a 12-bit position from b0 and b1's high nibble, and the length from the
// low nibble. nibbleSwapped swaps the nibbles' roles. Example: classic b0 0x34, b1 0x52 gives
// position 0x534 and length 2 + minMatch.
inline Reference readReference(BYTE b0, BYTE b1, Layout layout) {
    if (layout == Layout::classic)
        return {b0 | ((b1 & 0xF0) << 4), (b1 & 0x0F) + UxCompressLzssOrg::minMatch};
    return {b0 | ((b1 & 0x0F) << 8), (b1 >> 4) + UxCompressLzssOrg::minMatch};
}

// The inverse of readReference for the same layout.
void writeReference(BYTE* out, int position, int length, Layout layout) {
    int code = length - UxCompressLzssOrg::minMatch;
    out[0] = BYTE(position);
    out[1] = layout == Layout::classic ? BYTE(((position >> 4) & 0xF0) | code)
                                       : BYTE((code << 4) | (position >> 8));
}

// Method 0 writes every byte, so the output itself holds the last 4096 bytes
// of the ring: a reference becomes a distance back from the output position.
class WindowSink {
public:
    WindowSink(BYTE* out, int size) : out(out), size(size) {}
    bool full() const { return pos >= size; }
    int produced() const { return pos; }
    void literal(BYTE b) { out[pos++] = b; }
    bool roomFor(int count) const { return size - pos >= count; }
    void literals(const BYTE* bytes, int count) {
        std::memcpy(out + pos, bytes, count);
        pos += count;
    }
    void copy(int ringPosition, int length) {
        // (firstWrite + pos) is the ring slot the next byte fills, so the masked difference is how
        // far back ringPosition lies. A difference of 0 means a full ring back.
        int distance = (UxCompressLzssOrg::firstWrite + pos - ringPosition) & ringMask;
        if (distance == 0)
            distance = UxCompressLzssOrg::ringSize;
        int from = pos - distance;
        // Nothing beyond the reference is written: a stream that ends here
        // leaves the rest of the output as the caller had it.
        if (from >= 0 && distance >= length && roomFor(length)) {
            std::memcpy(out + pos, out + from, length);
            pos += length;
            return;
        }
        // Overlapping or clamped copies go byte by byte, so a short distance repeats bytes just
        // written.
        int end = std::min(size, pos + length);
        // Ring slots never written before the start hold 0.
        for (; pos < end; ++pos, ++from)
            out[pos] = from < 0 ? 0 : out[from];
    }

private:
    BYTE* out;
    int size;
    int pos = 0;
};

// Methods 1 and 2 leave the target byte alone for their transparent value,
// so the history lives in the ring.
class RingSink {
public:
    RingSink(BYTE* ring, BYTE* out, int size, int transparent)
        : ring(ring), out(out), size(size), transparent(transparent) {
        std::memset(ring, 0, UxCompressLzssOrg::ringSize);
    }
    bool full() const { return pos >= size; }
    int produced() const { return pos; }
    bool roomFor(int count) const { return size - pos >= count; }
    void literals(const BYTE* bytes, int count) {
        for (int i = 0; i < count; ++i)
            literal(bytes[i]);
    }
    void literal(BYTE b) {
        ring[write] = b;
        write = (write + 1) & ringMask;
        // The ring takes every byte, but out keeps its old value where the byte equals
        // transparent. pos advances either way.
        if (b != transparent)
            out[pos] = b;
        ++pos;
    }
    void copy(int ringPosition, int length) {
        // Reads the ring while writing it, so a reference that overlaps the write slot repeats
        // fresh bytes.
        for (int k = 0; k < length && !full(); ++k)
            literal(ring[(ringPosition + k) & ringMask]);
    }

private:
    BYTE* ring;
    BYTE* out;
    int size;
    int transparent;
    int pos = 0;
    int write = UxCompressLzssOrg::firstWrite;
};

// Bit 0 of flags chooses literal or reference. The caller shifts flags between items.
template <Layout layout, class Sink>
void expandItem(unsigned flags, const BYTE* in, int& ip, Sink& sink) {
    if (flags & 1) {
        sink.literal(in[ip++]);
        return;
    }
    Reference ref = readReference(in[ip], in[ip + 1], layout);
    ip += 2;
    sink.copy(ref.position, ref.length);
}

template <Layout layout, class Sink> int expand(const BYTE* in, int inSize, Sink& sink) {
    // One group uses at most 17 input bytes and 8 * maxMatch output bytes, so the fast loop needs
    // no per-item bounds checks.
    constexpr int groupInput = 1 + 2 * 8;
    constexpr int groupOutput = 8 * UxCompressLzssOrg::maxMatch;
    int ip = 0;
    // Whole groups, while neither the input nor the output can run out within one.
    while (inSize - ip >= groupInput && sink.roomFor(groupOutput)) {
        unsigned flags = in[ip++];
        // A flag byte of all ones means eight literals, copied in one call.
        if (flags == 0xFF) {
            sink.literals(in + ip, 8);
            ip += 8;
            continue;
        }
        for (int item = 0; item < 8; ++item, flags >>= 1)
            expandItem<layout>(flags, in, ip, sink);
    }
    // The rest item by item: a flag byte at the end of the input, or a
    // reference missing its second byte, ends the stream.
    unsigned flags = 0;
    while (!sink.full()) {
        flags >>= 1;
        // flags carries 0xFF00 above the byte it read, so bit 8 lasts for eight items and then a
        // new flag byte is read. 0xFF00 >> 7 is 0x1FE, but >> 8 is 0xFF.
        if ((flags & 0x100) == 0) {
            if (ip >= inSize)
                break;
            flags = in[ip++] | 0xFF00;
        }
        // A literal needs 1 input byte and a reference needs 2.
        if (inSize - ip < ((flags & 1) ? 1 : 2))
            break;
        expandItem<layout>(flags, in, ip, sink);
    }
    return sink.produced();
}

// Chooses the layout once, so the per-item code is specialised for it.
template <class Sink> int expand(const BYTE* in, int inSize, Layout layout, Sink& sink) {
    return layout == Layout::classic ? expand<Layout::classic>(in, inSize, sink)
                                     : expand<Layout::nibbleSwapped>(in, inSize, sink);
}

} // namespace

// Okumura's encoder: binary search trees over the ring, one per first byte,
// find the longest earlier match of the look-ahead buffer.
class UxCompressLzssOrg::SearchTrees {
public:
    int encode(BYTE* out, int outSize, const BYTE* in, int inSize, Layout layout);

private:
    static constexpr int N = ringSize;
    static constexpr int F = maxMatch;
    // nil is N, one past the last ring position, which is why lson and dad have N + 1 slots.
    static constexpr int nil = N;

    void insertNode(int r);
    void deleteNode(int p);
    bool flush(BYTE* out, int outSize);

    // The first F - 1 bytes are mirrored after position N, so a comparison from any ring position
    // reads F bytes without wrapping.
    BYTE text[N + F - 1];
    int lson[N + 1];
    // Slots N + 1 to N + 256 are the tree roots, one per first byte.
    int rson[N + 257];
    int dad[N + 1];
    int matchPosition = 0;
    int matchLength = 0;
    BYTE group[1 + 2 * 8];
    int groupSize = 1;
    int written = 0;
};

// Inserts the string at r into the tree for its first byte and records the longest match met on
// the way. Comparing from i = 1 is enough, because every string in that tree shares the first
// byte.
void UxCompressLzssOrg::SearchTrees::insertNode(int r) {
    int cmp = 1;
    const BYTE* key = &text[r];
    int p = N + 1 + key[0];
    rson[r] = lson[r] = nil;
    matchLength = 0;
    for (;;) {
        int& next = cmp >= 0 ? rson[p] : lson[p];
        if (next == nil) {
            next = r;
            dad[r] = p;
            return;
        }
        p = next;
        int i = 1;
        for (; i < F; ++i)
            if ((cmp = key[i] - text[p + i]) != 0)
                break;
        if (i > matchLength) {
            matchPosition = p;
            if ((matchLength = i) >= F)
                break;
        }
    }
    // A full-length match: r takes p's place in the tree.
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p)
        rson[dad[p]] = r;
    else
        lson[dad[p]] = r;
    dad[p] = nil;
}

// Strings outside any tree (dad nil) are left alone. A node with two children is replaced by the
// rightmost node of its left subtree.
void UxCompressLzssOrg::SearchTrees::deleteNode(int p) {
    if (dad[p] == nil)
        return;
    int q;
    if (rson[p] == nil) {
        q = lson[p];
    } else if (lson[p] == nil) {
        q = rson[p];
    } else {
        q = lson[p];
        if (rson[q] != nil) {
            do {
                q = rson[q];
            } while (rson[q] != nil);
            rson[dad[q]] = lson[q];
            dad[lson[q]] = dad[q];
            lson[q] = lson[p];
            dad[lson[p]] = q;
        }
        rson[q] = rson[p];
        dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p)
        rson[dad[p]] = q;
    else
        lson[dad[p]] = q;
    dad[p] = nil;
}

bool UxCompressLzssOrg::SearchTrees::flush(BYTE* out, int outSize) {
    // The whole group must fit with a byte to spare, otherwise encode returns 0.
    if (written + groupSize >= outSize)
        return false;
    std::memcpy(out + written, group, groupSize);
    written += groupSize;
    group[0] = 0;
    groupSize = 1;
    return true;
}

int UxCompressLzssOrg::SearchTrees::encode(BYTE* out, int outSize, const BYTE* in, int inSize,
                                           Layout layout) {
    // Roots and parent links are cleared on every call. Other nodes' child links are set as they
    // are inserted.
    std::fill(std::begin(rson) + N + 1, std::end(rson), nil);
    std::fill(std::begin(dad), std::end(dad), nil);
    std::memset(text, 0, sizeof text);
    group[0] = 0;
    groupSize = 1;
    written = 0;

    int s = 0;
    // The lookahead begins at N - F, and the zeroed ring before it acts as history.
    int r = N - F;
    int inPos = 0;
    int len = 0;
    for (; len < F && inPos < inSize; ++len)
        text[r + len] = in[inPos++];
    if (len == 0)
        return 0;
    // Strings starting in the zero-filled area before r are inserted, so early references can
    // point into that history.
    for (int i = 1; i <= F; ++i)
        insertNode(r - i);
    insertNode(r);

    int item = 0;
    do {
        // Near the end a match can run past the bytes left in the lookahead, so it is clamped.
        if (matchLength > len)
            matchLength = len;
        // Short matches become literals with their flag bit set, which is the decoder's flags & 1
        // test.
        if (matchLength < minMatch) {
            matchLength = 1;
            group[0] |= BYTE(1 << item);
            group[groupSize++] = text[r];
        } else {
            writeReference(group + groupSize, matchPosition, matchLength, layout);
            groupSize += 2;
        }
        // After eight items the group is complete and is written out.
        if (++item == 8) {
            if (!flush(out, outSize))
                return 0;
            item = 0;
        }
        int last = matchLength;
        int i = 0;
        // Slides the window by the bytes just coded. The oldest string s leaves its tree, a new
        // input byte takes its slot (and the mirror when s < F - 1), and the string at the new r
        // is inserted.
        for (; i < last && inPos < inSize; ++i) {
            BYTE c = in[inPos++];
            deleteNode(s);
            text[s] = c;
            if (s < F - 1)
                text[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            insertNode(r);
        }
        // Once input runs out the lookahead shrinks. When len reaches 0 nothing more is inserted
        // and the loop ends.
        for (; i < last; ++i) {
            deleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len)
                insertNode(r);
        }
    } while (len > 0);
    // A partial last group is flushed, with its unused flag bits left 0.
    if (groupSize > 1 && !flush(out, outSize))
        return 0;
    return written;
}

UxCompressLzssOrg::UxCompressLzssOrg() : trees(std::make_unique<SearchTrees>()) {}

UxCompressLzssOrg::~UxCompressLzssOrg() = default;

int UxCompressLzssOrg::encodeRing(BYTE* out, int outSize, const BYTE* in, int inSize,
                                  Layout layout) {
    if (!out || !in || outSize <= 0 || inSize <= 0)
        return 0;
    return trees->encode(out, outSize, in, inSize, layout);
}

int UxCompressLzssOrg::decodeRing(BYTE* out, int outSize, const BYTE* in, int inSize, int method,
                                  Layout layout) {
    if (!out || !in || outSize <= 0 || inSize <= 0)
        return 0;
    if (method == 0) {
        WindowSink sink(out, outSize);
        return expand(in, inSize, layout, sink);
    }
    // Methods 1 and 2 differ only in the transparent value, 0 or 254, and use the ring member,
    // which RingSink clears.
    RingSink sink(ring, out, outSize, method == 1 ? 0 : 254);
    return expand(in, inSize, layout, sink);
}

int UxCompressLzssOrg::encode(void* out, int outSize, const void* in, int inSize, int method) {
    auto* target = static_cast<BYTE*>(out);
    const auto* source = static_cast<const BYTE*>(in);
    // Methods 0 to 2 encode identically, with no transparency. Method 3 goes to the second codec,
    // and any other method gives 0.
    if (method >= 0 && method <= 2)
        return encodeRing(target, outSize, source, inSize, Layout::classic);
    if (method == 3)
        return second.encode(target, outSize, source, inSize);
    return 0;
}

int UxCompressLzssOrg::decode(void* out, int outSize, const void* in, int inSize, int method) {
    auto* target = static_cast<BYTE*>(out);
    const auto* source = static_cast<const BYTE*>(in);
    if (method >= 0 && method <= 2)
        return decodeRing(target, outSize, source, inSize, method, Layout::classic);
    if (method == 3)
        return second.decode(target, outSize, source, inSize);
    return 0;
}

int UxCompressLzssOrg::decode(FCFile& in, void* out, int outSize, int inSize, int method) {
    // Reads the compressed bytes from the file first, then decodes them like the buffer form.
    std::vector<BYTE> bytes = UxFileBytes::read(in, inSize);
    return decode(out, outSize, bytes.data(), int(bytes.size()), method);
}
