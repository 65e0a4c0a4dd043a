#pragma once

#include "range/dashboard/target_test_runner.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace tarvex::range
{

// The range officer's hardware checks before shooting: Test LED, Test Paper, Brightness and Motor
// Settings over the lanes of a test runner, enabled while the runner has lanes. It redraws on every
// change of the controller's lanes.
class LaneTestToolbar : public QWidget
{
    Q_OBJECT

public:
    // runner: made afresh for each press, as a test keeps its own copy.
    LaneTestToolbar(LaneManager& lanes, std::function<TargetTestRunner()> runner, QWidget* parent = nullptr);

    QToolButton* button(const QString& objectName) const;
    bool isToolbarEnabled() const { return m_enabled; }

private:
    void refresh();
    TestRunnerView view();

    std::function<TargetTestRunner()> m_runner;
    QList<QToolButton*> m_buttons;
    bool m_enabled = false;
};

} // namespace tarvex::range
