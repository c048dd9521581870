/*
 * Prepares the user folder at start-up: prepare first creates the folder, asking the player unless
 * quiet, then proves write access by opening or creating a file in it. When a step fails it shows
 * task-modal messages built from catalog texts. A failed creation has already shown its own
 * message, so prepare then adds only the final stop message. A failed write test also adds a
 * message naming the file tried. Only permission errors (EACCES, EPERM, EROFS) count as a refusal
 * to write.
 */
#include "app/main/UxUserFolderAccess.h"

#include "foundation/FCFileUty.h"
#include "foundation/FCMessageCatalog.h"
#include "foundation/FCPathName.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr const char* product = "Lumivex";
constexpr const char* accessCaption = "Lumivex UAC Manager";
constexpr const char* testFileName = "__dummy.write.check__";
constexpr int askCreateText = 42;
constexpr int cannotCreateText = 43;
constexpr int accessDeniedText = 72;
constexpr int stoppedText = 101;

// Appends name to the folder path after the separator that FCPathName adds.
FCString inFolder(const FCString& folder, const char* name) {
    FCPathName path(folder.text());
    path.addSeparator();
    FCString text(path.text());
    text.append(name);
    return text;
}

bool isDenied(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Opens an existing file for writing; false only when writing is refused.
bool canWriteExisting(const char* posix) {
    const int file = open(posix, O_WRONLY | O_CLOEXEC);
    if (file >= 0) {
        close(file);
        return true;
    }
    // Any other failure, a missing file included, is not taken as refusal, so it counts as
    // writable.
    return !isDenied(errno);
}

} // namespace

bool UxUserFolderAccess::prepare(const FCString& folder, const FCString& systemDataName,
                                 bool quiet) {
    FCString tested;
    if (create(folder, quiet) && isWritable(folder, systemDataName, tested)) {
        return true;
    }
    // tested is filled only when isWritable ran, that is when the folder exists but writing
    // failed; a failed or declined creation leaves it empty and shows no denial message.
    if (tested.length()) {
        const FCString denied(accessDeniedText, 1, tested.text());
        platform::messageBox(nullptr, denied, accessCaption, MB_OK | MB_TASKMODAL);
    }
    // An empty folder name is shown as ".\\" in the stop message.
    const FCString stopped(stoppedText, 1, folder.length() ? folder.text() : ".\\");
    platform::messageBox(nullptr, stopped, accessCaption, MB_OK | MB_TASKMODAL);
    return false;
}

bool UxUserFolderAccess::create(const FCString& folder, bool quiet) {
    if (FCFileUty::exists(folder)) {
        return true;
    }
    if (!quiet) {
        FCString question(folder);
        question.append(catalogText(askCreateText));
        if (platform::messageBox(nullptr, question, product, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return false;
        }
    }
    if (FCFileUty::createDirectory(folder)) {
        return true;
    }
    const FCString failure(cannotCreateText, 2, folder.text(), product);
    platform::messageBox(nullptr, failure, product, MB_OK | MB_TASKMODAL);
    return false;
}

bool UxUserFolderAccess::isWritable(const FCString& folder, const FCString& systemDataName,
                                    FCString& testedPath) {
    testedPath = inFolder(folder, systemDataName);
    auto posix = platform::toPosixPath(testedPath);
    // An existing system data file is only opened, never created or removed, so the player's data
    // stays untouched.
    if (posix && access(posix->c_str(), F_OK) == 0) {
        return canWriteExisting(posix->c_str());
    }
    testedPath = inFolder(folder, testFileName);
    posix = platform::toPosixPath(testedPath);
    if (!posix) {
        return false;
    }
    const int file = open(posix->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) {
        // A test file left behind earlier (EEXIST) is checked by opening it instead, and it is not
        // deleted here.
        return errno == EEXIST ? canWriteExisting(posix->c_str()) : !isDenied(errno);
    }
    close(file);
    unlink(posix->c_str());
    return true;
}
