/*
 * Lets the user place shooters on a relay's offered lanes and stores the result as that relay's
 * lane roster. The constructor draws the loading page and starts loadAssignRelay, which fills the
 * lane maps from the stored assignments. Picking and clearing then change just those maps in
 * memory and redraw the tiles, until saveRelayLanes hands them to the repository in one call. The
 * two maps, shooters and events, are keyed by lane and have to change together. After a suspension
 * the coroutines check a QPointer before touching the screen, since it may have been destroyed
 * meanwhile.
 */
#include "range/scheduling/ui/assign_relay_screen.h"

#include "competition/competition_repository.h"
#include "range/competition_ui/event_chip.h"
#include "range/scheduling/relay_editor.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "range/scheduling/ui/shooter_picker_sheet.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

AssignRelayScreen::AssignRelayScreen(CompetitionUiServices services, competition::Competition competition,
    competition::RelayGroup group, competition::Relay relay, QList<int> lanes, QWidget* parent)
    : CompetitionResultScreen(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_group(std::move(group))
    , m_relay(std::move(relay))
    , m_lanes(std::move(lanes))
{
    setObjectName(QStringLiteral("assignRelayScreen"));
    const ScheduleScreenFrame frame = buildScheduleScreenFrame(
        this, QStringLiteral("Assign Relay %1").arg(m_relay.relayNumber), QStringLiteral("assignRelayTitle"));
    m_body = frame.body;
    m_column = frame.column;
    m_columnLayout = frame.columnLayout;
    // The save button and the frame pointers must exist before the first redraw, which uses them
    // without a null check.
    m_save = new QPushButton(QStringLiteral("SAVE RELAY %1").arg(m_relay.relayNumber), this);
    m_save->setObjectName(QStringLiteral("saveRelayLanesButton"));
    connect(m_save, &QPushButton::clicked, this, [this] { saveRelayLanes(); });
    // The button goes into the screen's outer layout, not into the column that redraw clears, so
    // it survives each rebuild. The cast relies on the frame having installed a QVBoxLayout.
    qobject_cast<QVBoxLayout*>(layout())->addWidget(m_save);
    // m_loading is still true here, so this shows page 0 until the load finishes.
    redraw();
    loadAssignRelay();
}

// Reads four sets of data in turn and holds them in locals until the last has arrived. The members
// are then replaced together, so a screen never mixes fresh shooters with old assignments.
QCoro::Task<> AssignRelayScreen::loadAssignRelay()
{
    QPointer<AssignRelayScreen> self(this);
    // The local shared pointer and the copied ids live in the coroutine's frame, so the calls
    // below don't depend on the screen staying alive.
    std::shared_ptr<competition::CompetitionRepository> repository = m_services.repository;
    if (!repository) {
        co_return;
    }
    const QString groupId = m_group.id;
    const QString competitionId = m_competition.id;
    const QString relayId = m_relay.id;
    const QList<competition::MovableShooter> shooters = co_await repository->getMovableShootersForRelay(groupId);
    const QHash<QString, QList<training::EventType>> eventTypes
        = co_await repository->getRegisteredEventTypesByPlayer(competitionId);
    const QHash<QString, QSet<competition::RuleSet>> ruleSets
        = co_await repository->getRegisteredRuleSetsByPlayer(competitionId);
    const QList<competition::Assignment> assignments = co_await repository->getAssignmentsForRelay(relayId);
    if (!self) {
        co_return;
    }
    // Assignments carry just a player id, so the shooters are indexed by id to find the full
    // record for a lane.
    QHash<QString, competition::MovableShooter> byPlayer;
    for (const competition::MovableShooter& shooter : shooters) {
        byPlayer.insert(shooter.player.id, shooter);
    }
    m_laneShooters.clear();
    m_laneEvents.clear();
    for (const competition::Assignment& assignment : assignments) {
        const auto found = byPlayer.constFind(assignment.playerId);
        // Skips an assignment whose player isn't among the movable shooters or whose lane isn't
        // offered. With lanes 1, 2 and 4, a stored assignment on lane 3 gets no tile and no map
        // entry.
        if (found != byPlayer.constEnd() && m_lanes.contains(assignment.laneNumber)) {
            m_laneShooters.insert(assignment.laneNumber, *found);
            m_laneEvents.insert(assignment.laneNumber, assignment.eventType);
        }
    }
    m_available = shooters;
    m_eventTypesByPlayer = eventTypes;
    m_ruleSetsByPlayer = ruleSets;
    m_loading = false;
    redraw();
    Q_EMIT loaded();
}

ShooterPickerInputs AssignRelayScreen::candidatesFor(int lane) const
{
    QSet<QString> placed;
    for (auto it = m_laneShooters.cbegin(); it != m_laneShooters.cend(); ++it) {
        // The lane's own shooter stays on offer. With A on lane 2 and B on lane 5, asking for lane
        // 5 excludes A but still lists B.
        if (it.key() != lane) {
            placed.insert(it.value().player.id);
        }
    }
    return unplacedShooterInputs(m_available, placed, m_eventTypesByPlayer, m_ruleSetsByPlayer,
        competitionReferenceYear(m_competition));
}

QCoro::Task<> AssignRelayScreen::pickShooterForLane(int lane)
{
    QPointer<AssignRelayScreen> self(this);
    // One picker at a time, and none during a save, whose entries have already been taken from the
    // maps.
    if (m_picking || m_saving) {
        co_return;
    }
    m_picking = true;
    const ShooterPickerInputs inputs = candidatesFor(lane);
    const std::optional<ShooterPick> pick = co_await openShooterPicker(this, inputs);
    if (!self) {
        co_return;
    }
    // Released before the result is looked at, so a cancelled picker also lets the next tile open
    // one.
    m_picking = false;
    if (!pick) {
        co_return;
    }
    // Insert overwrites, so picking for an occupied lane replaces its shooter and event in one go.
    m_laneShooters.insert(lane, pick->shooter);
    m_laneEvents.insert(lane, pick->eventType);
    redraw();
}

void AssignRelayScreen::clearLane(int lane)
{
    m_laneShooters.remove(lane);
    m_laneEvents.remove(lane);
    redraw();
}

QCoro::Task<> AssignRelayScreen::saveRelayLanes()
{
    QPointer<AssignRelayScreen> self(this);
    // An empty plan is not saved; redraw disables the button for the same condition.
    if (m_saving || m_laneShooters.isEmpty() || !m_services.repository) {
        co_return;
    }
    m_saving = true;
    redraw();
    QList<competition::Assignment> entries;
    // QMap iterates in key order, so the entries go out by ascending lane number.
    for (auto it = m_laneShooters.cbegin(); it != m_laneShooters.cend(); ++it) {
        competition::Assignment assignment;
        assignment.playerId = it.value().player.id;
        assignment.laneNumber = it.key();
        assignment.bibNumber = it.value().player.bibNumber;
        assignment.eventType = m_laneEvents.value(it.key());
        entries.append(assignment);
    }
    std::shared_ptr<competition::CompetitionRepository> repository = m_services.repository;
    const QString relayId = m_relay.id;
    const QList<int> offered = m_lanes;
    const bool saved = co_await repository->replaceRelayLanes(relayId, offered, entries);
    if (!self) {
        co_return;
    }
    m_saving = false;
    // On failure the lane maps are left as they were and the redraw enables the button again, so
    // the user can retry without placing anyone anew.
    if (!saved) {
        redraw();
        showSnack(this, QStringLiteral("Save failed: the relay's lanes could not be stored"),
            snackColours::failure);
        co_return;
    }
    if (isStillShown(self.data())) {
        finish();
    }
}

// Rebuilds the column from the members instead of updating single tiles, so a change of state
// needs no more than a call to this. The save button and the page are set before the early return,
// because they matter while loading too.
void AssignRelayScreen::redraw()
{
    m_save->setEnabled(!m_saving && !m_laneShooters.isEmpty());
    m_body->setCurrentIndex(m_loading ? 0 : 1);
    if (m_loading) {
        return;
    }
    clearScheduleColumn(m_columnLayout);
    auto* summary = new QLabel(QStringLiteral("%1 of %2 lanes assigned  \u00B7  %3 shooters available")
                                   .arg(m_laneShooters.size())
                                   .arg(m_lanes.size())
                                   .arg(m_available.size()),
        m_column);
    summary->setObjectName(QStringLiteral("assignSummary"));
    m_columnLayout->addWidget(summary);
    auto* grid = new QGridLayout;
    constexpr int kTilesPerLine = 4;
    for (qsizetype i = 0; i < m_lanes.size(); ++i) {
        const int lane = m_lanes[i];
        auto* tile = new QPushButton(m_column);
        tile->setObjectName(QStringLiteral("laneTile"));
        tile->setMinimumSize(150, 80);
        // The lane is captured by value, since the loop variable is gone by the time the tile is
        // clicked.
        connect(tile, &QPushButton::clicked, this, [this, lane] { pickShooterForLane(lane); });
        auto* tileLayout = new QVBoxLayout(tile);
        auto* top = new QHBoxLayout;
        auto* badge = new QLabel(QStringLiteral("L%1").arg(lane), tile);
        badge->setObjectName(QStringLiteral("laneBadge"));
        badge->setStyleSheet(QStringLiteral("font-weight: bold;"));
        top->addWidget(badge);
        top->addStretch(1);
        const auto shooter = m_laneShooters.constFind(lane);
        const bool assigned = shooter != m_laneShooters.constEnd();
        if (assigned) {
            // A child button takes its own clicks, so clearing a lane doesn't also trigger the
            // tile and open the picker.
            auto* clear = new QToolButton(tile);
            clear->setObjectName(QStringLiteral("clearLaneButton"));
            clear->setToolTip(QStringLiteral("Clear lane"));
            // The kit's painted cross in the theme's words as they read on the button's dark face:
            // the style's stock drawing is dark and all but vanishes there.
            clear->setIcon(shell::kitIcon(shell::KitIcon::close,
                shell::readableInkOn(shell::palette::text, shell::palette::background), 20));
            clear->setAutoRaise(true);
            connect(clear, &QToolButton::clicked, this, [this, lane] { clearLane(lane); });
            top->addWidget(clear);
        }
        tileLayout->addLayout(top);
        auto* name = new QLabel(assigned ? shooter->player.name : QStringLiteral("Tap to assign"), tile);
        name->setObjectName(QStringLiteral("laneShooter"));
        tileLayout->addWidget(name);
        if (assigned) {
            auto* bib = new QLabel(shooter->player.bibNumber
                    ? QStringLiteral("BIB %1").arg(*shooter->player.bibNumber)
                    : QString(),
                tile);
            bib->setObjectName(QStringLiteral("laneBib"));
            tileLayout->addWidget(bib);
            // The event is optional, so an assigned lane without one shows no chip.
            if (const std::optional<training::EventType> event = m_laneEvents.value(lane)) {
                tileLayout->addWidget(new EventChip(*event, tile));
            }
        }
        // Fills rows of four from the left: the sixth lane has i = 5 and goes to row 5 / 4 = 1,
        // column 5 % 4 = 1. The position follows the index in m_lanes, not the lane number.
        grid->addWidget(tile, static_cast<int>(i / kTilesPerLine), static_cast<int>(i % kTilesPerLine));
    }
    auto* gridHost = new QWidget(m_column);
    gridHost->setLayout(grid);
    m_columnLayout->addWidget(gridHost);
    m_columnLayout->addStretch(1);
}

} // namespace tarvex::range::contest

#include "moc_assign_relay_screen.cpp"
