#include "range/setup/ui/range_led_dialog.h"

#include "range/setup/ui/lane_multi_select.h"
#include "target/setup/hardware_commands.h"
#include "target/setup/ui/led_level_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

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
        break;
    }
    return QStringLiteral("All Lanes");
}

namespace
{

constexpr int kRangeLedStart = 75;
constexpr int kRangeLedStep = 5;
const QColor kRangeLedAccent(0x58, 0xA6, 0xFF);

} // namespace

RangeLedDialog::RangeLedDialog(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_scope(m_inputs.scope)
    , m_selection(m_inputs.selection.value_or(QSet<int> { m_inputs.thisLane }))
    , m_levels(new target::LedLevelPanel({ { QStringLiteral("Off"), 0 }, { QStringLiteral("Low"), 25 },
                                             { QStringLiteral("Medium"), 50 }, { QStringLiteral("High"), 75 },
                                             { QStringLiteral("Max"), 100 } },
          kRangeLedStep, kRangeLedStart, this))
{
    setObjectName(QStringLiteral("rangeLedDialog"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("\u2600 LED Brightness"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(m_levels);
    connect(m_levels, &target::LedLevelPanel::levelApplied, this, &RangeLedDialog::applyLevel);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    layout->addWidget(new QLabel(QStringLiteral("Apply to:"), this));
    auto* scopes = new QHBoxLayout;
    for (ApplyScope scope : { ApplyScope::single, ApplyScope::selected, ApplyScope::all }) {
        auto* button = new QRadioButton(applyScopeLabel(scope), this);
        button->setObjectName(scope == ApplyScope::single ? QStringLiteral("ledScopeSingle")
                : scope == ApplyScope::selected           ? QStringLiteral("ledScopeSelected")
                                                          : QStringLiteral("ledScopeAll"));
        connect(button, &QRadioButton::clicked, this, [this, scope] { setScope(scope); });
        scopes->addWidget(button);
        m_scopes.insert(scope, button);
    }
    layout->addLayout(scopes);
    if (m_inputs.lanes) {
        m_pickerBox = new QWidget(this);
        auto* pickerLayout = new QVBoxLayout(m_pickerBox);
        pickerLayout->setContentsMargins(0, 0, 0, 0);
        pickerLayout->addWidget(new LaneMultiSelect(*m_inputs.lanes, m_selection,
            [this](const QSet<int>& chosen) {
                m_selection = chosen;
                refreshScope();
            },
            QStringLiteral("No lanes configured"), kRangeLedAccent, m_pickerBox));
        layout->addWidget(m_pickerBox);
    }
    m_hint = new QLabel(QStringLiteral("Select at least one lane"), this);
    m_hint->setObjectName(QStringLiteral("ledSelectHint"));
    m_hint->setStyleSheet(QStringLiteral("color: #E53935; font-style: italic;"));
    layout->addWidget(m_hint);
    auto* done = new QPushButton(QStringLiteral("DONE"), this);
    done->setObjectName(QStringLiteral("ledDialogDone"));
    connect(done, &QPushButton::clicked, this, &RangeLedDialog::doneClicked);
    layout->addWidget(done, 0, Qt::AlignRight);
    refreshScope();
}

void RangeLedDialog::setScope(ApplyScope scope)
{
    m_scope = scope;
    refreshScope();
}

void RangeLedDialog::refreshScope()
{
    for (auto it = m_scopes.cbegin(); it != m_scopes.cend(); ++it) {
        it.value()->setChecked(it.key() == m_scope);
    }
    const bool selecting = m_scope == ApplyScope::selected;
    if (m_pickerBox) {
        m_pickerBox->setVisible(selecting);
    }
    m_hint->setVisible(selecting && m_selection.isEmpty());
}

void RangeLedDialog::applyLevel(int level)
{
    if (m_scope == ApplyScope::selected && m_selection.isEmpty()) {
        return;
    }
    QList<int> lanes;
    if (m_scope == ApplyScope::single) {
        lanes = { m_inputs.thisLane };
    } else if (m_scope == ApplyScope::selected) {
        lanes = m_selection.values();
    } else {
        lanes = m_inputs.configuredLanes;
    }
    std::sort(lanes.begin(), lanes.end());
    const Json command = target::ledBrightnessCommand(target::ledCommandValue(level));
    for (int lane : lanes) {
        if (m_inputs.send) {
            m_inputs.send(lane, command);
        }
    }
}

} // namespace tarvex::range
