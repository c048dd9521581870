#pragma once

#include "platform/files/FileSystemTypes.h"

// File and folder functions without an object: removal of files and folder
// trees with a say for the caller (or the user) at every obstacle, attribute
// tests and changes, and creation of a folder with its parents.
class FCFileUty {
public:
    // Called with (1, path, 0) before a removal and (2, 1 or 0, 0) after it.
    using Progress = void (*)(int stage, LPARAM value, LPARAM reserved);
    // Called with (flags, the error code, path, 0, user) for an item that
    // cannot be removed; answers with an action code.
    using ErrorHandler = int (*)(DWORD flags, DWORD* error, const char* path, int reserved,
                                 void* user);

    // Flags of the error handler's calls.
    static constexpr DWORD removingFile = 0x101;
    static constexpr DWORD removingFolder = 0x201;
    static constexpr DWORD forcing = 0x10000;
    // Action codes of the error handler.
    static constexpr int skipItem = 2;
    static constexpr int stopRemoval = 3;
    static constexpr int tryAgain = 4;
    static constexpr int forceAndTryAgain = 0x1004;

    // Removes a file, or a folder (path ending in "\") with everything in it.
    // A symbolic link is removed as a link: the removal never reaches what it
    // points to. onError null: defaultErrorHandler.
    static bool remove(const char* path, int force, Progress progress, ErrorHandler onError,
                       void* user);
    // Asks the user what to do about the item (message boxes).
    static int defaultErrorHandler(DWORD flags, DWORD* error, const char* path, int reserved,
                                   void* user);

    static bool exists(const char* path, DWORD* attributes = nullptr);
    static bool hasAttributes(const char* path, DWORD mask);
    static bool hasAllAttributes(const char* path, DWORD mask);
    static bool clearAttributes(const char* path, DWORD mask);
    // Creates the folder and every missing folder above it.
    static bool createDirectory(const char* path);
};
