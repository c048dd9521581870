/*
 * Gives each test a private folder made by mkdtemp under the system temporary directory, and
 * removes it in TearDown. It also resets the headless dialog backend's queued answers and
 * transcript, so boxes() and captions() see only the boxes of the current test. Files are made and
 * read through POSIX paths below the root, while windowsName turns the root into its Windows form
 * through toWindowsPath. ScopedVariable saves one environment variable and puts it back when it
 * goes out of scope.
 */
#include "FileFixture.h"

#include "platform/files/Path.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void FileFixture::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "lumivex-files-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why it gets the string's writable buffer. If
    // it fails, the ASSERT returns from SetUp before m_root is set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    auto& dialogs = platform::HeadlessDialogs::instance();
    dialogs.clearAnswers();
    dialogs.clearTranscript();
}

void FileFixture::TearDown() {
    std::error_code ignored;
    // Owner access to the root is added back before removal. Errors are ignored, so teardown never
    // fails a test.
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
    platform::HeadlessDialogs::instance().clearAnswers();
}

std::string FileFixture::windowsName(const std::string& name) const {
    // With the default empty name, the result is the root followed by a trailing backslash.
    std::string path = platform::toWindowsPath(m_root.string()) + "\\" + name;
    return path;
}

void FileFixture::makeFile(const std::string& relative, const std::string& bytes) const {
    const fs::path path = m_root / fs::u8path(relative);
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is closed at the end of the statement and the bytes are on
    // disk when makeFile returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string FileFixture::contents(const std::string& relative) const {
    // A missing file yields an empty string, since nothing can be copied from the stream.
    std::ifstream file(m_root / fs::u8path(relative), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<platform::DialogRecord> FileFixture::boxes() const {
    return platform::HeadlessDialogs::instance().transcript();
}

std::vector<std::string> FileFixture::captions() const {
    std::vector<std::string> result;
    for (const auto& box : boxes()) {
        result.push_back(box.caption);
    }
    return result;
}

void FileFixture::answer(std::initializer_list<int> answers) const {
    for (int id : answers) {
        platform::HeadlessDialogs::instance().queueAnswer(id);
    }
}

std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : m_name(name) {
    const char* old = std::getenv(name);
    // m_hadOld tells a variable that was unset apart from one set to the empty string. The
    // destructor unsets only the first.
    m_hadOld = old != nullptr;
    m_old = old ? old : "";
    ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
    if (m_hadOld) {
        ::setenv(m_name.c_str(), m_old.c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}
