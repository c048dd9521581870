// The classic 4 KB-window LZSS with flag bytes (methods 0, 1 and 2) and, for
// method 3, the second codec. Methods 1 and 2 decode onto an existing picture:
// the bytes 0 (method 1) or 254 (method 2) leave the target as it was.
#pragma once

#include "platform/WinTypes.h"
#include "surface/image/UxCompressAlgorithm.h"
#include "surface/image/UxCompressLzss2.h"

#include <memory>

class UxCompressLzssOrg : public UxCompressAlgorithm {
public:
    // Where a match reference keeps its ring position and its length: the
    // classic codec puts the position's high nibble in the top of the second
    // byte, the MCG format in its bottom.
    enum class Layout { classic, nibbleSwapped };

    static constexpr int ringSize = 4096;
    static constexpr int maxMatch = 18;
    static constexpr int minMatch = 3;
    static constexpr int firstWrite = ringSize - maxMatch;

    UxCompressLzssOrg();
    ~UxCompressLzssOrg() override;

    int encode(void* out, int outSize, const void* in, int inSize, int method) override;
    int decode(FCFile& in, void* out, int outSize, int inSize, int method) override;
    int decode(void* out, int outSize, const void* in, int inSize, int method) override;

    // The ring codec alone, in either layout (methods 0-2 only).
    int encodeRing(BYTE* out, int outSize, const BYTE* in, int inSize, Layout layout);
    int decodeRing(BYTE* out, int outSize, const BYTE* in, int inSize, int method, Layout layout);

private:
    class SearchTrees;

    BYTE ring[ringSize];
    std::unique_ptr<SearchTrees> trees;
    UxCompressLzss2 second;
};
