/*
 * Lets the user put players on real lanes against a historical field and starts the match. Targets
 * from the network scan land in m_targets and are offered as chips; a chip, ADD ALL or the manual
 * button appends to m_lanes. Changes to m_lanes are followed by rebuildLanes, which makes the rows
 * again and updates the start button, footer and lane header. Scan changes go through
 * refreshTargets, which leaves out targets already on a lane. startMatch checks the lanes against
 * a running controller and hands event, field and lanes to the live screen.
 */
#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"

#include "target/ui/connection/connection_mode_badge.h"

#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/ui/championship_sim_live_screen.h"
#include "modes/range_simulation/ui/lineup_player_pick_sheet.h"
#include "modes/range_simulation/ui/lineup_players.h"
#include "modes/range_simulation/ui/lineup_targets.h"
#include "modes/range_simulation/ui/sim_card_icon.h"
#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "shell/ui/elided_lines_label.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "players/built_in_players.h"
#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/registry/range_registry.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/flow_row_layout.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "target/network_scan.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>
#include <utility>

namespace tarvex::simulation
{

namespace
{

const QColor kAccent(0xFF, 0x8A, 0x00);
const QColor kDim(0x9A, 0xA4, 0xB2);
constexpr int kPlayerNameWidth = 140;

// A lane row's frame: thin and grey without a player, stronger and in the accent with one.
QString laneRowStyle(bool seated)
{
    // The selector names the one frame. A bare QFrame rule would also reach the labels inside the
    // row, since QLabel is a QFrame, and draw a border around each.
    return QStringLiteral("QFrame#%1 { background: #161b22; border: %2px solid %3; border-radius: 10px; }")
        .arg(QStringLiteral("lineupLaneRow"), seated ? QStringLiteral("2") : QStringLiteral("1"),
            seated ? kAccent.name() : QStringLiteral("#30363d"));
}

} // namespace

ChampionshipSimLineupScreen::ChampionshipSimLineupScreen(
    AcademyCatalogEvent event, SimulationServices handed, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(handed))
    , m_event(std::move(event))
{
    styleSimulationPage(this, QStringLiteral("championshipSimLineup"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* back = simulationBackButton(this, QStringLiteral("lineupBack"));
    // One line, cut with an ellipsis: a long event name never widens the screen.
    auto* title = new shell::ElidedLinesLabel(m_event.eventName + QStringLiteral(" — Lineup"), 1, this);
    title->setObjectName(QStringLiteral("lineupTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: white;"));
    header->addWidget(back);
    header->addWidget(title, 1);
    // The chip can be null; the header then simply ends with the title.
    if (QWidget* chip
        = simulationIdentityChip(this, m_services.settings, QStringLiteral("lineupIdentityChip"))) {
        header->addWidget(chip);
    }
    outer->addLayout(header);
    m_loadError = lineupLoadError(QStringLiteral("lineupLoadError"), this);
    // The error and the body share the space under the header: when the field cannot be loaded,
    // loadLineupData shows the one and hides the other.
    outer->addWidget(m_loadError, 1);
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body, 1);

    // Side by side from 900 wide, else one above the other; relayoutPanels follows the width.
    m_panels = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* lanesPanel = new QVBoxLayout;
    auto* lanesHeader = new QHBoxLayout;
    auto* yourLanes = new QLabel(QStringLiteral("YOUR LANES"), this);
    yourLanes->setObjectName(QStringLiteral("lineupYourLanes"));
    yourLanes->setStyleSheet(QStringLiteral("color: white; font-weight: bold; letter-spacing: 2px;"));
    m_scanning = new QProgressBar(this);
    m_scanning->setObjectName(QStringLiteral("lineupScanning"));
    // A range from 0 to 0 puts the bar in its busy state, moving without a value, as the scan
    // reports no progress here.
    m_scanning->setRange(0, 0);
    m_scanning->setTextVisible(false);
    m_scanning->setFixedSize(48, 6);
    m_scanMore = new QPushButton(QStringLiteral("Scan for more"), this);
    m_scanMore->setObjectName(QStringLiteral("lineupScanForMore"));
    m_scanMore->setProperty("outlined", true);
    m_scanMore->setIcon(shell::kitIcon(shell::KitIcon::search, Qt::white, 18));
    connect(m_scanMore, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::rescanTargets);
    lanesHeader->addWidget(yourLanes);
    lanesHeader->addStretch(1);
    lanesHeader->addWidget(m_scanning);
    lanesHeader->addWidget(m_scanMore);
    lanesPanel->addLayout(lanesHeader);
    auto* hint = new QLabel(
        QStringLiteral("Tap an available target to add it as a lane, then assign a player to each lane."),
        this);
    hint->setObjectName(QStringLiteral("lineupHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    lanesPanel->addWidget(hint);
    auto* availableRow = new QHBoxLayout;
    m_availableLine = new QLabel(this);
    m_availableLine->setObjectName(QStringLiteral("lineupAvailableTargets"));
    m_availableLine->setStyleSheet(QStringLiteral("color: #9aa4b2; font-weight: bold;"));
    m_addAll = new QPushButton(QStringLiteral("ADD ALL"), this);
    m_addAll->setObjectName(QStringLiteral("lineupAddAll"));
    connect(m_addAll, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::addAllAvailableTargets);
    availableRow->addWidget(m_availableLine, 1);
    availableRow->addWidget(m_addAll);
    lanesPanel->addLayout(availableRow);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("lineupTargetChips"));
    // A range with more targets than one row holds goes on in further rows.
    auto* chipFlow = new shell::FlowRowLayout(m_chips, 8);
    chipFlow->setRowsFromStart(true);
    m_chipLayout = chipFlow;
    lanesPanel->addWidget(m_chips);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_laneList = new QWidget(scroll);
    m_laneLayout = new QVBoxLayout(m_laneList);
    scroll->setWidget(m_laneList);
    lanesPanel->addWidget(scroll, 1);
    // Kept so that refreshLaneHeader can hide the whole scroll area while there are no lanes; the
    // empty text, with the same stretch, then takes its place.
    m_laneScroll = scroll;
    // Over the empty view's text: searching while a scan runs, no network otherwise.
    m_emptyIcon = new QLabel(this);
    m_emptyIcon->setObjectName(QStringLiteral("lineupEmptyIcon"));
    m_emptyIcon->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lanesPanel->addWidget(m_emptyIcon);
    m_emptyLanes = new QLabel(this);
    m_emptyLanes->setObjectName(QStringLiteral("lineupEmptyLanes"));
    m_emptyLanes->setAlignment(Qt::AlignCenter);
    m_emptyLanes->setWordWrap(true);
    m_emptyLanes->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    lanesPanel->addWidget(m_emptyLanes, 1);
    auto* actions = new QHBoxLayout;
    // rebuildLanes puts the manual button back here at index 2. That number rests on the order
    // below: stretch 0, scan button 1, manual button 2, closing stretch 3.
    m_actions = actions;
    m_scanAgain = new QPushButton(this);
    m_scanAgain->setObjectName(QStringLiteral("lineupScanAgain"));
    m_scanAgain->setIcon(shell::kitIcon(shell::KitIcon::refresh, Qt::white, 18));
    connect(m_scanAgain, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::rescanTargets);
    m_manual = new QPushButton(QStringLiteral("Add manual lane"), this);
    m_manual->setObjectName(QStringLiteral("lineupAddManual"));
    m_manual->setFlat(true);
    m_manual->setIcon(simButtonIcon(SimCardIcon::add, kAccent, 18));
    // A text button: the application's button face would put the accent text on the accent.
    m_manual->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                                           "font-weight: bold; padding: 8px; }"
                                           "QPushButton:hover { background: rgba(255, 138, 0, 30); }")
                                .arg(kAccent.name()));
    connect(m_manual, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::addManualLane);
    actions->addStretch(1);
    actions->addWidget(m_scanAgain);
    actions->addWidget(m_manual);
    actions->addStretch(1);
    lanesPanel->addLayout(actions);
    // The lanes get stretch 3 and the ghost field 2, so side by side about three fifths of the
    // width goes to the lanes.
    m_panels->addLayout(lanesPanel, 3);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("lineupDivider"));
    m_divider->setStyleSheet(QStringLiteral("color: #30363d;"));
    m_panels->addWidget(m_divider);
    // The field the real lanes race: every historical competitor, in field order.
    auto* ghostPanel = new QVBoxLayout;
    m_ghostSummary = new QLabel(this);
    m_ghostSummary->setObjectName(QStringLiteral("lineupGhostField"));
    m_ghostSummary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_ghostSummary->setWordWrap(true);
    m_ghostSummary->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    ghostPanel->addWidget(m_ghostSummary);
    QStringList competition { m_event.competitionName };
    // An empty sub-event is left out, so the line never ends in a lone separator.
    if (!m_event.subEventName.isEmpty()) {
        competition.append(m_event.subEventName);
    }
    m_competitionLine = new QLabel(competition.join(QStringLiteral(" · ")), this);
    m_competitionLine->setObjectName(QStringLiteral("lineupCompetitionLine"));
    m_competitionLine->setWordWrap(true);
    m_competitionLine->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    ghostPanel->addWidget(m_competitionLine);
    auto* ghostScroll = new QScrollArea(this);
    ghostScroll->setObjectName(QStringLiteral("lineupGhostScroll"));
    ghostScroll->setWidgetResizable(true);
    ghostScroll->setFrameShape(QFrame::NoFrame);
    m_ghostList = new QWidget(ghostScroll);
    m_ghostLayout = new QVBoxLayout(m_ghostList);
    m_ghostLayout->setContentsMargins(0, 0, 0, 0);
    ghostScroll->setWidget(m_ghostList);
    ghostPanel->addWidget(ghostScroll, 1);
    m_panels->addLayout(ghostPanel, 2);
    body->addLayout(m_panels, 1);

    auto* footer = new QHBoxLayout;
    auto* counts = new QVBoxLayout;
    m_assigned = new QLabel(this);
    m_assigned->setObjectName(QStringLiteral("lineupAssigned"));
    m_queued = new QLabel(this);
    m_queued->setObjectName(QStringLiteral("lineupGhostsQueued"));
    m_queued->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    counts->addWidget(m_assigned);
    counts->addWidget(m_queued);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lineupMessage"));
    m_message->setWordWrap(true);
    m_start = new QPushButton(QStringLiteral("Start Match"), this);
    m_start->setObjectName(QStringLiteral("lineupStartMatch"));
    connect(m_start, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::startMatch);
    footer->addLayout(counts);
    footer->addWidget(m_message, 1);
    footer->addWidget(m_start);
    body->addLayout(footer);

    // The scan may be absent. Then nothing is connected, rescanTargets returns at once, and manual
    // lanes can still be added.
    m_scan = m_services.scan;
    if (m_scan) {
        // Both signals need the same refresh: new devices change the chips, and a new status
        // changes the busy bar, the scan buttons and the empty view's text.
        connect(m_scan.get(), &target::NetworkScan::devicesChanged, this, [this] { refreshTargets(); });
        connect(m_scan.get(), &target::NetworkScan::statusChanged, this, [this] { refreshTargets(); });
    }
    rescanTargets();
    refreshTargets();
    // Comes before rebuildLanes, which reads m_error for the start button and the size of m_field
    // for the footer.
    loadLineupData();
    rebuildLanes();
    // Also gives the divider its first line shape, which it lacks until now.
    relayoutPanels();
}

void ChampionshipSimLineupScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayoutPanels();
}

void ChampionshipSimLineupScreen::relayoutPanels()
{
    // A width of exactly 900 still counts as wide; at 899 the panels stack. The divider turns with
    // them, upright between columns and level between stacked panels.
    const bool sideBySide = width() >= 900;
    m_panels->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_divider->setFrameShape(sideBySide ? QFrame::VLine : QFrame::HLine);
}

void ChampionshipSimLineupScreen::rescanTargets()
{
    // A scan that runs already is never started a second time.
    if (!m_scan || m_scan->isScanning()) {
        return;
    }
    // The scan is not held by the frame: its end (with the application's services) ends the scan's
    // wait, and this frame with it; held here, the two would keep each other forever.
    [](QPointer<ChampionshipSimLineupScreen> self, target::NetworkScan* scan) -> QCoro::Task<> {
        // Screen and scan come in as parameters because a coroutine copies those into its frame.
        // Captures would live in the temporary lambda, which is gone once the coroutine first
        // suspends.
        co_await scan->startScan();
        // The screen may have been closed while the scan ran; the QPointer is null then and
        // nothing is refreshed.
        if (self) {
            self->refreshTargets();
        }
    }(this, m_scan.get());
    // A QCoro task starts running at the call, so by now the scan has got as far as its first
    // wait, and the header can show its state without waiting for the end.
    refreshTargets();
}

ChampionshipSimLineupScreen::~ChampionshipSimLineupScreen() = default;

// Counts up from 1 until no lane has the number: lanes 1, 2 and 4 give 3, and an empty list gives
// 1. It sets no upper limit; the list is finite, so the loop ends.
int ChampionshipSimLineupScreen::lowestFreeLaneNumber(const QList<RealLaneAssignment>& lanes)
{
    int lane = 1;
    while (std::any_of(
        lanes.begin(), lanes.end(), [lane](const RealLaneAssignment& a) { return a.lane == lane; })) {
        ++lane;
    }
    return lane;
}

// Trims and uppercases each name, so that names can be compared regardless of case and outer
// spaces: " Abc " becomes "ABC". The keys keep the field's order, and equal names stay in twice.
QStringList ChampionshipSimLineupScreen::ghostNameKeys(const HistoricalField& field)
{
    QStringList keys;
    for (const HistoricalCompetitor& competitor : field) {
        keys.append(competitor.name.trimmed().toUpper());
    }
    return keys;
}

// Runs once, from the constructor. fillGhostField only appends, so a second call would add every
// competitor again below the first rows.
void ChampionshipSimLineupScreen::loadLineupData()
{
    try {
        m_field = m_source.competitorsFor(m_event);
        m_ghostSummary->setText(QStringLiteral("GHOST FIELD — %1 HISTORICAL SHOOTERS").arg(m_field.size()));
        fillGhostField();
    } catch (const std::exception& error) {
        // Kept beyond this call: rebuildLanes tests m_error each time, so that seating a player
        // cannot enable the start button after a failed load.
        m_error = QString::fromUtf8(error.what());
        // Nothing of the lineup is offered without its data: only the error, and back.
        m_loadError->setText(QStringLiteral("Could not load lineup data:\n") + *m_error);
        m_loadError->show();
        m_body->hide();
        m_start->setEnabled(false);
    }
    // The players are asked for even when the field failed. Until the callback delivers them
    // m_players is empty, and a pick sheet opened by then has nobody to offer.
    loadLineupPlayers(
        this, m_services.players, [this](QList<players::Player> all) { m_players = std::move(all); });
}

void ChampionshipSimLineupScreen::fillGhostField()
{
    for (const HistoricalCompetitor& competitor : std::as_const(m_field)) {
        auto* row = new QWidget(m_ghostList);
        // Numbers the rows from 1 by their place in the list, not by rank. This works because the
        // closing stretch, which the layout counts as an item too, is added only after the last
        // row.
        row->setObjectName(QStringLiteral("lineupGhostRow_%1").arg(m_ghostLayout->count() + 1));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 2, 4, 2);
        auto* rank = new QLabel(QStringLiteral("#%1").arg(competitor.rank), row);
        rank->setObjectName(QStringLiteral("lineupGhostRank"));
        rank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for a rank of three digits, so that #7 and #112 end at the same edge and the names
        // start in one column.
        rank->setMinimumWidth(rank->fontMetrics().horizontalAdvance(QStringLiteral("#000")));
        auto* names = new QVBoxLayout;
        auto* name = new shell::ElidedLinesLabel(competitor.name, 1, row);
        name->setObjectName(QStringLiteral("lineupGhostName"));
        name->setStyleSheet(QStringLiteral("color: white;"));
        auto* nation = new QLabel(competitor.nation, row);
        nation->setObjectName(QStringLiteral("lineupGhostNation"));
        nation->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
        names->addWidget(name);
        names->addWidget(nation);
        // One decimal for events scored in decimals, none for the others: a total of 580 reads
        // "580.0" in the first case and "580" in the second.
        auto* total = new QLabel(QString::number(competitor.total, 'f', m_event.decimalScoring ? 1 : 0), row);
        total->setObjectName(QStringLiteral("lineupGhostTotal"));
        total->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        layout->addWidget(rank);
        layout->addLayout(names, 1);
        layout->addWidget(total);
        m_ghostLayout->addWidget(row);
    }
    m_ghostLayout->addStretch(1);
}

void ChampionshipSimLineupScreen::refreshFooter()
{
    // Manual lanes count like those with a target, since both stand in m_lanes.
    const qsizetype seated = std::count_if(
        m_lanes.begin(), m_lanes.end(), [](const RealLaneAssignment& a) { return a.player.has_value(); });
    // Only the number of lanes decides the plural: "1 of 1 real lane assigned", but "1 of 2 real
    // lanes assigned" and "0 of 0 real lanes assigned".
    m_assigned->setText(QStringLiteral("%1 of %2 real lane%3 assigned")
                            .arg(seated)
                            .arg(m_lanes.size())
                            .arg(m_lanes.size() == 1 ? QString() : QStringLiteral("s")));
    m_queued->setText(QStringLiteral("%1 ghosts queued").arg(m_field.size()));
}

// Takes the scan's current devices and builds all chips anew. It has to run after a change to
// m_lanes that uses a target, as the lanes decide which chips are left out.
void ChampionshipSimLineupScreen::refreshTargets()
{
    m_targets = availableLineupTargets(m_scan.get());
    // takeAt hands back only the layout item. The holder remains a child of m_chips and would stay
    // on screen, so the widget is deleted as well as the item.
    while (QLayoutItem* item = m_chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const target::DiscoveredDevice& device : m_targets) {
        // A target on a lane is no longer available.
        if (targetUsed(device)) {
            continue;
        }
        // The button and its network badge wrap together.
        auto* holder = new QWidget(m_chips);
        holder->setObjectName(QStringLiteral("academy_available_") + device.ip);
        auto* holderLayout = new QHBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->setSpacing(4);
        auto* chip = new QPushButton(device.displayName() + QStringLiteral(" · ") + device.ip, holder);
        chip->setObjectName(QStringLiteral("lineupTargetChip_") + device.key());
        chip->setIcon(simButtonIcon(SimCardIcon::add, Qt::white, 16));
        // The device is captured by value: the loop's reference points into m_targets, which the
        // next refresh replaces while the chip waits for its click.
        connect(chip, &QPushButton::clicked, this, [this, device] { addTargetLane(device); });
        holderLayout->addWidget(chip);
        // Over which network the target answers, and its second path when it has one.
        auto* badge
            = new target::ConnectionModeBadge(device.ip, target::targetAltLabel(device), true, holder);
        badge->setObjectName(QStringLiteral("lineupTargetBadge_") + device.key());
        holderLayout->addWidget(badge);
        m_chipLayout->addWidget(holder);
    }
    // The count, ADD ALL and the empty view depend on the new targets, so the header follows the
    // chips.
    refreshLaneHeader();
}

// Sets what is shown around the lanes from three things: the unused targets, the lanes and the
// scan. As each can change without the others, both refreshTargets and rebuildLanes end with it.
void ChampionshipSimLineupScreen::refreshLaneHeader()
{
    // m_targets also holds the targets that are on a lane, so they are taken out here: with three
    // found and one used, the line reads "AVAILABLE TARGETS (2)".
    const auto available = std::count_if(m_targets.begin(), m_targets.end(),
        [this](const target::DiscoveredDevice& d) { return !targetUsed(d); });
    const bool scanning = m_scan && m_scan->isScanning();
    m_scanning->setVisible(scanning);
    m_scanMore->setEnabled(!scanning);
    m_availableLine->setText(QStringLiteral("AVAILABLE TARGETS (%1)").arg(available));
    m_availableLine->setVisible(available > 0);
    m_chips->setVisible(available > 0);
    // Offered from two targets on; with one left, its chip does the same in a single tap.
    m_addAll->setVisible(available >= 2);
    const bool noLanes = m_lanes.isEmpty();
    // Three cases: no lane and no target shows the search or the network hint, no lane but a
    // target points to the chips, and with lanes the label is hidden, so its old text does not
    // matter.
    if (noLanes && available == 0) {
        m_emptyLanes->setText(scanning
                ? QStringLiteral("Looking for Tarvex Pro Targets…")
                : QStringLiteral(
                    "No targets detected.\nCheck the targets are powered and on the same network."));
    } else if (noLanes) {
        m_emptyLanes->setText(QStringLiteral("Tap an available target above to add it as a lane."));
    }
    m_emptyLanes->setVisible(noLanes);
    m_emptyIcon->setVisible(noLanes && available == 0);
    m_emptyIcon->setProperty("searching", scanning);
    m_emptyIcon->setPixmap(
        shell::kitIcon(scanning ? shell::KitIcon::wifiSearch : shell::KitIcon::wifiOff, kDim, 48)
            .pixmap(48, 48));
    // Stands only in the fully empty view. While a scan runs it stays visible but disabled and
    // reads "Scanning…".
    m_scanAgain->setVisible(noLanes && available == 0);
    m_scanAgain->setText(scanning ? QStringLiteral("Scanning…") : QStringLiteral("Scan again"));
    m_scanAgain->setEnabled(!scanning);
    m_laneScroll->setVisible(!noLanes);
    // With targets on offer and no lane yet, the targets above are the way in: only the hint shows.
    m_manual->setVisible(!noLanes || available == 0);
    m_manual->setText(
        noLanes ? QStringLiteral("Add manual lane (no hardware)") : QStringLiteral("Add manual lane"));
}

bool ChampionshipSimLineupScreen::targetUsed(const target::DiscoveredDevice& device) const
{
    return std::any_of(m_lanes.begin(), m_lanes.end(),
        [&](const RealLaneAssignment& a) { return !a.isManual() && a.target.key() == device.key(); });
}

void ChampionshipSimLineupScreen::addTargetLane(const target::DiscoveredDevice& device)
{
    // ADD ALL hands over the whole of m_targets, used ones included; this check keeps a target
    // from getting a second lane.
    if (targetUsed(device)) {
        return;
    }
    RealLaneAssignment assignment;
    const int wanted = range::TargetLinks::parseLaneNumber(device);
    const bool taken = std::any_of(
        m_lanes.begin(), m_lanes.end(), [wanted](const RealLaneAssignment& a) { return a.lane == wanted; });
    // The target's own lane number wins if it lies from 1 to kMaxLane and is free. With lanes 1
    // and 4 in use, a target asking for 6 gets 6, provided that is in range, and one asking for 4
    // gets 2. Lane numbers in m_lanes thus stay unique.
    assignment.lane = (wanted >= 1 && wanted <= range::LaneManager::kMaxLane && !taken)
        ? wanted
        : lowestFreeLaneNumber(m_lanes);
    assignment.target = device;
    m_lanes.append(assignment);
    rebuildLanes();
    // Follows the append, so that targetUsed finds the new lane and the target's chip disappears.
    refreshTargets();
}

void ChampionshipSimLineupScreen::addAllAvailableTargets()
{
    // Loops over a copy, because each addTargetLane ends in refreshTargets, which assigns
    // m_targets anew and would pull the list away under the loop.
    const QList<target::DiscoveredDevice> targets = m_targets;
    for (const target::DiscoveredDevice& device : targets) {
        // A device without an address is not turned into a lane here.
        if (!device.ip.isEmpty()) {
            addTargetLane(device);
        }
    }
}

void ChampionshipSimLineupScreen::addManualLane()
{
    RealLaneAssignment assignment;
    assignment.lane = lowestFreeLaneNumber(m_lanes);
    // This address marks the lane as manual: laneRow shows "manual lane" in place of it.
    assignment.target.ip = QString::fromLatin1(kManualLaneAddress);
    assignment.target.port = 10901;
    assignment.target.name = QStringLiteral("Manual Lane %1").arg(assignment.lane);
    assignment.target.lastSeen = QDateTime::currentDateTime();
    m_lanes.append(assignment);
    // No chip changes, since no target was used; rebuildLanes refreshes the lane header by itself.
    rebuildLanes();
}

void ChampionshipSimLineupScreen::setLanePlayer(int index, const players::Player& player)
{
    // The index was fixed when the pick sheet opened. Lanes are only appended in this class, never
    // removed or reordered, so it still means the same lane; one out of range is ignored.
    if (index < 0 || index >= m_lanes.size()) {
        return;
    }
    m_lanes[index].player = player;
    rebuildLanes();
}

void ChampionshipSimLineupScreen::clearLanePlayer(int index)
{
    if (index < 0 || index >= m_lanes.size()) {
        return;
    }
    // Empties the seat only. The lane stays in the list with its number and target, and its row
    // offers "Pick player" again.
    m_lanes[index].player.reset();
    rebuildLanes();
}

// Throws away all rows and makes them from m_lanes. Rows keep no state of their own, so a change
// to a lane needs no more than this call to show.
void ChampionshipSimLineupScreen::rebuildLanes()
{
    while (QLayoutItem* item = m_laneLayout->takeAt(0)) {
        // The manual button may be the last item of this layout. It is made once, in the
        // constructor, and moved around, so only its layout item is deleted, not the button.
        if (item->widget() != m_manual) {
            delete item->widget();
        }
        delete item;
    }
    for (qsizetype index = 0; index < m_lanes.size(); ++index) {
        m_laneLayout->addWidget(laneRow(static_cast<int>(index)));
    }
    // With lanes on the list the manual lane is the list's last row, else it stands under the
    // empty view.
    if (!m_lanes.isEmpty()) {
        m_manual->setParent(m_laneList);
        m_laneLayout->addWidget(m_manual);
        // setParent hides a widget, so the button has to be shown again after the move.
        m_manual->show();
    } else if (m_manual->parentWidget() == m_laneList) {
        m_manual->setParent(m_body);
        // Goes back behind "Scan again" and before the closing stretch. Whether it is visible is
        // left to refreshLaneHeader below.
        m_actions->insertWidget(2, m_manual);
    }
    m_laneLayout->addStretch(1);
    const bool seated
        = std::any_of(m_lanes.begin(), m_lanes.end(), [](const auto& a) { return a.player.has_value(); });
    // One seated lane is enough, and lanes without a player do not hold up the start. After a
    // failed load the button stays off whatever the seats are.
    m_start->setEnabled(!m_error && seated);
    refreshFooter();
    refreshLaneHeader();
}

// Builds one row from the lane at index: lane box, target name and address, then either a pick
// button or the player's pill. The index must be valid; rebuildLanes passes only those of m_lanes.
QWidget* ChampionshipSimLineupScreen::laneRow(int index)
{
    const RealLaneAssignment& assignment = m_lanes[index];
    const bool seated = assignment.player.has_value();
    auto* row = new QFrame(m_laneList);
    row->setObjectName(QStringLiteral("lineupLaneRow"));
    row->setProperty("lane", assignment.lane);
    row->setProperty("seated", seated);
    row->setStyleSheet(laneRowStyle(seated));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(12);

    auto* box = new QFrame(row);
    box->setObjectName(QStringLiteral("lineupLaneBox"));
    // Limited to this frame by name, so the word and the number inside get no border of their own.
    box->setStyleSheet(
        QStringLiteral("QFrame#lineupLaneBox { background: rgba(255, 138, 0, 30); border: 1px solid %1; "
                       "border-radius: 8px; }")
            .arg(kAccent.name()));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 4, 8, 4);
    boxLayout->setSpacing(0);
    auto* word = new QLabel(QStringLiteral("LANE"), box);
    word->setObjectName(QStringLiteral("lineupLaneWord"));
    word->setAlignment(Qt::AlignCenter);
    word->setStyleSheet(QStringLiteral("color: %1; font-size: 10px; font-weight: bold; letter-spacing: 1px;")
                            .arg(kAccent.name()));
    auto* number = new QLabel(QString::number(assignment.lane), box);
    number->setObjectName(QStringLiteral("lineupLaneNumber"));
    number->setAlignment(Qt::AlignCenter);
    number->setStyleSheet(
        QStringLiteral("color: %1; font-size: 20px; font-weight: bold;").arg(kAccent.name()));
    // Every digit as wide as the widest, so the numbers of the rows line up.
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    boxLayout->addWidget(word);
    boxLayout->addWidget(number);
    layout->addWidget(box);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(assignment.target.displayName(), row);
    name->setObjectName(QStringLiteral("lineupLaneTarget"));
    name->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto* address
        = new QLabel(assignment.target.ip == QLatin1String(kManualLaneAddress) ? QStringLiteral("manual lane")
                                                                               : assignment.target.ip,
            row);
    address->setObjectName(QStringLiteral("lineupLaneAddress"));
    address->setStyleSheet(QStringLiteral("color: %1;").arg(kDim.name()));
    names->addWidget(name);
    names->addWidget(address);
    layout->addLayout(names, 1);

    // A free lane ends with the pick button and returns here; everything below may rely on a
    // player being set.
    if (!seated) {
        auto* pick = new QPushButton(QStringLiteral("Pick player"), row);
        // Uses the same object name as the player's button in the pill below, so a lane's pick
        // control is found under one name whether it is free or taken.
        pick->setObjectName(QStringLiteral("lineupPlayer_%1").arg(assignment.lane));
        pick->setProperty("outlined", true);
        pick->setIcon(simButtonIcon(SimCardIcon::personAdd, kAccent, 18));
        pick->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                           "border-radius: 8px; padding: 6px 12px; }")
                .arg(kAccent.name()));
        // Captures the index, not the assignment: a reference into m_lanes could dangle once
        // another lane is appended.
        connect(pick, &QPushButton::clicked, this, [this, index] { pickLanePlayer(index); });
        layout->addWidget(pick);
        return row;
    }
    const players::Player& player = *assignment.player;
    auto* pill = new QFrame(row);
    pill->setObjectName(QStringLiteral("lineupPlayerPill_%1").arg(assignment.lane));
    pill->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(255, 138, 0, 40); border: 1px solid %2; "
                                       "border-radius: 14px; }")
                            .arg(pill->objectName(), kAccent.name()));
    auto* pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(4, 2, 4, 2);
    pillLayout->setSpacing(2);
    // The pill itself opens the pick sheet again, to seat someone else.
    auto* who = new QPushButton(pill);
    who->setObjectName(QStringLiteral("lineupPlayer_%1").arg(assignment.lane));
    who->setFlat(true);
    // Built-in players get a star and the others a person; the builtIn property records the same
    // distinction on the button.
    who->setIcon(simButtonIcon(
        players::isBuiltInPlayerId(player.id) ? SimCardIcon::star : SimCardIcon::person, kAccent, 16));
    who->setProperty("builtIn", players::isBuiltInPlayerId(player.id));
    who->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: white; "
                                      "padding: 4px 6px; text-align: left; }"));
    // Measured in the font the style sheet gives the button.
    who->ensurePolished();
    // A name wider than kPlayerNameWidth pixels is cut with an ellipsis so that the pill cannot
    // crowd out the target's name. The tooltip and the accessible name keep it whole.
    who->setText(who->fontMetrics().elidedText(player.name, Qt::ElideRight, kPlayerNameWidth));
    who->setToolTip(player.name);
    who->setAccessibleName(player.name);
    connect(who, &QPushButton::clicked, this, [this, index] { pickLanePlayer(index); });
    auto* clear = new QPushButton(QStringLiteral("×"), pill);
    clear->setObjectName(QStringLiteral("lineupClearPlayer_%1").arg(assignment.lane));
    clear->setFlat(true);
    clear->setToolTip(QStringLiteral("Clear player"));
    clear->setFixedSize(24, 24);
    clear->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                                        "font-size: 16px; padding: 0; }")
                             .arg(kDim.name()));
    connect(clear, &QPushButton::clicked, this, [this, index] { clearLanePlayer(index); });
    pillLayout->addWidget(who);
    pillLayout->addWidget(clear);
    layout->addWidget(pill);
    return row;
}

void ChampionshipSimLineupScreen::pickLanePlayer(int index)
{
    // Collects the ids of the players on all lanes, this one included; current below tells the
    // sheet which of them sits here.
    QStringList seated;
    for (const RealLaneAssignment& assignment : m_lanes) {
        if (assignment.player) {
            seated.append(assignment.player->id);
        }
    }
    // Reads the lane without a range check, so index has to come from a row that rebuildLanes
    // made. A free lane gives an empty id.
    const QString current = m_lanes[index].player ? m_lanes[index].player->id : QString();
    // The sheet is built by a lambda that captures these lists by value, so it works on the
    // players as they were at the click, even if m_players is replaced.
    const QList<players::Player> everyone = m_players;
    const QStringList ghosts = ghostNameKeys(m_field);
    offerLineupPlayers(
        this, everyone,
        [=](shell::ModalOverlay* overlay) -> QWidget* {
            return new LineupPlayerPickSheet(everyone, ghosts, seated, current, overlay);
        },
        [this, index](const players::Player& player) { setLanePlayer(index, player); });
}

void ChampionshipSimLineupScreen::startMatch()
{
    // Copies the event, the field and all lanes, also those without a player. Later changes on
    // this screen do not reach the lineup handed over.
    SimulationLineup lineup { m_event, m_field, m_lanes };
    // May be null when no controller service is running; then there is no lane in use to check
    // for, and the match goes ahead.
    std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    if (controller) {
        const QList<int> busy = AcademyLaneBridge::lanesInUse(controller->lanes(), lineup);
        // A lane in use stops the start before anything is pushed. The message names the conflict,
        // and the lineup stays as it is for another try.
        if (!busy.isEmpty()) {
            m_message->setText(AcademyLaneBridge::lanesInUseMessage(busy));
            return;
        }
    }
    // Removes the message of an earlier refused start, which would otherwise still stand here when
    // the user comes back.
    m_message->clear();
    // Without a navigator around the screen the click has no further effect.
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new ChampionshipSimLiveScreen(lineup, m_services));
    }
}

} // namespace tarvex::simulation

#include "moc_championship_sim_lineup_screen.cpp"
