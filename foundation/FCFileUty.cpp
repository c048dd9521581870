/*
 * Removes files and folder trees depth first, handing each failure to an error handler, and adds
 * attribute helpers and creation of a folder with its parents. remove builds one Removal that is
 * shared by the whole walk. removeItem chooses between file and folder, and removeFolder empties a
 * folder through FCFileEnumeration before removing it. attemptRemoval retries each item as the
 * handler's action code directs. A forceAndTryAgain answer switches force on for the rest of the
 * walk, so later items also have their read-only attribute cleared first. defaultErrorHandler
 * turns error codes into message boxes and action codes.
 */
#include "foundation/FCFileUty.h"

#include "foundation/FCFileEnumeration.h"
#include "foundation/FCPathName.h"
#include "platform/text/CodePage.h"
#include "platform/files/FileSystem.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/SystemError.h"

namespace {

constexpr const char* removeCaption = "FCFileUty - remove";

// The state of one removal: force may be switched on by the handler.
struct Removal {
    // When nonzero, each attempt first clears the read-only attribute; once switched on it stays
    // on.
    int force;
    FCFileUty::ErrorHandler onError;
    void* user;
};

int removeItem(Removal& removal, const FCPathName& path);

// Repeats attempt until it succeeds (0) or the handler answers something
// other than trying again. An answer of 0 would report a failed removal as
// done, so it counts as giving up the item.
int attemptRemoval(Removal& removal, const char* path, DWORD flags, bool (*attempt)(const char*)) {
    // A link is removed as a name; its target's attributes are not ours to change.
    const bool isLink = FCFileUty::hasAttributes(path, FILE_ATTRIBUTE_REPARSE_POINT);
    for (;;) {
        if (removal.force && !isLink) {
            FCFileUty::clearAttributes(path, FILE_ATTRIBUTE_READONLY);
        }
        if (attempt(path)) {
            return 0;
        }
        DWORD error = platform::lastError();
        // The handler learns whether forcing is already on, so the default handler does not offer
        // it twice.
        const DWORD forcing = removal.force ? FCFileUty::forcing : 0;
        const int answer = removal.onError(flags | forcing, &error, path, 0, removal.user);
        if (answer == FCFileUty::forceAndTryAgain) {
            removal.force = 1;
        } else if (answer != FCFileUty::tryAgain) {
            return answer == 0 ? FCFileUty::skipItem : answer;
        }
    }
}

// The folder's entries first, then the folder. A folder that is a symbolic
// link is not entered: only the link goes.
int removeFolder(Removal& removal, const FCPathName& path) {
    if (!FCFileUty::hasAttributes(path, FILE_ATTRIBUTE_REPARSE_POINT)) {
        FCString pattern(path.text());
        pattern.append("*.*");
        FCFileEnumeration entries;
        entries.open(pattern);
        // Only stopRemoval ends the walk; after a skipped entry the folder's own removal is still
        // attempted, and its failure goes to the handler.
        while (entries.next()) {
            if (removeItem(removal, FCPathName(entries.current())) == FCFileUty::stopRemoval) {
                return FCFileUty::stopRemoval;
            }
        }
    }
    return attemptRemoval(removal, path, FCFileUty::removingFolder, platform::removeDirectory);
}

int removeItem(Removal& removal, const FCPathName& path) {
    // Anything that isFile does not accept is treated as a folder.
    if (path.isFile()) {
        return attemptRemoval(removal, path, FCFileUty::removingFile, platform::deleteFile);
    }
    return removeFolder(removal, path);
}

// Shows path followed by text (and "error code: " with the code when one is
// given) and returns the answer.
int showRemovalBox(const char* path, const char* text, UINT buttons, const DWORD* code = nullptr) {
    FCString message(path);
    message.append(text);
    if (code) {
        message.append("error code: ");
        message.appendUInt(*code);
    }
    return platform::messageBox(nullptr, message, removeCaption,
                                buttons | MB_TASKMODAL | MB_SETFOREGROUND);
}

// Yes forces and retries; No asks a second question, which stops the removal on Yes or skips the
// item on No.
int askAboutReadOnly(const char* path) {
    if (showRemovalBox(path, " は\n読み込み専用です。強制削除を試みますか？", MB_YESNO) == IDYES) {
        return FCFileUty::forceAndTryAgain;
    }
    const int stop = platform::messageBox(nullptr, "削除処理を中断しますか？", removeCaption,
                                          MB_YESNO | MB_TASKMODAL | MB_SETFOREGROUND);
    return stop == IDYES ? FCFileUty::stopRemoval : FCFileUty::skipItem;
}

} // namespace

bool FCFileUty::remove(const char* path, int force, Progress progress, ErrorHandler onError,
                       void* user) {
    if (!path) {
        return false;
    }
    Removal removal{force, onError ? onError : defaultErrorHandler, user};
    if (progress) {
        progress(1, reinterpret_cast<LPARAM>(path), 0);
    }
    // Success means removeItem returned 0; skipItem and stopRemoval both make remove report false.
    const bool removed = removeItem(removal, FCPathName(path)) == 0;
    if (progress) {
        progress(2, removed ? 1 : 0, 0);
    }
    return removed;
}

int FCFileUty::defaultErrorHandler(DWORD flags, DWORD* error, const char* path, int reserved,
                                   void* user) {
    const DWORD code = *error;
    // Codes 2, 3, 53 and 67, and any unlisted code, show the code and stop the removal; 32 offers
    // Retry (tryAgain) or Cancel (skipItem); 145 asks whether to stop and otherwise skips.
    switch (code) {
    case 2:
    case 3:
    case 53:
    case 67:
        showRemovalBox(path, " が\n見つかりません。削除を中断します。", MB_OK, &code);
        return stopRemoval;
    case 5:
        // Code 5 offers forcing only while forcing is off and the item is read-only; otherwise,
        // including after forcing was tried, it stops.
        if (!(flags & forcing) && hasAttributes(path, FILE_ATTRIBUTE_READONLY)) {
            return askAboutReadOnly(path);
        }
        showRemovalBox(path, " への\nアクセスが拒否されました。削除を中止します。", MB_OK);
        return stopRemoval;
    case 32:
        return showRemovalBox(path, " は\n他のアプリケーションで利用されているため削除できません。",
                              MB_RETRYCANCEL) == IDRETRY
                   ? tryAgain
                   : skipItem;
    case 145:
        return showRemovalBox(path, " は\n空ではありません。処理を中断しますか？", MB_YESNO) ==
                       IDYES
                   ? stopRemoval
                   : skipItem;
    default:
        showRemovalBox(path, " の\n削除に失敗しました。削除を中断します。\n", MB_OK, &code);
        return stopRemoval;
    }
}

bool FCFileUty::exists(const char* path, DWORD* attributes) {
    if (!path) {
        return false;
    }
    const DWORD found = platform::fileAttributes(FCPathName(path));
    // INVALID_FILE_ATTRIBUTES makes the result false; attributes is written only on success.
    if (found == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    if (attributes) {
        *attributes = found;
    }
    return true;
}

bool FCFileUty::hasAttributes(const char* path, DWORD mask) {
    DWORD attributes;
    // Here any bit of mask is enough, while hasAllAttributes needs every bit.
    return exists(path, &attributes) && (attributes & mask) != 0;
}

bool FCFileUty::hasAllAttributes(const char* path, DWORD mask) {
    DWORD attributes;
    return exists(path, &attributes) && (attributes & mask) == mask;
}

bool FCFileUty::clearAttributes(const char* path, DWORD mask) {
    DWORD attributes;
    // False both for a missing path and when none of the bits is set, so false does not always
    // mean a failure.
    if (!exists(path, &attributes) || !(attributes & mask)) {
        return false;
    }
    return platform::setFileAttributes(FCPathName(path), attributes & ~mask);
}

bool FCFileUty::createDirectory(const char* path) {
    FCPathName folder(path);
    folder.addSeparator();
    if (exists(folder)) {
        return true;
    }
    const char* text = folder.text();
    for (const char* p = text; *p; p = platform::charNext(p)) {
        if (*p != '\\') {
            continue;
        }
        FCString prefix(512);
        prefix.append(text, int(p - text) + 1);
        // Another thread or program may make the same folder meanwhile.
        if (!exists(prefix) && !platform::createDirectory(prefix) && !exists(prefix)) {
            return false;
        }
    }
    return true;
}
