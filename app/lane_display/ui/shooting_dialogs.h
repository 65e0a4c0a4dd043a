#pragma once

#include <QColor>
#include <QString>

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

} // namespace tarvex::lane_display
