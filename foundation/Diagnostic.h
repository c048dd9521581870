#pragma once

#include "platform/WinTypes.h"

// A failure that the caller cannot repair: where it arose (the place, shown
// as the caption) and what went wrong (the message). Thrown by value, caught
// by reference; copies are deep.
class Diagnostic {
public:
    Diagnostic(const char* place, const char* message);
    Diagnostic(const Diagnostic& other);
    Diagnostic& operator=(const Diagnostic& other);
    virtual ~Diagnostic();

    // A task-modal message box: the message as text, the place as caption.
    virtual int show(HWND owner);
    virtual int show();
    virtual const char* place() const;
    virtual void setPlace(const char* text);
    virtual const char* message() const;
    virtual void setMessage(const char* text);
    virtual void appendMessage(const char* text);

private:
    char* m_place;
    char* m_message;
};

class NotEnoughMemoryException : public Diagnostic {
public:
    using Diagnostic::Diagnostic;
    // The place with the fixed message "メモリが足りません！".
    explicit NotEnoughMemoryException(const char* place);
    ~NotEnoughMemoryException() override;
};

class OutOfBoundException : public Diagnostic {
public:
    using Diagnostic::Diagnostic;
    ~OutOfBoundException() override;
};

class CannotOpenException : public Diagnostic {
public:
    using Diagnostic::Diagnostic;
    ~CannotOpenException() override;
};

class CannotReadException : public Diagnostic {
public:
    using Diagnostic::Diagnostic;
    ~CannotReadException() override;
};

class CannotWriteException : public Diagnostic {
public:
    using Diagnostic::Diagnostic;
    ~CannotWriteException() override;
};

class CannotLoadException : public Diagnostic {
public:
    using Diagnostic::Diagnostic;
    ~CannotLoadException() override;
};

// The forced end of a scenario: shows nothing, only pauses 200 ms.
class ExitScenarioException : public Diagnostic {
public:
    ExitScenarioException();
    using Diagnostic::Diagnostic;
    ~ExitScenarioException() override;
    int show(HWND owner) override;
};

// Shows the calling thread's last system error (taken before anything else)
// in a task-modal box: where, then the error number. Returns normally.
void reportSystemError(const char* where);
