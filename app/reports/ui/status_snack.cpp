/*
 * Shows short coloured messages on a screen through its snack bar messenger; both public functions
 * pick a colour from isError and leave the visibility check and the duration to showSnack.
 */
#include "reports/ui/status_snack.h"

#include "shell/ui/snack_bar_messenger.h"

#include <QWidget>

namespace tarvex::reports
{

namespace
{

const QColor kSnackError { 0xF8, 0x51, 0x49 };
const QColor kSnackStatus { 0x58, 0xA6, 0xFF };
const QColor kSnackExport { 0x3F, 0xB9, 0x50 };
constexpr int kSnackDurationMs = 4000;

void showSnack(QWidget* screen, const QString& message, const QColor& colour)
{
    // The null test comes first, as isVisible needs a widget; a screen inside a hidden window also
    // counts as not visible.
    if (screen == nullptr || !screen->isVisible()) {
        return;
    }
    shell::SnackBarMessenger::of(screen)->showSnackBar(message, colour, kSnackDurationMs);
}

} // namespace

void showStatusSnack(QWidget* screen, const QString& message, bool isError)
{
    showSnack(screen, message, isError ? kSnackError : kSnackStatus);
}

void showExportSnack(QWidget* screen, const QString& message, bool isError)
{
    showSnack(screen, message, isError ? kSnackError : kSnackExport);
}

} // namespace tarvex::reports
