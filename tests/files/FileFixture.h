// A fresh folder per test, removed afterwards, and the helpers the file tests
// share: Windows-style names inside it, and the boxes the headless backend
// answered.
#pragma once

#include "platform/dialogs/headless/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class FileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder in POSIX form and a name inside it in Windows form (the
    // name in the current code page, "\" between its parts).
    const std::filesystem::path& root() const { return m_root; }
    std::string windowsName(const std::string& name = "") const;
    // Writes bytes to a POSIX path below the folder.
    void makeFile(const std::string& relative, const std::string& bytes = "data") const;
    std::string contents(const std::string& relative) const;

    // The captions of the boxes shown since SetUp, in order.
    std::vector<std::string> captions() const;
    std::vector<platform::DialogRecord> boxes() const;
    void answer(std::initializer_list<int> answers) const;

private:
    std::filesystem::path m_root;
};

// UTF-8 text of a u8"" literal.
std::string utf8(const char8_t* text);

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();

private:
    std::string m_name;
    std::string m_old;
    bool m_hadOld;
};
