/*
 * Reads a file whole, and replaces one whole by writing a hidden sibling file, flushing it and
 * renaming it over the target, so the name always leads to a complete file. replaceWholeFile
 * follows a link first so that the link survives. It copies the old permission bits onto the new
 * file. On any failure it removes the sibling and reports the error saved at the step that failed.
 * FolderLock takes a process-wide mutex, then an exclusive flock on the folder's descriptor.
 */
#include "platform/files/AtomicFile.h"

#include "platform/system/SystemError.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// One mutex for the whole process, made on first use; every FolderLock locks it before the folder
// lock.
std::mutex& processWriters() {
    static std::mutex lock;
    return lock;
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".".
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link leads to; the path itself when it is no link.
std::string followLinks(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    // If realpath fails, for instance for a link whose target is gone, the link's own path is
    // used.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Stays in the target's folder, so the rename stays on one filesystem: "/etc/app.conf" in process
// 42 with counter 0 gives "/etc/.app.conf.42.0.tmp".
std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // write may take fewer bytes than asked, so the loop goes on until all are written.
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(size_t(written));
    }
    return true;
}

bool failWith(int error, const std::string& path) {
    setLastErrorFromErrno(error, path.c_str());
    return false;
}

} // namespace

bool readWholeFile(const std::string& posixPath, std::string& content) {
    int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failWith(errno, posixPath);
    }
    content.clear();
    char block[65536];
    for (;;) {
        ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            int error = errno;
            close(fd);
            // End of file (got 0) returns true; a read error was saved before close could change
            // errno.
            return got == 0 || failWith(error, posixPath);
        }
        content.append(block, size_t(got));
    }
}

bool replaceWholeFile(const std::string& posixPath, std::string_view data) {
    std::string target = followLinks(posixPath);
    std::string temporary = temporaryNameFor(target);
    // O_EXCL makes the open fail rather than reuse a file already at that name.
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return failWith(errno, target);
    }
    struct stat old;
    if (stat(target.c_str(), &old) == 0) {
        // Keeps the old mode across the rename; a new target gets 0666 less the umask.
        fchmod(fd, old.st_mode & 07777);
    }
    // fsync before the rename makes the bytes durable first, so a crash cannot leave the name on
    // unflushed data.
    bool written = writeAll(fd, data) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
    }
    // When written is still true, the rename failed and its errno is reported; otherwise the error
    // saved from write, fsync or close stands.
    error = written ? errno : error;
    unlink(temporary.c_str());
    return failWith(error, target);
}

// Members start in declaration order, so the mutex is held before the folder is opened. If the
// folder cannot be opened, only the mutex is held.
FolderLock::FolderLock(const std::string& filePath)
    : m_inProcess(processWriters()),
      m_folder(open(folderOf(filePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_folder >= 0) {
        while (flock(m_folder, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

FolderLock::~FolderLock() {
    if (m_folder >= 0) {
        // The mutex is released afterwards, when m_inProcess is destroyed.
        close(m_folder); // releases the lock
    }
}

} // namespace platform
