// The Windows part of DialogOwner: its code is compiled only on Windows
// (elsewhere this file is empty).
#include "app/DialogOwner.h"

#if JUCE_WINDOWS

#include <windows.h>

void DialogOwner::tieWindows(void* dialogWindow, void* ownerWindow)
{
    // The framework makes its alert windows without an owner, so Windows
    // neither keeps a box above the main window nor minimises it with it.
    // The owner of a top-level window is set through this index, whatever
    // its name says.
    SetWindowLongPtrW(static_cast<HWND>(dialogWindow), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(ownerWindow));
}

#endif
