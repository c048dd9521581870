// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    // mkdtemp creates the folder and replaces the XXXXXX in the buffer itself, so the pattern has
    // to be a writable string.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lvxcfg.XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    // Removes the folder together with every file and subfolder in it.
    ~TempFolder() { std::filesystem::remove_all(m_path); }

    // The POSIX path of name inside the folder.
    std::string path(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& folder() const { return m_path; }

    // Binary mode writes the bytes as given, so CRLF and multibyte texts reach the file unchanged.
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    // Reads the whole file as raw bytes; a missing file yields the empty text.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts the entries directly in the folder, files and subfolders alike, without descending.
    int fileCount() const {
        return int(std::distance(std::filesystem::directory_iterator(m_path),
                                 std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path m_path;
};
