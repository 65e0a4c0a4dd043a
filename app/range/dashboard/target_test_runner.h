#pragma once

#include "range/controller/lane_state.h"
#include "range/dashboard/target_actions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tarvex::range
{

class ControllerService;
class LaneManager;

// What the live-session question shows for one test.
struct LiveSessionPrompt {
    QString title;
    QString text;
    QString runLabel;
};

// "LED test during a live session?", "L3, L5 are mid-string. Run LED test anyway?", "RUN LED TEST".
LiveSessionPrompt liveSessionPrompt(const QString& actionName, const QList<int>& liveLanes);

// Where a test was started: the calling screen (the test stops when it is
// gone), its notices and the live-session question (only an explicit true runs).
struct TestRunnerView {
    QPointer<QObject> screen;
    std::function<void(const QString& text, NoticeTone tone, int durationMs)> notice;
    std::function<QCoro::Task<bool>(LiveSessionPrompt prompt)> confirmLive;
};

struct TargetTestTiming {
    int ledRestoreDelayMs = 3000;
};

// The paper and LED tests on a set of lanes. A runner is made for each press;
// a test keeps its own copy, so the LED brightness is restored also when the
// screen has gone meanwhile.
class TargetTestRunner
{
public:
    TargetTestRunner(ControllerService& controller, std::function<QList<LaneState>()> targets,
        bool confirmWhenLive, TargetTestTiming timing = {});

    QList<LaneState> targets() const { return m_targets ? m_targets() : QList<LaneState>(); }
    // Null once the controller has gone.
    ControllerService* controller() const;

    QCoro::Task<> paperTest(TestRunnerView view) const;
    QCoro::Task<> ledTest(TestRunnerView view) const;

private:
    static QCoro::Task<> run(TargetTestRunner runner, TestRunnerView view, bool led);

    QPointer<ControllerService> m_controller;
    std::function<QList<LaneState>()> m_targets;
    bool m_confirmWhenLive = true;
    TargetTestTiming m_timing;
};

} // namespace tarvex::range
