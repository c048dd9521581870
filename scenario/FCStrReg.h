#pragma once

#include "foundation/FCString.h"
#include "scenario/FCSaveData.h"
#include "scenario/UxRegisterArray.h"

// The element record of string registers: a string record. The older form
// of a record (its byte count, then the bytes) takes as little as the
// count's 4 bytes.
struct UxStringRegisterTraits {
    static constexpr const char* signature = "FCStrReg";
    static constexpr const char* createPlace = "FCStrReg - create";
    static constexpr const char* itemCaption = "FCStrReg - item()";
    static constexpr const char* loadPlace = "FCStrReg - load";
    static constexpr int smallestItemBytes = 4;
    static void write(FCFile& file, const FCString& value) { value.write(file); }
    static void read(FCFile& file, FCString& value) { value.read(file); }
};

// Numbered string registers. Their record: the signature "FCStrReg" as a
// string record, the count, then one string record per register.
class FCStrReg : public FCSaveData {
public:
    FCStrReg() = default;
    ~FCStrReg() override;

    // As FCReg::create, with empty strings ("FCStrReg - create").
    void create(int count) { m_registers.create(count); }
    FCString* item(int index) { return m_registers.item(index); }
    int count() const { return m_registers.count(); }
    // Gives every register a representation of its own, so that none still
    // refers to memory of a module about to be unloaded.
    void rehome();

    void save(FCFile& file) override;
    // As FCReg::load.
    void load(FCFile& file) override;

private:
    UxRegisterArray<FCString, UxStringRegisterTraits> m_registers;
};
