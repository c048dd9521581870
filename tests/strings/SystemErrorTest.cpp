/*
 * Checks how errno values become Windows error numbers. It covers a table of fixed pairs, then
 * ENOENT, which is told apart by whether the named file's folder exists. Last, it sets the
 * last-error value from errno or directly and reads it back.
 */
#include "platform/system/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

using namespace platform;

TEST(SystemError, MapsErrnoToWindowsNumbers) {
    struct Case {
        int error;
        DWORD code;
    } cases[] = {
        {0, 0},       {ENOENT, 2},   {ENOTDIR, 3},     {EACCES, 5},         {EPERM, 5},
        {EMFILE, 4},  {ENOMEM, 8},   {EBUSY, 32},      {ETXTBSY, 32},       {EEXIST, 80},
        {EINVAL, 87}, {ENOSPC, 112}, {ENOTEMPTY, 145}, {ENAMETOOLONG, 206},
    };
    // Streaming c.error names the failing errno in the message, since several rows share one
    // expected code.
    for (const Case& c : cases) {
        EXPECT_EQ(errorFromErrno(c.error), c.code) << c.error;
    }
}

TEST(SystemError, MissingFolderGivesPathNotFound) {
    // mkdtemp fills in the X's in place, so pattern then names the created empty folder that rmdir
    // removes at the end.
    char pattern[] = "/tmp/lumivex-error-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    EXPECT_EQ(errorFromErrno(ENOENT, (folder + "/missing.txt").c_str()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(errorFromErrno(ENOENT, (folder + "/none/missing.txt").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(errorFromErrno(ENOENT, "relative.txt"), ERROR_FILE_NOT_FOUND);
    setLastErrorFromErrno(ENOENT, (folder + "/none/x").c_str());
    EXPECT_EQ(lastError(), ERROR_PATH_NOT_FOUND);
    setLastErrorFromErrno(EACCES);
    EXPECT_EQ(lastError(), ERROR_ACCESS_DENIED);
    setLastError(0);
    EXPECT_EQ(lastError(), 0u);
    rmdir(pattern);
}
