#pragma once

namespace tarvex::shell
{

// Puts the desktop's file, folder, image and date dialogs behind SystemActions.
void installDesktopPickerDialogs();

} // namespace tarvex::shell
