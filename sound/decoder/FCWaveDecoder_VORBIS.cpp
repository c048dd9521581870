/*
 * Decodes Ogg Vorbis from a span with libogg and libvorbis. feed copies the bytes into the sync
 * layer 4,096 at a time, readPage draws pages from it, and readHeaders consumes the three header
 * packets. produce turns audio packets into float frames, clamps them to 16 bits and pushes them
 * to the base's converter. stage records how far setup got, so release clears just what was set
 * up. A rewind of a stream that is decoding keeps the parsed headers and skips headerPages pages
 * instead of parsing again.
 */
#include "sound/decoder/FCWaveDecoder_VORBIS.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t readSize = 4096;
constexpr int framesPerPush = 4096;

std::int16_t toSample(float value) {
    // Values are scaled and truncated toward zero: 1.0 clamps to 32,767, and −1.0 gives −32,767
    // without clamping.
    float scaled = value * 32767.0f;
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return std::int16_t(scaled);
}

} // namespace

FCWaveDecoder_VORBIS::~FCWaveDecoder_VORBIS() {
    release();
}

void FCWaveDecoder_VORBIS::release() {
    // Clears what the later stages added before what the earlier ones set up.
    if (stage >= Decoding) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    if (stage >= Headers) {
        ogg_stream_clear(&stream);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    if (stage >= Syncing)
        ogg_sync_clear(&sync);
    stage = Closed;
}

void FCWaveDecoder_VORBIS::openBytes(Bytes bytes, int argument) {
    input = bytes;
    rewind();
}

void FCWaveDecoder_VORBIS::rewind() {
    restartConversion(0);
    readPos = 0;
    endOfStream = false;
    // If the fast restart fails, everything is torn down and the headers are parsed again.
    if (stage == Decoding && restart())
        return;
    release();
    if (input.empty())
        return;
    ogg_sync_init(&sync);
    stage = Syncing;
    // A stream with no channel or a rate of zero or less is treated as unusable and left empty.
    if (!readHeaders() || info.channels < 1 || info.rate <= 0) {
        release();
        return;
    }
    // The rate is capped at the largest int before it narrows.
    restartConversion(int(std::min<long>(info.rate, 0x7FFFFFFF)));
}

bool FCWaveDecoder_VORBIS::restart() {
    // The headers are known: the audio starts again on the page after
    // them, without building the codebooks anew (looping music rewinds often).
    ogg_sync_reset(&sync);
    ogg_stream_reset(&stream);
    if (vorbis_synthesis_restart(&dsp) != 0)
        return false;
    ogg_page page;
    // rewind set readPos to 0, so feed descrambles the first chunk again and the pages come out as
    // they did on the first parse.
    for (int i = 0; i < headerPages; ++i)
        if (!readPage(page))
            return false;
    restartConversion(int(std::min<long>(info.rate, 0x7FFFFFFF)));
    return true;
}

bool FCWaveDecoder_VORBIS::feed() {
    std::size_t n = std::min(readSize, input.size() - readPos);
    if (n == 0)
        return false;
    // The buffer is asked for readSize bytes even when fewer remain.
    char* buffer = ogg_sync_buffer(&sync, long(readSize));
    if (!buffer)
        return false;
    std::memcpy(buffer, input.data() + readPos, n);
    // Only the first chunk is descrambled. It passes through a word array, and its trailing n % 4
    // bytes are left as read. Example: n = 10 changes 2 words and leaves 2 bytes.
    if (readPos == 0) {
        std::array<std::uint32_t, readSize / 4> words{};
        std::memcpy(words.data(), buffer, n);
        descramble(words.data(), int(n / 4));
        std::memcpy(buffer, words.data(), n / 4 * 4);
    }
    readPos += n;
    return ogg_sync_wrote(&sync, long(n)) == 0;
}

bool FCWaveDecoder_VORBIS::readPage(ogg_page& page) {
    for (;;) {
        int result = ogg_sync_pageout(&sync, &page);
        if (result == 1)
            return true;
        // A negative result marks skipped bytes in the sync, and the loop tries again without
        // feeding.
        if (result == 0 && !feed())
            return false;
    }
}

bool FCWaveDecoder_VORBIS::readHeaders() {
    ogg_page page;
    if (!readPage(page))
        return false;
    // headerPages counts the pages the headers use, for restart to skip.
    headerPages = 1;
    ogg_stream_init(&stream, ogg_page_serialno(&page));
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    stage = Headers;
    ogg_packet packet;
    if (ogg_stream_pagein(&stream, &page) != 0 || ogg_stream_packetout(&stream, &packet) != 1 ||
        vorbis_synthesis_headerin(&info, &comment, &packet) < 0)
        return false;
    // The second and third header packets are read, and pages are fetched whenever the stream runs
    // out of packets.
    for (int headers = 1; headers < 3;) {
        int result = ogg_stream_packetout(&stream, &packet);
        if (result < 0)
            return false;
        if (result == 0) {
            if (!readPage(page))
                return false;
            ++headerPages;
            ogg_stream_pagein(&stream, &page);
            continue;
        }
        if (vorbis_synthesis_headerin(&info, &comment, &packet) < 0)
            return false;
        ++headers;
    }
    if (vorbis_synthesis_init(&dsp, &info) != 0)
        return false;
    // stage is still Headers here, so release would not clear dsp; it is cleared at this point.
    if (vorbis_block_init(&dsp, &block) != 0) {
        vorbis_dsp_clear(&dsp);
        return false;
    }
    stage = Decoding;
    return true;
}

void FCWaveDecoder_VORBIS::pushSamples(float** pcm, int frames) {
    // Channels beyond two are dropped, and a mono stream stays one channel for the converter.
    int kept = std::min(info.channels, 2);
    samples.resize(std::size_t(frames) * kept);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < kept; ++c)
            samples[std::size_t(i) * kept + c] = toSample(pcm[c][i]);
    converter.push(samples.data(), std::size_t(frames), kept);
}

bool FCWaveDecoder_VORBIS::produce() {
    if (stage != Decoding)
        return false;
    for (;;) {
        float** pcm = nullptr;
        int frames = vorbis_synthesis_pcmout(&dsp, &pcm);
        if (frames > 0) {
            // At most 4,096 frames are taken; vorbis_synthesis_read consumes only those, and the
            // rest stays for the next call.
            frames = std::min(frames, framesPerPush);
            pushSamples(pcm, frames);
            vorbis_synthesis_read(&dsp, frames);
            return true;
        }
        ogg_packet packet;
        int result = ogg_stream_packetout(&stream, &packet);
        if (result == 1) {
            // A packet that fails synthesis is skipped.
            if (vorbis_synthesis(&block, &packet) == 0)
                vorbis_synthesis_blockin(&dsp, &block);
            continue;
        }
        // A negative result marks a gap in the packets, which is passed over.
        if (result < 0)
            continue;
        ogg_page page;
        // After the page marked end-of-stream, no more pages are read, even if bytes remain.
        if (endOfStream || !readPage(page))
            return false;
        ogg_stream_pagein(&stream, &page);
        endOfStream = ogg_page_eos(&page) != 0;
    }
}

bool FCWaveDecoder_VORBIS::decode(WaveBlock& out) {
    // The threshold −1 means blocks are never marked silent.
    return decodeConverted(out, -1);
}
