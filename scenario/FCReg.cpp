/*
 * Passes FCReg's save and load straight to its register array's record.
 */
#include "scenario/FCReg.h"

FCReg::~FCReg() = default;

void FCReg::save(FCFile& file) {
    m_registers.save(file);
}

void FCReg::load(FCFile& file) {
    m_registers.load(file);
}
