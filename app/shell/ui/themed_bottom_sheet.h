#pragma once

#include "shell/ui/app_dialog.h"

namespace tarvex::shell
{

// Opens a modal sheet from the bottom of the window of context. The sheet's
// own background is transparent (the content draws its own), it may take up
// to the full window height, its content is under the light theme, and a tap
// outside or a drag down dismisses it. Completes with the value it was
// closed with, none when dismissed.
QCoro::Task<std::optional<QVariant>> showThemedBottomSheet(QWidget* context, ModalBuilder builder);

// A sheet from the bottom of the window of context, not yet open: see-through (its content draws its
// own face) and dismissed by a tap outside.
ModalOverlay* newSeeThroughBottomSheet(QWidget* context);

} // namespace tarvex::shell
