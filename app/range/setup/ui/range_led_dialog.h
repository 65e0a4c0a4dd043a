#pragma once

#include "platform/json.h"
#include "range/setup/ui/apply_scope.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QRadioButton;

namespace tarvex::target
{
class LedLevelPanel;
}

namespace tarvex::range
{

class LaneManager;
class LaneMultiSelect;

// The range's LED brightness dialog: one level, in 5 % steps from 75 each time it opens, to this
// lane, to the selected lanes or to every configured lane, in ascending lane order, one write per
// lane and no pause.
class RangeLedDialog : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        LaneManager* lanes = nullptr;
        QList<int> configuredLanes;
        int thisLane = 0;
        std::function<bool(int lane, const Json& command)> send;
        ApplyScope scope = ApplyScope::single;
        // Empty: this lane alone.
        std::optional<QSet<int>> selection;
    };

    explicit RangeLedDialog(Inputs inputs, QWidget* parent = nullptr);

    ApplyScope scope() const { return m_scope; }
    const QSet<int>& selection() const { return m_selection; }
    target::LedLevelPanel* levels() const { return m_levels; }
    void setScope(ApplyScope scope);
    void applyLevel(int level);

Q_SIGNALS:
    void doneClicked();

private:
    void refreshScope();

    Inputs m_inputs;
    ApplyScope m_scope;
    QSet<int> m_selection;
    target::LedLevelPanel* m_levels;
    QMap<ApplyScope, QRadioButton*> m_scopes;
    QWidget* m_pickerBox = nullptr;
    QLabel* m_hint = nullptr;
};

} // namespace tarvex::range
