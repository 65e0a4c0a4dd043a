#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

// The questions the range final's live screen puts to the range officer, each over the window of
// context. They only close with an answer; what the answer does is the screen's.

// "Time expired — shots missing": closes with the seconds to add (15, 30 or 60), or 0 for
// "Close window (miss = 0)"; a tap outside does not close it.
shell::ModalOverlay* openTimeExpiredDialog(QWidget* context);
// "Real shoot-off": closes with the lane picked as the loser; a tap outside does not close it.
shell::ModalOverlay* openRealShootOffDialog(QWidget* context, const QList<int>& lanes);
// "End final now?": closes with true for "End Now".
shell::ModalOverlay* openEndFinalDialog(QWidget* context);
// "Lane <n> — corrected score": closes with the entry read as a decimal number, or is dismissed
// when it does not read as one.
shell::ModalOverlay* openCorrectionDialog(QWidget* context, int lane);

QString realShootOffText(const QList<int>& lanes);
QString shootOffBannerText(const QList<int>& lanes);

} // namespace tarvex::simulation
