#pragma once

#include "foundation/FCString.h"

// Start-up's preparation of the user folder: it is created (after a
// question unless the start is quiet) and its write access is tested by
// writing. There is no outside repair program on this system: when the
// folder cannot be written, the messages say how to give the access back.
class UxUserFolderAccess {
public:
    // False when start-up must stop; the player has been told why.
    static bool prepare(const FCString& folder, const FCString& systemDataName, bool quiet);
    // Whether the folder can be written: the system data file when it exists
    // (opened for writing, not created), else a test file that is deleted
    // again only when this test made it. testedPath: the file tried.
    static bool isWritable(const FCString& folder, const FCString& systemDataName,
                           FCString& testedPath);

private:
    static bool create(const FCString& folder, bool quiet);
};
