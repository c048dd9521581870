/*
 * Loads and releases the cursor handle a window shows. Cursors loaded from files are owned and
 * destroyed on release. Standard cursors and handles taken from another FCCursor are only
 * borrowed, because m_fromFile stays FALSE for them.
 */
#include "app/window/FCCursor.h"

#include "foundation/FCPathName.h"

namespace {

bool isStandardCursor(int id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) || id == 32648 ||
           id == 32650;
}

} // namespace

FCCursor::FCCursor() : m_fromFile(FALSE), m_handle(platform::loadCursor(IDC_ARROW)) {}

FCCursor::~FCCursor() {
    release();
}

void FCCursor::load(const char* nameOrId) {
    release();
    if (!isResourceNumber(nameOrId)) {
        // Cursors are not among the resources of this system's modules, so a
        // name is a cursor file.
        m_handle = platform::loadCursorFromFile(FCPathName(nameOrId));
        // Only a file that actually loaded is marked as owned, so a failed load falls back to the
        // arrow below and is never destroyed later.
        m_fromFile = m_handle ? TRUE : FALSE;
    } else if (isStandardCursor(resourceNumber(nameOrId))) {
        m_handle = platform::loadCursor(resourceNumber(nameOrId));
    }
    if (!m_handle) {
        m_handle = platform::loadCursor(IDC_ARROW);
    }
}

void FCCursor::take(const FCCursor& other) {
    release();
    m_handle = other.m_handle;
}

void FCCursor::release() {
    if (m_fromFile) {
        platform::destroyCursor(m_handle);
    }
    m_fromFile = FALSE;
    m_handle = nullptr;
}
