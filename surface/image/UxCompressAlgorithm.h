// The interface of the compression codecs that image and animation files use.
// Every decoder is told how many bytes the caller allocated and never writes
// beyond them, whatever the stream claims.
#pragma once

class FCFile;

class UxCompressAlgorithm {
public:
    virtual ~UxCompressAlgorithm() = default;
    // Compresses inSize bytes into out; the compressed size, or 0 when out is too small.
    virtual int encode(void* out, int outSize, const void* in, int inSize, int method);
    // Reads inSize compressed bytes of the file (to its end when negative)
    // and expands them into out; the bytes produced.
    virtual int decode(FCFile& in, void* out, int outSize, int inSize, int method);
    // Expands inSize compressed bytes into out (at most outSize bytes); the bytes produced.
    virtual int decode(void* out, int outSize, const void* in, int inSize, int method);
};
