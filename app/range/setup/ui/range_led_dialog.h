#pragma once

#include "platform/json.h"
#include "range/setup/ui/apply_scope.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

namespace tarvex::target
{
class LedLevelPanel;
}

namespace tarvex::range
{

class ApplyScopeChooser;
class LaneManager;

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

    ApplyScope scope() const;
    const QSet<int>& selection() const;
    target::LedLevelPanel* levels() const { return m_levels; }
    void applyLevel(int level);

Q_SIGNALS:
    void doneClicked();

private:
    Inputs m_inputs;
    target::LedLevelPanel* m_levels;
    ApplyScopeChooser* m_scopeChooser = nullptr;
};

} // namespace tarvex::range
