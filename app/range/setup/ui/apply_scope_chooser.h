#pragma once

#include "range/setup/ui/apply_scope.h"

#include <QColor>
#include <QMap>
#include <QSet>
#include <QWidget>

class QLabel;
class QRadioButton;

namespace tarvex::range
{

class LaneManager;

// "Apply to:" of a range hardware dialog: the three scopes, and while the scope is Selected the
// lane picker and "Select at least one lane" when nothing is chosen. Its object names begin with
// the prefix ("<prefix>ScopeAll", "<prefix>SelectHint").
class ApplyScopeChooser : public QWidget
{
    Q_OBJECT

public:
    ApplyScopeChooser(LaneManager* lanes, ApplyScope scope, QSet<int> selection, const QString& prefix,
        QColor accent, QWidget* parent = nullptr);

    ApplyScope scope() const { return m_scope; }
    const QSet<int>& selection() const { return m_selection; }
    // Selected with no lane chosen: nothing may be sent.
    bool emptySelection() const { return m_scope == ApplyScope::selected && m_selection.isEmpty(); }
    void setScope(ApplyScope scope);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    ApplyScope m_scope;
    QSet<int> m_selection;
    QMap<ApplyScope, QRadioButton*> m_scopes;
    QWidget* m_pickerBox = nullptr;
    QLabel* m_hint = nullptr;
};

} // namespace tarvex::range
