#pragma once

#include <QCoroTask>
#include <QPointer>

class QWidget;

namespace tarvex::range
{

class LaneDisplayRegistry;
class TestShotTracker;

// "Send a Test Shot": on "Send Test" the shot goes to every tablet of the
// registry's lanes and, after the next frame, the live results dialog opens;
// it completes when that dialog is closed (or at once on "Cancel").
QCoro::Task<> runTestShot(
    QWidget* context, QPointer<LaneDisplayRegistry> registry, QPointer<TestShotTracker> tracker);

} // namespace tarvex::range
