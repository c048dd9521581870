// lumivex-image: looks into, converts and writes the engine's image files.
//   lumivex-image info FILE
//   lumivex-image convert FILE OUT.png
//   lumivex-image encode --format mcg|gyu [--method 1|2|4|8] [--key K]
//                        [--alpha levels|bytes] IN.png OUT
// Files of other types are read by the image plug-ins, as the engine reads
// them. Bad input gives one line on standard error and exit status 1 (2 for
// usage).
#include "foundation/Diagnostic.h"
#include "foundation/UxProgramInfo.h"
#include "surface/FCDib.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/image/FCMcg.h"
#include "surface/image/FCSusiePlugIn.h"
#include "surface/image/UxCgReader.h"
#include "surface/image/UxImageFile.h"
#include "surface/image/UxPngReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: lumivex-image info FILE | convert FILE OUT.png | encode --format mcg|gyu "
    "[--method 1|2|4|8] [--key K] [--alpha levels|bytes] IN.png OUT";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

UxImageFile readImage(const char* path) {
    UxImageFile file;
    if (!file.read(path))
        throw std::runtime_error(std::string("cannot read ") + path);
    return file;
}

// The image plug-ins the engine asks for files of other types: those beside
// the executable, then those of the folder that LUMIVEX_PLUGIN_FOLDER names
// (the game's PLUGIN_FOLDER setting).
const FCSusiePlugIn& plugIns() {
    static const FCSusiePlugIn search(std::getenv("LUMIVEX_PLUGIN_FOLDER"));
    return search;
}

const char* alphaName(int kind) {
    return kind == UxImageInfo::alphaBytes    ? "bytes"
           : kind == UxImageInfo::alphaLevels ? "levels"
                                              : "none";
}

// A file of no type of the engine's own, as a plug-in shows it.
int infoByPlugIn(const char* path, UxImageFile& file) {
    if (!file.decodeDib(&plugIns()))
        throw std::runtime_error(std::string(path) + ": not an image this engine reads");
    const FCDib& picture = file.colour();
    std::printf("type: plug-in\nwidth: %d\nheight: %d\nbits: %d\nalpha: none\n", picture.width(),
                picture.height(), picture.bitCount());
    return 0;
}

int info(const char* path) {
    UxImageFile file = readImage(path);
    const UxImageInfo& facts = file.info();
    if (facts.type == UxImageInfo::unknown)
        return infoByPlugIn(path, file);
    std::printf("type: %s\nwidth: %d\nheight: %d\nbits: %d\nalpha: %s\n",
                UxImageInfo::typeName(facts.type), facts.width, facts.height, facts.bits,
                alphaName(facts.alpha()));
    if (facts.type == UxImageInfo::cg)
        std::printf("key: %d\n", int(facts.key));
    if (facts.type == UxImageInfo::delta)
        std::printf("version: 0x%X\n", unsigned(facts.key));
    if (facts.metadataKind() != 0)
        std::printf("metadata: kind %d\n", facts.metadataKind());
    if (facts.metadataKind() == 2)
        std::printf("metadata numbers: %d %d\nmetadata text: %s\n", facts.metadataNumbers[0],
                    facts.metadataNumbers[1], facts.metadataText.text());
    return 0;
}

// Levels 0-16 become 0-255 rounded to nearest; bytes stay as they are.
BYTE opacity(BYTE value, int kind) {
    if (kind != UxImageInfo::alphaLevels)
        return value;
    return value >= 16 ? 255 : BYTE((value * 255 + 8) / 16);
}

int convert(const char* path, const char* out) {
    UxImageFile file = readImage(path);
    FCVSurface24 surface(false);
    if (!file.loadInto(surface, &plugIns()))
        throw std::runtime_error(std::string(path) + ": no image");
    const FCVSurface* plane = surface.alpha();
    int width = surface.width();
    int height = surface.height();
    std::vector<BYTE> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const BYTE* colour = surface.row(y);
        const BYTE* alpha = plane ? plane->row(y) : nullptr;
        BYTE* target = rgba.data() + std::size_t(width) * 4 * y;
        for (int x = 0; x < width; ++x, colour += 4, target += 4) {
            target[0] = colour[2];
            target[1] = colour[1];
            target[2] = colour[0];
            target[3] = alpha ? opacity(alpha[x], file.alphaKind()) : 255;
        }
    }
    if (!UxPngReader::writeRgba(out, width, height, rgba.data()))
        throw std::runtime_error(std::string("cannot write ") + out);
    return 0;
}

struct EncodeOptions {
    std::string format;
    int method = 8;
    int key = UxCgReader::noScrambling;
    std::string alpha;
    const char* in = nullptr;
    const char* out = nullptr;
};

int number(const char* text, const char* option) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 0);
    if (*text == '\0' || *end != '\0')
        throw UsageError(std::string(option) + " needs a number");
    return int(value);
}

EncodeOptions parseEncode(int argc, char** argv) {
    EncodeOptions options;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--format" && hasValue)
            options.format = argv[++i];
        else if (arg == "--method" && hasValue)
            options.method = number(argv[++i], "--method");
        else if (arg == "--key" && hasValue)
            options.key = number(argv[++i], "--key");
        else if (arg == "--alpha" && hasValue)
            options.alpha = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            throw UsageError("unknown option " + arg);
        else if (!options.in)
            options.in = argv[i];
        else if (!options.out)
            options.out = argv[i];
        else
            throw UsageError("too many arguments");
    }
    if (!options.in || !options.out || (options.format != "mcg" && options.format != "gyu"))
        throw UsageError(usage);
    if (options.method != 1 && options.method != 2 && options.method != 4 && options.method != 8)
        throw UsageError("--method must be 1, 2, 4 or 8");
    if (!options.alpha.empty() && options.alpha != "levels" && options.alpha != "bytes")
        throw UsageError("--alpha must be levels or bytes");
    if (options.format == "mcg" &&
        (options.method != 8 || options.key != UxCgReader::noScrambling || !options.alpha.empty()))
        throw UsageError("--method, --key and --alpha are for --format gyu");
    return options;
}

void writeAtomically(const char* path, const std::vector<BYTE>& bytes) {
    std::string temporary = std::string(path) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

int encode(int argc, char** argv) {
    EncodeOptions options = parseEncode(argc, argv);
    UxImageFile file = readImage(options.in);
    if (file.info().type != UxImageInfo::png || !file.decodeDib())
        throw std::runtime_error(std::string(options.in) + ": not a readable PNG");
    if (options.format == "mcg") {
        if (!file.alpha().isEmpty())
            std::fprintf(stderr, "lumivex-image: %s: MCG keeps no alpha; --format gyu does\n",
                         options.in);
        writeAtomically(options.out, FCMcg::encode(file.colour()));
        return 0;
    }
    bool hasAlpha = !file.alpha().isEmpty();
    bool bytes = options.alpha != "levels";
    FCDib alpha = file.alpha();
    if (hasAlpha && !bytes) {
        for (int y = 0; y < alpha.height(); ++y)
            for (BYTE* p = alpha.row(y); p < alpha.row(y) + alpha.width(); ++p)
                *p = BYTE(std::min(16, (*p + 8) >> 4));
    }
    writeAtomically(options.out, UxCgReader::encode(file.colour(), hasAlpha ? &alpha : nullptr,
                                                    options.method, options.key, bytes));
    return 0;
}

int run(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "info" && argc == 3)
        return info(argv[2]);
    if (command == "convert" && argc == 4)
        return convert(argv[2], argv[3]);
    if (command == "encode")
        return encode(argc, argv);
    throw UsageError(usage);
}

} // namespace

int main(int argc, char** argv) {
    if (UxProgramInfo::answered(argc, argv, "lumivex-image", usage)) {
        return 0;
    }
    try {
        return run(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "lumivex-image: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumivex-image: %s\n", error.what());
    } catch (const Diagnostic& failure) {
        std::fprintf(stderr, "lumivex-image: failed in %s\n", failure.place());
    } catch (...) {
        std::fprintf(stderr, "lumivex-image: failed\n");
    }
    return 1;
}
