// The handle through which image readers decompress: one codec object per
// handle, addressed by method number (0-2 classic LZSS, 3 the second codec).
#pragma once

#include <memory>

class FCFile;
class UxCompressLzssOrg;

class FCCompress {
public:
    FCCompress();
    ~FCCompress();
    FCCompress(const FCCompress&) = delete;
    FCCompress& operator=(const FCCompress&) = delete;

    int decode(void* out, int outSize, const void* in, int inSize, int method);
    int decode(FCFile& in, void* out, int outSize, int inSize, int method);
    int encode(void* out, int outSize, const void* in, int inSize, int method);
    // An output size that any input of inSize bytes compresses into.
    static int encodeBound(int inSize);

private:
    std::unique_ptr<UxCompressLzssOrg> codec;
};
