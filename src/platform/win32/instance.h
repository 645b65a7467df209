// Between the Windows single-instance claim and the main window: the running copy marks its
// window so that a later copy can find it and bring it to the front.
#pragma once

#include <windows.h>

namespace platform::win32 {

void MarkInstanceWindow(HWND window);
void UnmarkInstanceWindow(HWND window);
// Posted by a later copy to the marked window: come to the front.
UINT RaiseMessage();

}  // namespace platform::win32
