#pragma once

#include <QString>

#include <QCoroTask>

class QWidget;

namespace tarvex::clubs
{

// The PIN pad against a player's own stored PIN, counted per profile across every pad; true only
// when the PIN was right. A player without a PIN is never confirmed here.
QCoro::Task<bool> showOwnPinPad(QWidget* context, QString profileId, QString storedPin, QString title);

// The player's own confirmation on his card: at once for a player without a PIN, else the pad
// titled "Confirm with YOUR pin".
QCoro::Task<bool> confirmWithOwnPin(QWidget* context, QString profileId, QString storedPin);

} // namespace tarvex::clubs
