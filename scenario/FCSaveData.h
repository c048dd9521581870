#pragma once

class FCFile;

// The base of every object that writes itself to an open file and reads
// itself back.
class FCSaveData {
public:
    FCSaveData() = default;
    FCSaveData(const FCSaveData&) = delete;
    FCSaveData& operator=(const FCSaveData&) = delete;
    virtual ~FCSaveData() = default;
    virtual void save(FCFile& file) = 0;
    virtual void load(FCFile& file) = 0;
};
