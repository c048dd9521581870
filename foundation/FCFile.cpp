/*
 * Reads and writes either a platform file or an attached UxMemFile, every operation preferring the
 * memory file when one is attached. Opening follows a lnk shortcut to its target, and failed
 * opens, reads, writes and final closes ask the user to retry, throwing the matching exception on
 * cancel. A failed write, or a destructor reached while a newer exception unwinds, marks the file
 * spoiled so that close abandons it instead of finishing the rewrite.
 */
#include "foundation/FCFile.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCPathName.h"
#include "foundation/FCShortcut.h"
#include "foundation/UxMemFile.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemError.h"

#include <cstdint>
#include <exception>

namespace {

struct ErrorText {
    DWORD code;
    const char* text;
};

const ErrorText openTexts[] = {
    {2, "が\n見付かりません"},
    {3, "で\n指定されたパスが見付かりません"},
    {5, "\nアクセスが拒否されました"},
    {21, "\nドライブの準備ができていません"},
    {31, "\nメディアはフォーマットされていないか、準備ができていません"},
    {32, "は\n他のアプリケーションによって開かれています"},
    {53, "ネットワークドライブにアクセスできません"},
    {67, "ネットワークドライブにアクセスできません"},
    {2118, "\nネットワークドライブにアクセス権がありません"},
};

// The texts that reads and writes share; 5 differs between them.
const ErrorText transferTexts[] = {
    {21, "\nドライブの準備ができていません"},
    {31, "\nメディアはフォーマットされていないか、準備ができていません"},
    {32, "は\n他のアプリケーションから利用されています"},
    {33, "は\n他のプロセスがファイルをロックしています"},
};

// A linear search; a code not in the table gives null, which callers turn into a generic text with
// the number.
template <size_t N> const char* textFor(const ErrorText (&table)[N], DWORD code) {
    for (const ErrorText& entry : table) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return nullptr;
}

FCString openMessage(const char* path, DWORD code) {
    FCString message(path);
    if (const char* text = textFor(openTexts, code)) {
        message.append(text);
    } else {
        message.append("\n未知のエラーです code:");
        message.appendUInt(code);
    }
    return message;
}

FCString readMessage(const char* name, DWORD code, int descriptor) {
    FCString message(name);
    if (code == 5) {
        message.append("への\nアクセスは拒否されました。");
    } else if (const char* text = textFor(transferTexts, code)) {
        message.append(text);
    } else {
        message.append("読み込みできません\nError code : ");
        message.appendUInt(code);
        message.append("\nFile handle : ");
        message.appendInt(descriptor);
    }
    return message;
}

FCString writeMessage(const char* name, DWORD code) {
    FCString message(name);
    if (code == 5) {
        message.append("は\n読み込み専用で開かれています");
    } else if (const char* text = textFor(transferTexts, code)) {
        message.append(text);
    } else {
        message.append("書き込みできません\nError code : ");
        message.appendUInt(code);
    }
    return message;
}

} // namespace

FCFile::FCFile()
    : m_memory(nullptr), m_name(256), m_time{}, m_systemTime{}, m_exceptionsAtOpen(0),
      m_spoiled(false) {}

// Only exceptions raised since open count; example: opened with none in flight and destroyed
// during one, 1 > 0 spoils the file.
FCFile::~FCFile() {
    // A writer torn down by an exception has not finished: keep the old file.
    m_spoiled = m_spoiled || std::uncaught_exceptions() > m_exceptionsAtOpen;
    // close can throw CannotWriteException from finishRewrite; it is caught so that it never
    // leaves the destructor.
    try {
        close();
    } catch (const CannotWriteException&) {
        // The user was asked and cancelled; the old file stays.
    }
}

void FCFile::takeName(const char* path) {
    FCString target;
    FCShortcut shortcut;
    // The shortcut is followed only when the path ends in lnk, loads and yields a target;
    // otherwise the path is kept as given.
    const bool followed = FCPathName(path).hasExtension("lnk") && shortcut.load(path) &&
                          shortcut.getPath(target, nullptr, 0);
    m_name.create(256, followed ? target.text() : path);
}

bool FCFile::askRetry(const FCString& message, const char* caption) const {
    return platform::messageBox(nullptr, message, caption,
                                MB_RETRYCANCEL | MB_TASKMODAL | MB_SETFOREGROUND) == IDRETRY;
}

int FCFile::open(const char* path, DWORD disposition, DWORD access, DWORD share, DWORD attributes,
                 bool quiet) {
    // Any earlier file is closed first, which may finish its rewrite or throw
    // CannotWriteException.
    close();
    takeName(path);
    const FCPathName resolved(m_name.text());
    m_exceptionsAtOpen = std::uncaught_exceptions();
    // A quiet open answers the system error code instead of asking; otherwise it retries until it
    // succeeds or the user cancels, and the name is cleared on either failure.
    while (!m_file.open(resolved, access, share, disposition)) {
        const DWORD error = platform::lastError();
        if (quiet) {
            m_name.clear();
            return int(error);
        }
        if (!askRetry(openMessage(resolved, error), "FCFile - open")) {
            m_name.clear();
            throw CannotOpenException("cannot open", resolved);
        }
    }
    return 0;
}

void FCFile::attach(UxMemFile* file) {
    close();
    m_memory = file;
}

DWORD FCFile::read(void* buffer, DWORD count) {
    if (m_memory) {
        return m_memory->read(buffer, count);
    }
    DWORD done = 0;
    while (!m_file.read(buffer, count, done)) {
        const FCString message = readMessage(m_name, platform::lastError(), m_file.descriptor());
        if (!askRetry(message, "FCFile - read")) {
            throw CannotReadException("cannot read", m_name);
        }
    }
    return done;
}

DWORD FCFile::write(const void* buffer, DWORD count) {
    if (m_memory) {
        return DWORD(m_memory->write(buffer, count));
    }
    DWORD done = 0;
    while (!m_file.write(buffer, count, done)) {
        if (!askRetry(writeMessage(m_name, platform::lastError()), "FCFile - write")) {
            // Marked spoiled before throwing, so that the later close abandons the partly written
            // file.
            m_spoiled = true;
            throw CannotWriteException("cannot write", m_name);
        }
    }
    return done;
}

// close deletes an attached memory file, so attach hands its ownership over.
void FCFile::close() {
    if (m_memory) {
        delete m_memory;
        m_memory = nullptr;
    } else if (m_spoiled) {
        m_file.abandon();
    } else {
        finishRewrite();
    }
    m_spoiled = false;
    m_name.clear();
}

// A rewrite whose bytes cannot be made durable, or that cannot take the old
// file's place, is a failed write like any other.
void FCFile::finishRewrite() {
    // Each failed close asks again; on cancel the file is abandoned and the name copied before
    // clearing, so the exception still carries it.
    while (!m_file.close()) {
        if (!askRetry(writeMessage(m_name, platform::lastError()), "FCFile - write")) {
            m_file.abandon();
            const FCString name = m_name;
            m_name.clear();
            throw CannotWriteException("cannot write", name);
        }
    }
}

bool FCFile::isOpen() const {
    return m_memory ? m_memory->hasBlock() : m_file.isOpen();
}

HANDLE FCFile::handle() const {
    return m_memory ? INVALID_HANDLE_VALUE
                    : reinterpret_cast<HANDLE>(std::intptr_t(m_file.descriptor()));
}

const FCString& FCFile::name() const {
    return m_memory ? m_memory->name() : m_name;
}

DWORD FCFile::size(DWORD* high) const {
    return m_memory ? m_memory->size() : m_file.size(high);
}

DWORD FCFile::seek(int origin, LONG distance) {
    return m_memory ? m_memory->seek(origin, distance) : m_file.seek(distance, DWORD(origin));
}

void FCFile::setEnd() {
    if (m_memory) {
        m_memory->setEnd();
    } else {
        m_file.setEnd();
    }
}

FILETIME* FCFile::fileTime(int which, bool utc) {
    if (m_memory) {
        return m_memory->fileTime(which, utc);
    }
    FILETIME times[3] = {}; // last write, creation, last access
    // A which outside 0 to 2, or a failed query, reports a zero time with utc passed as true; the
    // answer points into this object and the next call overwrites it.
    const bool known = which >= 0 && which <= 2 && m_file.times(&times[1], &times[2], &times[0]);
    platform::reportTime(known ? times[which] : FILETIME{}, utc || !known, m_time, m_systemTime);
    return &m_time;
}

const SYSTEMTIME& FCFile::systemTime() const {
    return m_memory ? m_memory->systemTime() : m_systemTime;
}
