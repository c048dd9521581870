// Delta animations (DLT): key images, partial rectangles and palette changes,
// each optionally compressed with the classic LZSS and optionally carrying
// alpha data, drawn one record at a time into an 8-bit or a 32-bit surface.
//
// Records and rectangles are checked against the file and the target: a
// record that does not fit in the file ends the animation, a rectangle is
// clipped to the surface, and a looping file with nothing but key images
// stops instead of rewinding for ever.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

class FCFile;
class FCVSurface;
class FCVSurface24;
class UxImageInfo;

class UxDeltaDecoder {
public:
    static constexpr int headerSize = 32;
    static constexpr DWORD newestVersion = 0x103;

    enum AnimationFlags : DWORD {
        loops = 0x1,
        hasAlpha = 0x2,
        alphaBytes = 0x4,
        transparent254 = 0x10,
    };
    enum FrameFlags : DWORD {
        wholeImage = 0x2,
        nothingToDraw = 0x4,
        loopEnd = 0x8,
        storedColours = 0x1000,
        storedAlpha = 0x2000,
        withAlpha = 0x4000,
        endMarker = 0x8000,
        bottomUp = 0x10000,
    };
    enum Kind {
        noDrawing = 1,
        compressedPartial = 2,
        compressedKey = 13,
        palette = 14,
        storedKey = 15
    };

    static bool isDelta(const void* data, std::size_t size);
    static bool describe(UxImageInfo& info, const void* data, std::size_t size);

    // Takes a copy of the file's bytes; false when they are no DLT file. A
    // version above the newest one is reported in a message box (path names
    // the file in it) and decoded all the same.
    bool read(const void* data, std::size_t size, int offsetX = 0, int offsetY = 0,
              const char* path = nullptr);
    // The same with size bytes of the file from its position (0: to its end).
    bool read(FCFile& file, int size, int offsetX = 0, int offsetY = 0, const char* path = nullptr);
    // 0 at the end (or when drawing stopped), 1 after a frame, 2 after
    // starting again at the end marker.
    int drawNext(FCVSurface24& target);
    int drawNext(FCVSurface& target);
    // Draws until a key image or the end marker.
    void drawUntilKey(FCVSurface24& target);
    void drawUntilKey(FCVSurface& target);
    void rewind(bool skipLeadingKeys);

    int width() const { return int(word(4)); }
    int height() const { return int(word(8)); }
    int frameCount() const { return int(word(12)); }
    DWORD animationFlags() const { return word(16); }
    bool indexedPixels() const { return ((animationFlags() >> 8) & 0xFF) == 8; }
    int frame() const { return frameIndex; }
    int framesShown() const { return frameCounter; }
    bool ended() const { return atEnd; }

    struct Rect {
        int x, y, w, h;
    };
    struct Record {
        DWORD flags = 0;
        Rect rect = {};
        const BYTE* colour = nullptr;
        std::size_t colourSize = 0;
        const BYTE* alpha = nullptr;
        std::size_t alphaSize = 0;
        std::size_t next = 0;
        int kind() const { return int((flags >> 8) & 0xF); }
        int repeat() const { return int((flags >> 4) & 0xF); }
    };

private:
    struct Loop {
        std::size_t start = 0;
        int remaining = 0;
        int frameIndex = 0;
        int frameCounter = 0;
    };

    DWORD word(std::size_t offset) const;
    bool recordAt(std::size_t pos, Record& record) const;
    template <class Surface> int drawFrame(Surface& target);
    template <class Surface> void drawToKey(Surface& target);
    template <class Surface> int drawRecord(Surface& target);
    template <class Surface> int restartAtEnd(Surface& target);
    template <class Surface> void drawContent(Surface& target, const Record& record);
    template <class Surface> void drawKey(Surface& target, const Record& record, Rect rect);
    template <class Surface> void drawCompressed(Surface& target, const Record& record, Rect rect);
    template <class Surface>
    void drawAlpha(Surface& target, const BYTE* data, std::size_t size, Rect rect, bool bottomUp,
                   int transparent);
    void setPalette(FCVSurface24& target, const BYTE* entries);
    void setPalette(FCVSurface& target, const BYTE* entries);
    // The loop bookkeeping of a record; true when it went back to the loop's
    // start. countersBefore: the frame counter before the record was drawn.
    bool followLoop(const Record& record, int countersBefore);
    int advance(const Record& record, int result);
    void reportVersion(const char* path) const;

    std::vector<BYTE> bytes;
    std::size_t position = headerSize;
    int offsetX = 0;
    int offsetY = 0;
    int frameIndex = 0;
    int previousFrame = 0;
    int frameCounter = 0;
    const BYTE* currentPalette = nullptr;
    Loop loop;
    bool untilKey = false;
    bool atEnd = false;
};
