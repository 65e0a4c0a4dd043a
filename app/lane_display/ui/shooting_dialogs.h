#pragma once

#include <QColor>
#include <QString>

#include "lane_display/display_state_service.h"
#include "solo/views/zero_score_dialog.h"

#include <QCoroTask>

class QWidget;

namespace tarvex::lane_display
{

// A question with a cancel and a confirm button; true only when confirmed. The overlay is named
// name, its buttons name + "Cancel" and name + "Confirm".
struct LaneConfirm {
    QString name;
    QString title;
    QString text;
    QString cancel;
    QString confirm;
    QColor confirmColour;
};
QCoro::Task<bool> askLaneConfirm(QWidget* context, LaneConfirm question);

LaneConfirm stopSessionQuestion(bool practice);
LaneConfirm disconnectQuestion();
LaneConfirm exitToHomeQuestion();

// What the shared 0.0 dialog shows of the lane's held shot.
solo::ZeroShotDetails zeroShotDetailsOf(const ZeroReviewPrompt& prompt);
// The lane's question about a held 0.0, through the shared dialog; a dialog closed without an
// answer (or a context gone) accepts the zero.
QCoro::Task<ZeroShotDecision> askLaneZeroDecision(QWidget* context, ZeroReviewPrompt prompt);

} // namespace tarvex::lane_display
