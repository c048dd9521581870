#pragma once

#include "scenario/FCSaveData.h"

// Numbered 32-bit integer registers. Their record: the signature "FCReg" as
// a string record, the count, then the values (little-endian).
class FCReg : public FCSaveData {
public:
    FCReg() = default;
    ~FCReg() override;

    // A count of 0 or less keeps the registers; otherwise they are replaced
    // by count zeros. Throws NotEnoughMemoryException ("FCReg - create").
    void create(int count);
    // The register index; out of range (or before create) a message box says
    // what is assumed and register 0 is given.
    int* item(int index);
    int count() const { return m_count; }

    // Nothing while the file is not open.
    void save(FCFile& file) override;
    // A record of another kind leaves the file position and the registers
    // as they were. A count that the rest of the file cannot hold, or a
    // record cut short, throws CannotReadException and leaves them as well.
    void load(FCFile& file) override;

private:
    int* m_values = nullptr;
    int m_count = 0;
};
