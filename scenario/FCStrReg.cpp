#include "scenario/FCStrReg.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCSignature.h"
#include "scenario/UxRegisterFile.h"

#include <memory>
#include <new>

namespace {

constexpr const char* signatureName = "FCStrReg";
// A string record is at least its three 32-bit header fields.
constexpr int smallestRecord = 12;

} // namespace

FCStrReg::~FCStrReg() {
    delete[] m_values;
}

void FCStrReg::create(int count) {
    if (count <= 0) {
        return;
    }
    FCString* values = new (std::nothrow) FCString[count];
    if (!values) {
        throw NotEnoughMemoryException("FCStrReg - create");
    }
    delete[] m_values;
    m_values = values;
    m_count = count;
}

FCString* FCStrReg::item(int index) {
    const int checked = UxRegisterFile::checkIndex("FCStrReg - item()", index, m_count);
    if (!m_values) {
        create(1);
    }
    return &m_values[checked];
}

void FCStrReg::rehome() {
    for (int i = 0; i < m_count; ++i) {
        m_values[i] = FCString(m_values[i].text());
    }
}

void FCStrReg::save(FCFile& file) {
    if (!file.isOpen()) {
        return;
    }
    FCSignature(signatureName).write(file);
    UxRegisterFile::writeInt(file, m_count);
    for (int i = 0; i < m_count; ++i) {
        m_values[i].write(file);
    }
}

void FCStrReg::load(FCFile& file) {
    if (!file.isOpen() || !FCSignature(signatureName).check(file)) {
        return;
    }
    const int count = UxRegisterFile::readInt(file, "FCStrReg - load");
    UxRegisterFile::checkCount(file, count, smallestRecord, "FCStrReg - load");
    std::unique_ptr<FCString[]> values(new (std::nothrow) FCString[count > 0 ? count : 1]);
    if (!values) {
        throw NotEnoughMemoryException("FCStrReg - create");
    }
    for (int i = 0; i < count; ++i) {
        values[i].read(file);
    }
    delete[] m_values;
    m_values = count > 0 ? values.release() : nullptr;
    m_count = count;
}
