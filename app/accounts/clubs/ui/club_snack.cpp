/*
 * Shows a dark grey snack bar, or nothing once the guarded messenger has been destroyed.
 */
#include "accounts/clubs/ui/club_snack.h"

namespace tarvex::clubs
{

void showClubSnack(const QPointer<shell::SnackBarMessenger>& messenger, const QString& text, int durationMs)
{
    if (messenger) {
        messenger->showSnackBar(text, QColor(0x37, 0x41, 0x51), durationMs);
    }
}

} // namespace tarvex::clubs
