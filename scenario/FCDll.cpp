/*
 * Loads a named module as a shared object through dlopen, turning a settings name that ends in
 * ".dll" into the platform's ".so" file. Symbol and address queries answer only for code inside
 * the loaded object itself: each compares the loader's link_map record of an address, got through
 * dladdr1, with that of the handle, got through dlinfo.
 */
#include "scenario/FCDll.h"

#include "foundation/FCPathName.h"
#include "platform/files/Path.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <strings.h>

namespace {

constexpr const char* windowsSuffix = ".dll";
constexpr const char* platformSuffix = ".so";

void* toLibrary(HMODULE handle) {
    return reinterpret_cast<void*>(handle);
}

// The loader's record of the object that contains address, or null.
const link_map* objectOf(const void* address) {
    Dl_info info;
    void* extra = nullptr;
    // dladdr1 with RTLD_DL_LINKMAP stores the containing object's link_map in extra; a zero return
    // means no loaded object contains the address.
    if (!address || !dladdr1(address, &info, &extra, RTLD_DL_LINKMAP)) {
        return nullptr;
    }
    return static_cast<const link_map*>(extra);
}

const link_map* objectOfHandle(HMODULE handle) {
    link_map* map = nullptr;
    if (!handle || dlinfo(toLibrary(handle), RTLD_DI_LINKMAP, &map) != 0) {
        return nullptr;
    }
    return map;
}

} // namespace

FCDll::FCDll(FCDll&& other) noexcept
    : m_handle(other.m_handle), m_fileName(other.m_fileName), m_loadError(other.m_loadError) {
    other.m_handle = nullptr;
    other.m_fileName.clear();
}

FCDll::~FCDll() {
    free();
}

FCString FCDll::modulePath(const char* fileName) {
    // Example: "Hoge.DLL" has 8 characters and ends in ".dll" in any case, so the stem "Hoge" gets
    // ".so". A bare ".dll" is not longer than the suffix and becomes ".dll.so". When toPosixPath
    // yields nothing the result is empty, and load treats that as failure.
    FCString name(fileName ? fileName : "");
    const int length = name.length();
    const int suffixLength = int(std::strlen(windowsSuffix));
    if (length > suffixLength &&
        strcasecmp(name.text() + length - suffixLength, windowsSuffix) == 0) {
        FCString stem;
        stem.append(name.text(), length - suffixLength);
        name = stem;
    }
    name.append(platformSuffix);
    const FCPathName path(name.text());
    const auto posix = platform::toPosixPath(path);
    return FCString(posix ? posix->c_str() : "");
}

bool FCDll::load(const char* fileName, DWORD) {
    // The previous module is closed first, so a failed load leaves the object empty rather than
    // holding the old module.
    free();
    m_loadError.clear();
    const FCString path = modulePath(fileName);
    // RTLD_NOW resolves every reference at load time, so an unresolved one fails here rather than
    // at a later call. RTLD_LOCAL keeps the object's symbols from resolving other objects.
    void* library = path.length() ? dlopen(path.text(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!library) {
        const char* reason = dlerror();
        m_loadError = reason ? reason : path.text();
        return false;
    }
    m_handle = reinterpret_cast<HMODULE>(library);
    m_fileName = fileName;
    return true;
}

void* FCDll::procAddress(const char* name) const {
    if (!m_handle || !name) {
        return nullptr;
    }
    void* symbol = dlsym(toLibrary(m_handle), name);
    // dlsym on a handle also searches the object's dependencies, and the link_map comparison drops
    // a hit that lies in one of them.
    if (!symbol || objectOf(symbol) != objectOfHandle(m_handle)) {
        return nullptr;
    }
    return symbol;
}

bool FCDll::contains(const void* address) const {
    const link_map* own = objectOfHandle(m_handle);
    return own && objectOf(address) == own;
}

void FCDll::free() {
    if (m_handle) {
        dlclose(toLibrary(m_handle));
        m_handle = nullptr;
    }
    // The load error is kept, so it still describes the last failed load after free.
    m_fileName.clear();
}
