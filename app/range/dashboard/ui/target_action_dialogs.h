#pragma once

#include "range/dashboard/target_test_runner.h"

#include <QColor>
#include <QString>

#include <QCoroTask>

class QWidget;

namespace tarvex::range
{

// The snack bar colour of a target action's notice.
QColor noticeToneColour(NoticeTone tone);

// "Clear Saved Shots": true only for "Clear All".
QCoro::Task<bool> showClearSavedShotsDialog(QWidget* context);
// "Connection Failed" with the target's refusal text and one "OK".
QCoro::Task<> showConnectionFailedDialog(QWidget* context, QString text);
// The question before a test on lanes with a running session; true only for "RUN ...".
QCoro::Task<bool> showLiveSessionDialog(QWidget* context, LiveSessionPrompt prompt);

} // namespace tarvex::range
