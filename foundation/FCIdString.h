#pragma once

#include "foundation/FCString.h"

// A string with an integer tag (-1 when new), copied along with the text.
class FCIdString : public FCString {
public:
    FCIdString() = default;
    FCIdString(const char* text, int id = -1) : FCString(text), m_id(id) {}
    FCIdString(const FCString& text, int id = -1) : FCString(text), m_id(id) {}
    ~FCIdString() override;

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

private:
    int m_id = -1;
};
