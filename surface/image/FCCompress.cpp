#include "surface/image/FCCompress.h"

#include "surface/image/UxCompressLzssOrg.h"

FCCompress::FCCompress() : codec(std::make_unique<UxCompressLzssOrg>()) {}

FCCompress::~FCCompress() = default;

int FCCompress::decode(void* out, int outSize, const void* in, int inSize, int method) {
    return codec->decode(out, outSize, in, inSize, method);
}

int FCCompress::decode(FCFile& in, void* out, int outSize, int inSize, int method) {
    return codec->decode(in, out, outSize, inSize, method);
}

int FCCompress::encode(void* out, int outSize, const void* in, int inSize, int method) {
    return codec->encode(out, outSize, in, inSize, method);
}

int FCCompress::encodeBound(int inSize) {
    // Every literal costs at most 9/8 of a byte; the tag and size fields a little more.
    return inSize + inSize / 8 + 16;
}
