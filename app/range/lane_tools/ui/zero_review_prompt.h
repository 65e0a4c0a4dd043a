#pragma once

#include <QCoroTask>

class QWidget;

namespace tarvex::range
{

class ControllerService;

// Opens the review card over window for the controller's queue and waits for
// it to close. Only one card holds the queue's prompt at a time, so this shows
// nothing and returns false at once when the queue is empty or another screen
// already holds it; true once its card has closed.
QCoro::Task<bool> runZeroReviewPrompt(QWidget* window, ControllerService& controller);

} // namespace tarvex::range
