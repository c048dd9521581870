// Files dropped on a window from the desktop, as Windows' WM_DROPFILES: the
// whole drop (every file of one drag) arrives as one message whose wParam is
// a drop handle, read with dragQueryFile and dragQueryPoint and released
// with dragFinish. The drop goes to the window under the drop point, or the
// nearest of its ancestors, that accepts files (dragAcceptFiles,
// WS_EX_ACCEPTFILES); nobody accepting it, it is dropped.
//
// Names are Windows-style paths in the current code page. A name that the
// code page cannot hold is never handed on altered (its "?" could name
// another file): it is left out of the files, kept among the drop's
// rejected names (UTF-8 POSIX paths) and told on standard error.
#pragma once

#include "platform/window/Window.h"

#include <string>
#include <vector>

struct HDROP__;
using HDROP = HDROP__*;

namespace platform {

// DragAcceptFiles.
void dragAcceptFiles(HWND window, bool accept);

// DragQueryFileA: index 0xFFFFFFFF gives the number of files; a null buffer
// the length of the name without its terminating zero; otherwise the name
// is copied (cut to size - 1 bytes, zero-terminated) and its copied length
// returned. 0 for a bad handle or index.
UINT dragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
// DragQueryPoint: the drop point in the receiving window's client
// coordinates; true when it lies inside the client area.
bool dragQueryPoint(HDROP drop, POINT* point);
// DragFinish: the handle is no longer valid.
void dragFinish(HDROP drop);
// The names of the drop that the code page could not hold.
std::vector<std::string> dragRejectedNames(HDROP drop);

namespace windowInput {

// A drop of files (UTF-8 POSIX paths) on the top-level window at point (its
// client coordinates). False when no window accepted it.
bool dropFiles(HWND topLevel, POINT point, const std::vector<std::string>& paths);

} // namespace windowInput

} // namespace platform
