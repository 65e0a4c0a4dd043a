#pragma once

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

class QPushButton;

namespace tarvex::simulation
{

// A coloured action of the live screen's bars on a dark face of its own, so that its text reads
// whatever the window's default button face is.
QString simBarButtonStyle(const QString& colour, bool bold);

class SimTargetTools;

// What the bar takes from the live screen, which owns the selection and the zoom flag.
struct SimTargetControlsInputs {
    SimTargetTools* tools = nullptr;
    std::function<QSet<int>()> selection;
    std::function<void()> toggleSelectAll;
    std::function<bool()> allSelected;
    std::function<bool()> autoZoom;
    std::function<void()> toggleAutoZoom;
    bool hasRealLanes = false;
};

// "TARGET CONTROLS": select all, the tests, brightness, motor, auto zoom, clear shots and scan
// over the simulation's real targets; a count of the selection on every control but Brightness.
class SimTargetControlsBar : public QWidget
{
    Q_OBJECT

public:
    explicit SimTargetControlsBar(SimTargetControlsInputs inputs, QWidget* parent = nullptr);

    void refresh();
    QPushButton* control(const QString& objectName) const { return m_controls.value(objectName); }

private:
    QPushButton* addControl(const QString& objectName, std::function<void()> action);

    SimTargetControlsInputs m_inputs;
    QHash<QString, QPushButton*> m_controls;
};

} // namespace tarvex::simulation
