#include "foundation/FCSignature.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"

#include <cstring>

FCSignature::~FCSignature() = default;

void FCSignature::setName(const FCString& name) {
    m_name = name;
}

void FCSignature::setName(const char* name) {
    m_name = name;
}

int FCSignature::kind() const {
    return 0;
}

bool FCSignature::operator==(const FCSignature& other) const {
    return m_name == other.m_name;
}

bool FCSignature::operator==(const char* name) const {
    return name && std::strcmp(m_name.text(), name) == 0;
}

void FCSignature::end(int) {}

const FCString& FCSignature::name() const {
    return m_name;
}

void FCSignature::write(FCFile& file) const {
    m_name.write(file);
}

void FCSignature::read(FCFile& file) {
    m_name.read(file);
}

// A foreign record need not begin with a string record at all: a first
// word that reads as a count larger than the file is a mismatch like any
// other, not a broken file.
bool FCSignature::check(FCFile& file) const {
    if (!file.isOpen()) {
        return false;
    }
    const DWORD position = file.seek(1, 0);
    if (nextRecordIsName(file)) {
        return true;
    }
    file.seek(0, LONG(position));
    return false;
}

bool FCSignature::nextRecordIsName(FCFile& file) const {
    FCString found;
    try {
        found.read(file);
    } catch (const CannotReadException&) {
        return false;
    }
    return found == m_name;
}
