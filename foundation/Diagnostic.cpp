/*
 * Keeps a diagnostic's place and message as malloc'd copies, each replaced only by a fresh copy,
 * and shows them in a task-modal foreground message box. The accessors turn a missing copy into an
 * empty text, so show and appendMessage still work after memory ran short. The derived exceptions
 * only fix constructors and destructors; the scenario exit overrides show to pause instead, and
 * reportSystemError builds a one-off box from the last system error.
 */
#include "foundation/Diagnostic.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/system/SystemError.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr UINT taskModal = MB_TASKMODAL | MB_SETFOREGROUND;

// A heap copy of text (null gives an empty copy); null when memory is short,
// which the accessors show as an empty text.
char* copyOf(const char* text) {
    text = text ? text : "";
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

// A null text leaves the field untouched; the copy is made before the old text is freed, so
// setting a field from its own text still works.
void replaceText(char*& field, const char* text) {
    if (!text) {
        return;
    }
    char* copy = copyOf(text);
    std::free(field);
    field = copy;
}

} // namespace

Diagnostic::Diagnostic(const char* place, const char* message)
    : m_place(copyOf(place)), m_message(copyOf(message)) {}

Diagnostic::Diagnostic(const Diagnostic& other)
    : m_place(copyOf(other.m_place)), m_message(copyOf(other.m_message)) {}

// Self-assignment is harmless because replaceText copies before it frees.
Diagnostic& Diagnostic::operator=(const Diagnostic& other) {
    replaceText(m_place, other.place());
    replaceText(m_message, other.message());
    return *this;
}

Diagnostic::~Diagnostic() {
    std::free(m_place);
    std::free(m_message);
}

int Diagnostic::show(HWND owner) {
    return platform::messageBox(owner, message(), place(), taskModal);
}

int Diagnostic::show() {
    return show(nullptr);
}

const char* Diagnostic::place() const {
    return m_place ? m_place : "";
}

void Diagnostic::setPlace(const char* text) {
    replaceText(m_place, text);
}

const char* Diagnostic::message() const {
    return m_message ? m_message : "";
}

void Diagnostic::setMessage(const char* text) {
    replaceText(m_message, text);
}

// The joined text is built in a temporary buffer that setMessage copies again; when the buffer
// cannot be allocated the message stays as it was. Example: "ab" plus "c" allocates 2 + 1 + 1 = 4
// bytes.
void Diagnostic::appendMessage(const char* text) {
    if (!text || !*text) {
        return;
    }
    size_t length = std::strlen(message());
    size_t added = std::strlen(text);
    char* joined = static_cast<char*>(std::malloc(length + added + 1));
    if (!joined) {
        return;
    }
    std::memcpy(joined, message(), length);
    std::memcpy(joined + length, text, added + 1);
    setMessage(joined);
    std::free(joined);
}

NotEnoughMemoryException::NotEnoughMemoryException(const char* place)
    : Diagnostic(place, "メモリが足りません！") {}
NotEnoughMemoryException::~NotEnoughMemoryException() = default;

OutOfBoundException::~OutOfBoundException() = default;
CannotOpenException::~CannotOpenException() = default;
CannotReadException::~CannotReadException() = default;
CannotWriteException::~CannotWriteException() = default;
CannotLoadException::~CannotLoadException() = default;

ExitScenarioException::ExitScenarioException()
    : Diagnostic("ExitOasysScenario", "シナリオが強制終了されました") {}
ExitScenarioException::~ExitScenarioException() = default;

int ExitScenarioException::show(HWND) {
    // The pause is the whole effect, and 0 is answered instead of a message-box result.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 0;
}

void reportSystemError(const char* where) {
    // The code is read first, before building the text can change it.
    DWORD code = platform::lastError();
    std::string text = std::string(where ? where : "") +
                       "でエラーが発生しました\nエラーコードは、" + std::to_string(code) + "です";
    platform::messageBox(nullptr, text.c_str(), "FCString class", taskModal);
}
