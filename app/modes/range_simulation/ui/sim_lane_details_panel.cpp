/*
 * Shows one lane's live state in a fixed-width side panel. The constructor builds all widgets
 * once, then rebuild reads the lane's state from the lane manager and rewrites texts and
 * visibility; it runs at the end of construction, on each change signal of the lane manager and on
 * a one-second timer. The manager, controller and tools are held as guarded pointers, so each is
 * checked before use and may disappear while the panel is open. Ghost lanes get their own colours
 * and wording and no footer buttons.
 */
#include "modes/range_simulation/ui/sim_lane_details_panel.h"

#include "modes/range_simulation/sim_tick_source.h"
#include "modes/range_simulation/ui/sim_target_tools.h"
#include "range/controller/controller_enums.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/lane_tools/ui/lane_series_grid.h"
#include "range/lane_tools/ui/lane_shot_list.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "shell/shared_formatters.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/kit_icon_button.h"
#include "training/event_type.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::simulation
{

namespace
{

// The most shot rows the panel asks the shot list to show.
constexpr int kPanelShotRows = 12;

} // namespace

SimLaneDetailsPanel::SimLaneDetailsPanel(int lane, bool ghost, range::LaneManager& lanes,
    range::ControllerService* controller, SimTargetTools* tools, SimTickSource& ticks,
    std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_lane(lane)
    , m_ghost(ghost)
    , m_lanes(&lanes)
    , m_controller(controller)
    , m_tools(tools)
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("simLanePanel"));
    setFixedWidth(kWidth);
    // A plain QWidget subclass paints a style sheet background only with this attribute set;
    // without it the ghost and live colours would not appear.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(ghost ? QStringLiteral("#simLanePanel { background: #2a1d0b; }")
                        : QStringLiteral("#simLanePanel { background: #161b22; }"));
    m_column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    m_title = new QLabel(QStringLiteral("LANE %1").arg(lane), this);
    m_title->setObjectName(QStringLiteral("simLanePanelTitle"));
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: bold;"));
    // The kit's painted signs: the range machine's fonts draw the cross and lock characters in colour
    // or as empty boxes.
    auto* closeButton = shell::kitIconButton(
        QStringLiteral("simLanePanelClose"), shell::KitIcon::close, QStringLiteral("Close"), this, Qt::white);
    // An empty close callback is allowed; the button then does nothing.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (m_close) {
            m_close();
        }
    });
    header->addWidget(m_title, 1);
    header->addWidget(closeButton);
    m_column->addLayout(header);
    m_status = addLabel(QStringLiteral("simLanePanelStatus"), {});
    m_shooter
        = addLabel(QStringLiteral("simLanePanelShooter"), QStringLiteral("color: white; font-weight: bold;"));
    m_role = addLabel(QStringLiteral("simLanePanelRole"), QStringLiteral("color: #8b949e;"));
    m_event = addLockedLabel(QStringLiteral("simLanePanelEvent"));
    m_session = addLockedLabel(QStringLiteral("simLanePanelSession"));
    m_scoring = addLockedLabel(QStringLiteral("simLanePanelScoring"));
    m_scoreTitle = addLabel(
        QStringLiteral("simLanePanelScoreTitle"), QStringLiteral("color: #8b949e; font-weight: bold;"));
    m_count = addLabel(QStringLiteral("simLanePanelCount"), QStringLiteral("color: #8b949e;"));
    m_score = addLabel(QStringLiteral("simLanePanelScore"),
        QStringLiteral("color: white; font-size: 24px; font-weight: bold;"));
    m_sighters = addLabel(QStringLiteral("simLanePanelSighters"), QStringLiteral("color: #8b949e;"));
    m_seriesTitle = addLabel(
        QStringLiteral("simLanePanelSeriesTitle"), QStringLiteral("color: #8b949e; font-weight: bold;"));
    m_seriesTitle->setText(QStringLiteral("SERIES"));
    m_series = new range::LaneSeriesGrid(this);
    m_column->addWidget(m_series);
    m_shotsTitle = addLabel(
        QStringLiteral("simLanePanelShotsTitle"), QStringLiteral("color: #8b949e; font-weight: bold;"));
    m_shotsTitle->setText(QStringLiteral("SHOT DETAILS"));
    m_shots = new range::LaneShotList(this);
    m_column->addWidget(m_shots);
    m_column->addStretch(1);
    // On a ghost lane m_motor and m_disconnect stay null. rebuild tests m_motor alone for both, so
    // the two must be created together.
    if (!ghost) {
        auto* footer = new QHBoxLayout;
        m_motor = new QPushButton(QStringLiteral("Motor"), this);
        m_motor->setObjectName(QStringLiteral("simLanePanelMotor"));
        m_disconnect = new QPushButton(QStringLiteral("Disconnect"), this);
        m_disconnect->setObjectName(QStringLiteral("simLanePanelDisconnect"));
        m_disconnect->setStyleSheet(QStringLiteral("color: #f85149;"));
        connect(m_motor, &QPushButton::clicked, this, [this] {
            // The controller is optional and can go away later, so it is tested at the click as
            // well as in rebuild, which disables the button when there is none.
            if (m_controller) {
                range::openMotorDialog(this, *m_controller, m_lane);
            }
        });
        connect(m_disconnect, &QPushButton::clicked, this, [this] {
            if (!m_tools) {
                return;
            }
            // The confirmation may call back after the panel has been deleted, so the callback
            // holds a guarded pointer instead of relying on this.
            QPointer<SimLaneDetailsPanel> self(this);
            m_tools->confirmDisconnectLane(m_lane, [self] {
                if (self && self->m_close) {
                    self->m_close();
                }
            });
        });
        footer->addWidget(m_motor);
        footer->addWidget(m_disconnect);
        m_column->addLayout(footer);
    }
    connect(m_lanes, &range::LaneManager::changed, this, &SimLaneDetailsPanel::rebuild);
    // The timer's callback uses this directly, which is why the destructor stops the timer.
    m_timer = ticks.makeTimer(1000, [this] { rebuild(); });
    m_timer->start();
    // Has to stay after the creation of the labels, grid and shot list, because rebuild uses all
    // of them without a null check.
    rebuild();
}

SimLaneDetailsPanel::~SimLaneDetailsPanel()
{
    if (m_timer) {
        m_timer->stop();
    }
}

// Appends the label to the column at once, so the order of the calls in the constructor is the
// order on screen. An empty style leaves the default look; the status label starts that way
// because rebuild sets its colour.
QLabel* SimLaneDetailsPanel::addLabel(const QString& name, const QString& style)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    m_column->addWidget(label);
    return label;
}

// The lock is a separate widget aligned to the top, so it stays beside the first line when the
// text wraps. It is not among the parts rebuild hides, as only the text label is returned.
QLabel* SimLaneDetailsPanel::addLockedLabel(const QString& name)
{
    const QColor ink(0xc9, 0xd1, 0xd9);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* lock = new QLabel(this);
    lock->setObjectName(name + QStringLiteral("Lock"));
    lock->setPixmap(shell::kitIcon(shell::KitIcon::lock, ink, 14).pixmap(14, 14));
    row->addWidget(lock, 0, Qt::AlignTop);
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    row->addWidget(label, 1);
    m_column->addLayout(row);
    return label;
}

void SimLaneDetailsPanel::rebuild()
{
    // The state is fetched anew on each redraw and the pointer is not kept beyond it. A destroyed
    // lane manager is handled like an unknown lane.
    const range::LaneState* state = m_lanes ? m_lanes->lanePointer(m_lane) : nullptr;
    const QList<QWidget*> parts { m_status, m_shooter, m_role, m_event, m_session, m_scoring, m_scoreTitle,
        m_count, m_score, m_sighters, m_seriesTitle, m_series, m_shotsTitle, m_shots };
    if (state == nullptr) {
        // A lane the lane manager does not know: an empty panel.
        for (QWidget* part : parts) {
            part->setVisible(false);
        }
        if (m_motor != nullptr) {
            m_motor->setVisible(false);
            m_disconnect->setVisible(false);
        }
        return;
    }
    // Everything is shown again first, since an earlier redraw may have hidden it; the sections
    // without content are hidden further down.
    for (QWidget* part : parts) {
        part->setVisible(true);
    }
    if (m_ghost) {
        m_status->setText(QStringLiteral("Ghost replay"));
        m_status->setStyleSheet(QStringLiteral("color: #ff8a00;"));
    } else {
        m_status->setText(state->connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
        m_status->setStyleSheet(
            state->connected ? QStringLiteral("color: #3fb950;") : QStringLiteral("color: #f85149;"));
    }
    // The shooter, event and session are optional in the state, so each has a fallback text.
    m_shooter->setText(state->shooter ? state->shooter->name : QStringLiteral("No shooter"));
    m_role->setText(m_ghost ? QStringLiteral("Historical competitor") : QStringLiteral("Live player"));
    m_event->setText(QStringLiteral("EVENT  ")
        + (state->eventType ? training::eventFullName(*state->eventType) : QStringLiteral("—")));
    m_session->setText(QStringLiteral("SESSION  ")
        + (state->sessionType ? range::sessionTypeLabel(*state->sessionType) : QStringLiteral("—")));
    m_scoring->setText(QStringLiteral("SCORING  ")
        + (state->useDecimal ? QStringLiteral("Decimal") : QStringLiteral("Integer")));
    // A ghost lane stays in its registered phase but only ever holds match shots.
    const bool match = m_ghost || state->phase == training::MatchPhase::match;
    const qint64 sighting = static_cast<qint64>(state->sightingShots.size());
    m_scoreTitle->setText(match ? QStringLiteral("MATCH") : QStringLiteral("SIGHTERS"));
    // A ghost with 7 match shots reads "7 shots" whatever its phase, while a real lane outside the
    // match phase with 3 sighting shots reads "3 shots" under SIGHTERS.
    m_count->setText(QStringLiteral("%1 shots").arg(match ? state->matchShotCount : sighting));
    m_score->setText(shell::formatScoreLabel(
        static_cast<int>(state->totalScoreInt), state->useDecimal, state->totalScore));
    m_sighters->setText(QStringLiteral("Sighters: %1").arg(sighting));
    m_sighters->setVisible(sighting > 0);
    // Sighting shots alone are enough to show the series and the shot list. A lane without any
    // shot hides both, with their titles, and skips filling them.
    const bool anyShot = !state->matchShots.empty() || sighting > 0;
    m_seriesTitle->setVisible(anyShot);
    m_series->setVisible(anyShot);
    m_shotsTitle->setVisible(anyShot);
    m_shots->setVisible(anyShot);
    if (anyShot) {
        m_series->showLane(*state);
        m_shots->showShots(state->matchShots, state->sightingShots, state->useDecimal, kPanelShotRows);
    }
    if (m_motor != nullptr) {
        m_motor->setVisible(true);
        m_disconnect->setVisible(true);
        m_motor->setEnabled(m_controller != nullptr);
        // Disconnect follows the lane's connection, while Motor depends only on a controller being
        // there, so Motor stays usable on a disconnected lane.
        m_disconnect->setEnabled(state->connected);
    }
}

} // namespace tarvex::simulation

#include "moc_sim_lane_details_panel.cpp"
