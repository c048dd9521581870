/*
 * Finds Susie-style import plug-ins and lets them turn a file into an FCDib. load pads the file's
 * head to 2048 bytes. loadFromFolder then lists the "*.spi" modules of the first folder, sorted by
 * name, and loadWith tries each one until one yields a picture; the second folder is tried only
 * after that. Each module is opened, queried and closed within one loadWith call, and the blocks
 * it returns are freed there too.
 */
#include "surface/image/FCSusiePlugIn.h"

#include "platform/files/SpecialFolder.h"
#include "surface/FCDib.h"
#include "surface/image/UxDibBuilder.h"

#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using GetPluginInfo = int (*)(int, char*, int);
using IsSupported = int (*)(const char*, const void*);
using Progress = int (*)(int, int, long);
using GetPicture = int (*)(const char*, long, unsigned, void**, void**, Progress, long);

// The number of characters of the information string asked for; kind holds one more zeroed byte
// after them.
constexpr int infoSize = 5;

int neverCancel(int, int, long) {
    return 0;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // Keeps the trailing slash, so "/opt/app/run" gives "/opt/app/". A path without a slash gives
    // an empty folder, which loadFromFolder skips.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withSlash(const char* folder) {
    std::string text = folder ? folder : "";
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

bool endsWithSpi(const char* name) {
    std::size_t length = std::strlen(name);
    return length > 4 && strcasecmp(name + length - 4, ".spi") == 0;
}

class Module {
public:
    // RTLD_NOW resolves every symbol when the module is opened, so a module with unresolved
    // references fails here rather than during a call. RTLD_LOCAL keeps its symbols from other
    // modules.
    explicit Module(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~Module() {
        if (handle)
            dlclose(handle);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    template <class Function> Function find(const char* name) const {
        return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
    }

private:
    void* handle;
};

// The plug-in's blocks become a bitmap only when the header is one that a
// packed bitmap can have and both blocks are as large as it says.
bool takePicture(void* info, void* bits, FCDib& dib) {
    // malloc_usable_size bounds what each block holds; this relies on the blocks coming from
    // malloc, as GetPicture's contract says.
    if (!info || !bits || malloc_usable_size(info) < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, info, sizeof header);
    std::size_t colours = std::size_t(FCDib::colorCountOf(header));
    // Only a 40-byte header is accepted. Up to 256 entries plus 3 masks may follow it, the height
    // is checked by its magnitude, and the pixel block must cover pixelSizeOf the header.
    if (header.biSize != sizeof header || colours > 256 + 3 ||
        !UxDibBuilder::validSize(header.biWidth, std::abs(header.biHeight), header.biBitCount) ||
        malloc_usable_size(info) < sizeof header + colours * sizeof(RGBQUAD) ||
        malloc_usable_size(bits) < FCDib::pixelSizeOf(header))
        return false;
    return dib.setPacked(static_cast<const BITMAPINFO*>(info), bits);
}

} // namespace

FCSusiePlugIn::FCSusiePlugIn(const char* settingsFolder) {
    first = folderOf(platform::executablePath().value_or("")).c_str();
    second = withSlash(settingsFolder).c_str();
}

FCSusiePlugIn::FCSusiePlugIn(const char* firstFolder, const char* secondFolder)
    : first(withSlash(firstFolder).c_str()), second(withSlash(secondFolder).c_str()) {}

bool FCSusiePlugIn::load(const char* path, const void* head, std::size_t headLength,
                         FCDib& dib) const {
    // A shorter head is zero-padded to the 2048 bytes that IsSupported may read; a longer one is
    // cut.
    BYTE padded[headSize] = {};
    std::memcpy(padded, head, std::min(headLength, headSize));
    if (loadFromFolder(first, path, padded, dib))
        return true;
    return std::strcmp(first, second) != 0 && loadFromFolder(second, path, padded, dib);
}

bool FCSusiePlugIn::loadFromFolder(const FCString& folder, const char* path, const BYTE* head,
                                   FCDib& dib) const {
    if (folder.text()[0] == '\0')
        return false;
    DIR* directory = opendir(folder);
    if (!directory)
        return false;
    std::vector<std::string> modules;
    while (dirent* entry = readdir(directory))
        if (endsWithSpi(entry->d_name))
            modules.push_back(std::string(folder.text()) + entry->d_name);
    closedir(directory);
    // Sorting fixes the order in which modules are tried, since readdir returns entries in an
    // unspecified order.
    std::sort(modules.begin(), modules.end());
    for (const std::string& module : modules)
        if (loadWith(module.c_str(), path, head, dib))
            return true;
    return false;
}

bool FCSusiePlugIn::loadWith(const char* modulePath, const char* path, const BYTE* head,
                             FCDib& dib) {
    Module module(modulePath);
    auto info = module.find<GetPluginInfo>("GetPluginInfo");
    auto supported = module.find<IsSupported>("IsSupported");
    auto picture = module.find<GetPicture>("GetPicture");
    if (!info || !supported || !picture)
        return false;
    char kind[infoSize + 1] = {};
    info(0, kind, infoSize);
    // kind[2] and kind[3] must be "IN", the mark of an import filter. IsSupported returning 0
    // means the plug-in declines the file.
    if (kind[2] != 'I' || kind[3] != 'N' || supported(path, head) == 0)
        return false;
    void* header = nullptr;
    void* bits = nullptr;
    bool made =
        picture(path, 0, 0, &header, &bits, neverCancel, 0) == 0 && takePicture(header, bits, dib);
    // Both blocks are freed whether or not a picture was made; freeing a null pointer does
    // nothing.
    std::free(header);
    std::free(bits);
    return made;
}
