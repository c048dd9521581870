/*
 * Default bodies of the codec interface: each ignores its arguments and returns 0 bytes.
 */
#include "surface/image/UxCompressAlgorithm.h"

int UxCompressAlgorithm::encode(void*, int, const void*, int, int) {
    return 0;
}

int UxCompressAlgorithm::decode(void*, int, const void*, int, int) {
    return 0;
}

int UxCompressAlgorithm::decode(FCFile&, void*, int, int, int) {
    return 0;
}
