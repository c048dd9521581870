// Whole-file reads and writes for the settings files that the system keeps:
// a file is replaced as a whole, so that a reader (or a crash) sees either the
// old content or the new one, never a part of it.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// The whole content of the file at posixPath; false when it cannot be read
// (the last error says why).
bool readWholeFile(const std::string& posixPath, std::string& content);

// Replaces the file at posixPath with data: the bytes go to a new file beside
// it, are flushed to the disk and the new file is renamed over the old one. A
// symbolic link is followed, so the file it names is replaced. On failure the
// old file is left as it was, no temporary file remains, and the last error
// says why.
bool replaceWholeFile(const std::string& posixPath, std::string_view data);

// Serialises read-modify-write of the files of one folder between the threads
// of this process and between processes: held from construction to
// destruction. Not re-entrant: a thread must not take a second one while it
// holds one.
class FolderLock {
public:
    // filePath names a file in the folder to lock.
    explicit FolderLock(const std::string& filePath);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::unique_lock<std::mutex> m_inProcess;
    int m_folder;
};

} // namespace platform
