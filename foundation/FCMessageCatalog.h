// The message catalogue: the numbered texts (0-127) and integer values (0-15)
// of the user-interface language, read once at start-up from the file
// baseName + "." + the language's suffix ("Lumivex.JP") beside the executable.
// Messages are built from it by FCString(id, count, ...) and
// FCString(id, types, ...), which replace "%1", "%2" ... by their arguments.
//
// The file: lines ";" are comments; ".M" starts a block of numbered texts and
// ".V" one of numbered values; "<number><tab><text>" sets an entry; a line
// "+<tab><text>" continues the text before it on a new line. Leading blanks
// and tabs and empty lines are ignored.
#pragma once

#include "foundation/FCString.h"

// Empties the catalogue and reads it for codePage (0 = 932) from
// baseName.<suffix> in the executable's folder; a missing file leaves it
// empty. A null baseName does nothing.
void loadMessageCatalog(int codePage, const char* baseName);

// The code page of the catalogue read, 0 while none was found.
int catalogCodePage();
// Text id (empty when out of range or unset) and value index (0 likewise).
FCString catalogText(int id);
int catalogValue(int index);
