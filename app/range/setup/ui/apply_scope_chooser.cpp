/*
 * Lets the user choose which lanes a setting reaches and keeps that choice as one scope plus one
 * set of lanes. A click on a radio button or a change in the lane picker updates the stored value
 * first, then redraws, then emits changed(), so a listener that reads scope() or selection() sees
 * the new state. The lane set survives a change of scope.
 */
#include "range/setup/ui/apply_scope_chooser.h"

#include "range/setup/ui/lane_multi_select.h"
#include "shell/ui/dark_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvex::range
{

QString applyScopeLabel(ApplyScope scope)
{
    switch (scope) {
    case ApplyScope::single:
        return QStringLiteral("This Lane");
    case ApplyScope::selected:
        return QStringLiteral("Selected");
    case ApplyScope::all:
        // Leaves the switch for the return below, which also answers for a value outside the enum.
        break;
    }
    return QStringLiteral("All Lanes");
}

ApplyScopeChooser::ApplyScopeChooser(LaneManager* lanes, ApplyScope scope, QSet<int> selection,
    const QString& prefix, QColor accent, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_selection(std::move(selection))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    layout->addWidget(new QLabel(QStringLiteral("Apply to:"), this));
    auto* scopes = new QHBoxLayout;
    const QList<QPair<ApplyScope, QString>> names { { ApplyScope::single, QStringLiteral("ScopeSingle") },
        { ApplyScope::selected, QStringLiteral("ScopeSelected") },
        { ApplyScope::all, QStringLiteral("ScopeAll") } };
    for (const auto& [each, name] : names) {
        auto* button = new QRadioButton(applyScopeLabel(each), this);
        button->setObjectName(prefix + name);
        const ApplyScope chosen = each;
        // Listens to clicked, which setChecked() does not emit, so the redraw in refresh() cannot
        // call setScope() again.
        connect(button, &QRadioButton::clicked, this, [this, chosen] { setScope(chosen); });
        scopes->addWidget(button);
        m_scopes.insert(each, button);
    }
    layout->addLayout(scopes);
    // Without a lane manager there is no picker: Selected can still be chosen, but the set stays
    // as it was passed in.
    if (lanes) {
        m_pickerBox = new QWidget(this);
        auto* pickerLayout = new QVBoxLayout(m_pickerBox);
        pickerLayout->setContentsMargins(0, 0, 0, 0);
        pickerLayout->addWidget(new LaneMultiSelect(
            *lanes, m_selection,
            [this](const QSet<int>& chosen) {
                // The picker works on its own copy of the set, and this callback keeps the two in
                // step.
                m_selection = chosen;
                refresh();
                Q_EMIT changed();
            },
            QStringLiteral("No lanes configured"), accent, m_pickerBox));
        layout->addWidget(m_pickerBox);
    }
    m_hint = new QLabel(QStringLiteral("Select at least one lane"), this);
    m_hint->setObjectName(prefix + QStringLiteral("SelectHint"));
    // The light theme's own red: the dialogs that hold the chooser draw its light face, on which a
    // brighter red reads at 4 : 1.
    m_hint->setStyleSheet(
        QStringLiteral("color: %1; font-style: italic;").arg(shell::appLightScheme().error.name()));
    layout->addWidget(m_hint);
    // Must come after the hint is created, because refresh() uses m_hint without a null check.
    refresh();
}

void ApplyScopeChooser::setScope(ApplyScope scope)
{
    m_scope = scope;
    refresh();
    Q_EMIT changed();
}

void ApplyScopeChooser::refresh()
{
    for (auto it = m_scopes.cbegin(); it != m_scopes.cend(); ++it) {
        // Radio buttons under one parent exclude each other, and Qt ignores unchecking the checked
        // one. Going from single to all, the false for single does nothing, then the true for all
        // clears it.
        it.value()->setChecked(it.key() == m_scope);
    }
    if (m_pickerBox) {
        m_pickerBox->setVisible(m_scope == ApplyScope::selected);
    }
    m_hint->setVisible(emptySelection());
}

} // namespace tarvex::range

#include "moc_apply_scope_chooser.cpp"
