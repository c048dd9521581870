#pragma once

#include "foundation/FCString.h"
#include "scenario/FCSaveData.h"

// Numbered string registers. Their record: the signature "FCStrReg" as a
// string record, the count, then one string record per register.
class FCStrReg : public FCSaveData {
public:
    FCStrReg() = default;
    ~FCStrReg() override;

    // As FCReg::create, with empty strings ("FCStrReg - create").
    void create(int count);
    FCString* item(int index);
    int count() const { return m_count; }
    // Gives every register a representation of its own, so that none still
    // refers to memory of a module about to be unloaded.
    void rehome();

    void save(FCFile& file) override;
    // As FCReg::load.
    void load(FCFile& file) override;

private:
    FCString* m_values = nullptr;
    int m_count = 0;
};
