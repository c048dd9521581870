/*
 * Writes and reads the container as one record in a fixed order: the signature, the raw bytes of
 * the state word, then the surface's own record.
 */
#include "compose/FCAnimationSurfaceContainer.h"

#include "foundation/FCFile.h"
#include "foundation/FCSignature.h"

namespace {

const char* const signature = "FCAnimationSurfaceContainer";

} // namespace

FCAnimationSurfaceContainer::~FCAnimationSurfaceContainer() = default;

void FCAnimationSurfaceContainer::write(FCFile& file) const {
    FCSignature(signature).write(file);
    file.write(&state, sizeof state);
    surface.save(file);
}

bool FCAnimationSurfaceContainer::read(FCFile& file) {
    // A mismatched signature returns before anything is read, so state and surface keep their
    // values.
    if (!FCSignature(signature).check(file)) {
        return false;
    }
    file.read(&state, sizeof state);
    surface.read(file, nullptr);
    return true;
}
