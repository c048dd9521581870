// The CD-audio player object that the scenario owns. This system plays no
// CD audio: there is never a drive in use, every call succeeds silently and
// the object reports no disc.
#pragma once

class FCCd {
public:
    static constexpr int noDevice = -1;

    FCCd() = default;
    FCCd(const FCCd&) = delete;
    FCCd& operator=(const FCCd&) = delete;
    virtual ~FCCd() { stop(); }

    // Ends playback; with no device in use there is nothing to wait for.
    void stop() {}
    bool hasDisc() const { return false; }
    int deviceNumber() const { return noDevice; }
};
