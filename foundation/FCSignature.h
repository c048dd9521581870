// A class name written before an object's data in a file, as a string
// record, and compared when the object is read back: the base of the
// objects that identify themselves in files.
#pragma once

#include "foundation/FCString.h"

class FCFile;

class FCSignature {
public:
    FCSignature() = default;
    explicit FCSignature(const char* name) : m_name(name) {}
    virtual ~FCSignature();

    virtual void setName(const FCString& name);
    virtual void setName(const char* name);
    // 0 for the base; derived kinds answer their own number.
    virtual int kind() const;
    virtual bool operator==(const FCSignature& other) const;
    virtual bool operator==(const char* name) const;
    // Tells a derived object that the game ends (reason 1); the base has
    // nothing to end.
    virtual void end(int reason);
    virtual const FCString& name() const;
    // The name as a string record; nothing when the file is not open.
    virtual void write(FCFile& file) const;
    // Reads the next string record as the name.
    virtual void read(FCFile& file);

    // Whether the next string record of the file is this name; when it is
    // not, the file is left where it was.
    bool check(FCFile& file) const;

private:
    bool nextRecordIsName(FCFile& file) const;

    FCString m_name;
};
