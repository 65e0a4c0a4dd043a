#pragma once

#include "players/ui/profile_services.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace tarvex::players
{

// "Change PIN": the current PIN is proven in one dialog, the new one typed twice in a second and
// stored salted. The typed PINs never leave their fields, which are emptied when their dialog closes.
// True once a new PIN was stored.
QCoro::Task<bool> changePinFlow(QWidget* screen, ProfileServices services, QString playerId);

} // namespace tarvex::players
