#pragma once

#include "range/controller/lane_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;

namespace tarvex::range
{
class ControllerService;
class LaneManager;
} // namespace tarvex::range
namespace tarvex::target
{
class NetworkScan;
} // namespace tarvex::target

namespace tarvex::simulation
{

// A question of the tools: the screen shows it and runs the chosen button's action.
struct SimToolQuestion {
    QString name;
    QString title;
    QString text;
    QList<QPair<QString, std::function<void()>>> buttons;
};

// What the tools read from and hand to the live screen.
struct SimTargetToolsParts {
    range::LaneManager* lanes = nullptr;
    QPointer<range::ControllerService> controller;
    QPointer<target::NetworkScan> scan;
    // The lineup's real lane numbers, with or without a shooter.
    QList<int> realLanes;
    std::function<QSet<int>()> selection;
    std::function<void(SimToolQuestion question)> ask;
    // The lanes whose shots the operator cleared, for their stored rows.
    std::function<void(const QList<int>& lanes)> shotsCleared;
};

// The actions behind the simulation's target controls, on the real lanes' targets only: scan,
// clear shots, motor and brightness dialogs, paper and LED tests, and one lane's disconnect.
// Its notices are 2 s orange snack bars while its view is on screen.
class SimTargetTools : public QObject
{
    Q_OBJECT

public:
    SimTargetTools(SimTargetToolsParts parts, QWidget* view);

    // The selected real lanes (every real lane without a selection) the lane manager knows as
    // connected to a target.
    QList<range::LaneState> targetLanes() const;
    bool anyRealLaneConnected() const;
    bool isScanning() const { return m_scanning; }

    QCoro::Task<> scanTargets();
    void clearTargetShots();
    void openMotorTool();
    void openBrightnessTool();
    QCoro::Task<> testPaperTool();
    QCoro::Task<> testLedTool();
    // Asks, then marks the lane not connected and forgets its target; its shots stay.
    void confirmDisconnectLane(int lane, std::function<void()> afterDisconnect = {});

Q_SIGNALS:
    void changed();

private:
    bool isLinkedTarget(const range::LaneState& state) const;
    void notice(const QString& text) const;
    QCoro::Task<> runTest(bool led);

    SimTargetToolsParts m_parts;
    QPointer<QWidget> m_view;
    bool m_scanning = false;
};

} // namespace tarvex::simulation
