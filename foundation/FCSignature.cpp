#include "foundation/FCSignature.h"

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

bool FCSignature::check(FCFile& file) const {
    if (!file.isOpen()) {
        return false;
    }
    DWORD position = file.seek(1, 0);
    FCString found;
    found.read(file);
    if (found == m_name) {
        return true;
    }
    file.seek(0, LONG(position));
    return false;
}
