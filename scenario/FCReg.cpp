#include "scenario/FCReg.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCSignature.h"
#include "scenario/UxRegisterFile.h"

#include <memory>
#include <new>

namespace {

constexpr const char* signatureName = "FCReg";

} // namespace

FCReg::~FCReg() {
    delete[] m_values;
}

void FCReg::create(int count) {
    if (count <= 0) {
        return;
    }
    int* values = new (std::nothrow) int[count]();
    if (!values) {
        throw NotEnoughMemoryException("FCReg - create");
    }
    delete[] m_values;
    m_values = values;
    m_count = count;
}

int* FCReg::item(int index) {
    const int checked = UxRegisterFile::checkIndex("FCReg - item()", index, m_count);
    if (!m_values) {
        create(1);
    }
    return &m_values[checked];
}

void FCReg::save(FCFile& file) {
    if (!file.isOpen()) {
        return;
    }
    FCSignature(signatureName).write(file);
    UxRegisterFile::writeInt(file, m_count);
    for (int i = 0; i < m_count; ++i) {
        UxRegisterFile::writeInt(file, m_values[i]);
    }
}

void FCReg::load(FCFile& file) {
    if (!file.isOpen() || !FCSignature(signatureName).check(file)) {
        return;
    }
    const int count = UxRegisterFile::readInt(file, "FCReg - load");
    UxRegisterFile::checkCount(file, count, 4, "FCReg - load");
    std::unique_ptr<int[]> values(new (std::nothrow) int[count > 0 ? count : 1]());
    if (!values) {
        throw NotEnoughMemoryException("FCReg - create");
    }
    for (int i = 0; i < count; ++i) {
        values[i] = UxRegisterFile::readInt(file, "FCReg - load");
    }
    delete[] m_values;
    m_values = count > 0 ? values.release() : nullptr;
    m_count = count;
}
