/*
 * Stores a point in a file as two LONGs, x then y; read changes the point only after reading the
 * full record.
 */
#include "foundation/FCPoint.h"

#include "foundation/FCFile.h"

FCPoint::~FCPoint() = default;

void FCPoint::write(FCFile& file) const {
    if (file.isOpen()) {
        const LONG fields[2] = {x, y};
        file.write(fields, sizeof fields);
    }
}

void FCPoint::read(FCFile& file) {
    LONG fields[2];
    if (file.isOpen() && file.read(fields, sizeof fields) == sizeof fields) {
        x = fields[0];
        y = fields[1];
    }
}
