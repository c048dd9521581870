#pragma once

#include "scenario/FCSaveData.h"
#include "scenario/UxRegisterArray.h"

// The element record of integer registers: 32 bits, little-endian.
struct UxIntRegisterTraits {
    static constexpr const char* signature = "FCReg";
    static constexpr const char* createPlace = "FCReg - create";
    static constexpr const char* itemCaption = "FCReg - item()";
    static constexpr const char* loadPlace = "FCReg - load";
    static constexpr int smallestItemBytes = 4;
    static void write(FCFile& file, int value) { UxRegisterFile::writeInt(file, value); }
    static void read(FCFile& file, int& value) { value = UxRegisterFile::readInt(file, loadPlace); }
};

// Numbered 32-bit integer registers. Their record: the signature "FCReg" as
// a string record, the count, then the values (little-endian).
class FCReg : public FCSaveData {
public:
    FCReg() = default;
    ~FCReg() override;

    // A count of 0 or less keeps the registers; otherwise they are replaced
    // by count zeros. Throws NotEnoughMemoryException ("FCReg - create").
    void create(int count) { m_registers.create(count); }
    // The register index; out of range (or before create) a message box says
    // what is assumed and register 0 is given.
    int* item(int index) { return m_registers.item(index); }
    int count() const { return m_registers.count(); }

    // Nothing while the file is not open.
    void save(FCFile& file) override;
    // A record of another kind leaves the file position and the registers
    // as they were. A count that the rest of the file cannot hold, or a
    // record cut short, throws CannotReadException and leaves them as well.
    void load(FCFile& file) override;

private:
    UxRegisterArray<int, UxIntRegisterTraits> m_registers;
};
