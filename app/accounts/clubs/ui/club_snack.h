#pragma once

#include "shell/ui/snack_bar_messenger.h"

#include <QPointer>

namespace tarvex::clubs
{

// The club screens' snack bar on the messenger taken before an action started; none, none shown.
void showClubSnack(
    const QPointer<shell::SnackBarMessenger>& messenger, const QString& text, int durationMs = 4000);

} // namespace tarvex::clubs
