/*
 * Forwards string-register save and load to the array; rehome rebuilds every string from its own
 * text.
 */
#include "scenario/FCStrReg.h"

FCStrReg::~FCStrReg() = default;

void FCStrReg::rehome() {
    FCString* values = m_registers.values();
    for (int i = 0; i < m_registers.count(); ++i) {
        values[i] = FCString(values[i].text());
    }
}

void FCStrReg::save(FCFile& file) {
    m_registers.save(file);
}

void FCStrReg::load(FCFile& file) {
    m_registers.load(file);
}
