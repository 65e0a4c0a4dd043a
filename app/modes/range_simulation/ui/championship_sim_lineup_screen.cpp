#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"

#include "target/ui/connection/connection_mode_badge.h"

#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/ui/championship_sim_live_screen.h"
#include "modes/range_simulation/ui/lineup_players.h"
#include "modes/range_simulation/ui/lineup_player_pick_sheet.h"
#include "modes/range_simulation/ui/lineup_targets.h"
#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/registry/range_registry.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "target/network_scan.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QFrame>
#include <QIcon>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>
#include <utility>

namespace tarvex::simulation
{

ChampionshipSimLineupScreen::ChampionshipSimLineupScreen(AcademyCatalogEvent event, QWidget* parent, SimulationServices handed)
    : QWidget(parent)
    , m_services(std::move(handed))
    , m_event(std::move(event))
{
    styleSimulationPage(this, QStringLiteral("championshipSimLineup"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* back = simulationBackButton(this, QStringLiteral("lineupBack"));
    auto* title = new QLabel(eventTitle(m_event), this);
    title->setObjectName(QStringLiteral("lineupTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: white;"));
    header->addWidget(back);
    header->addWidget(title, 1);
    outer->addLayout(header);

    // Side by side from 900 wide, else one above the other; relayoutPanels follows the width.
    m_panels = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* lanesPanel = new QVBoxLayout;
    auto* lanesHeader = new QHBoxLayout;
    auto* yourLanes = new QLabel(QStringLiteral("YOUR LANES"), this);
    yourLanes->setObjectName(QStringLiteral("lineupYourLanes"));
    yourLanes->setStyleSheet(QStringLiteral("color: white; font-weight: bold; letter-spacing: 2px;"));
    m_scanning = new QProgressBar(this);
    m_scanning->setObjectName(QStringLiteral("lineupScanning"));
    m_scanning->setRange(0, 0);
    m_scanning->setTextVisible(false);
    m_scanning->setFixedSize(48, 6);
    m_scanMore = new QPushButton(QStringLiteral("Scan for more"), this);
    m_scanMore->setObjectName(QStringLiteral("lineupScanForMore"));
    m_scanMore->setProperty("outlined", true);
    m_scanMore->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    connect(m_scanMore, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::rescanTargets);
    lanesHeader->addWidget(yourLanes);
    lanesHeader->addStretch(1);
    lanesHeader->addWidget(m_scanning);
    lanesHeader->addWidget(m_scanMore);
    lanesPanel->addLayout(lanesHeader);
    auto* hint = new QLabel(
        QStringLiteral("Tap an available target to add it as a lane, then assign a player to each lane."), this);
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
    m_chipLayout = new QVBoxLayout(m_chips);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    lanesPanel->addWidget(m_chips);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_laneList = new QWidget(scroll);
    m_laneLayout = new QVBoxLayout(m_laneList);
    scroll->setWidget(m_laneList);
    lanesPanel->addWidget(scroll, 1);
    m_laneScroll = scroll;
    m_emptyLanes = new QLabel(this);
    m_emptyLanes->setObjectName(QStringLiteral("lineupEmptyLanes"));
    m_emptyLanes->setAlignment(Qt::AlignCenter);
    m_emptyLanes->setWordWrap(true);
    m_emptyLanes->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    lanesPanel->addWidget(m_emptyLanes, 1);
    auto* actions = new QHBoxLayout;
    m_scanAgain = new QPushButton(this);
    m_scanAgain->setObjectName(QStringLiteral("lineupScanAgain"));
    m_scanAgain->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    connect(m_scanAgain, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::rescanTargets);
    m_manual = new QPushButton(QStringLiteral("Add manual lane"), this);
    m_manual->setObjectName(QStringLiteral("lineupAddManual"));
    m_manual->setFlat(true);
    connect(m_manual, &QPushButton::clicked, this, &ChampionshipSimLineupScreen::addManualLane);
    actions->addStretch(1);
    actions->addWidget(m_scanAgain);
    actions->addWidget(m_manual);
    actions->addStretch(1);
    lanesPanel->addLayout(actions);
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
    outer->addLayout(m_panels, 1);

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
    outer->addLayout(footer);

    m_scan = m_services.scan;
    if (m_scan) {
        connect(m_scan.get(), &target::NetworkScan::devicesChanged, this, [this] { refreshTargets(); });
        connect(m_scan.get(), &target::NetworkScan::statusChanged, this, [this] { refreshTargets(); });
    }
    rescanTargets();
    refreshTargets();
    loadLineupData();
    rebuildLanes();
    relayoutPanels();
}

void ChampionshipSimLineupScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayoutPanels();
}

void ChampionshipSimLineupScreen::relayoutPanels()
{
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
    [](QPointer<ChampionshipSimLineupScreen> self, std::shared_ptr<target::NetworkScan> scan) -> QCoro::Task<> {
        co_await scan->startScan();
        if (self) {
            self->refreshTargets();
        }
    }(this, m_scan);
    refreshTargets();
}

ChampionshipSimLineupScreen::~ChampionshipSimLineupScreen() = default;

int ChampionshipSimLineupScreen::lowestFreeLaneNumber(const QList<RealLaneAssignment>& lanes)
{
    int lane = 1;
    while (std::any_of(lanes.begin(), lanes.end(), [lane](const RealLaneAssignment& a) { return a.lane == lane; })) {
        ++lane;
    }
    return lane;
}

QStringList ChampionshipSimLineupScreen::ghostNameKeys(const HistoricalField& field)
{
    QStringList keys;
    for (const HistoricalCompetitor& competitor : field) {
        keys.append(competitor.name.trimmed().toUpper());
    }
    return keys;
}

void ChampionshipSimLineupScreen::loadLineupData()
{
    try {
        m_field = m_source.competitorsFor(m_event);
        m_ghostSummary->setText(QStringLiteral("GHOST FIELD — %1 HISTORICAL SHOOTERS").arg(m_field.size()));
        fillGhostField();
    } catch (const std::exception& error) {
        m_error = QString::fromUtf8(error.what());
        m_ghostSummary->setText(QStringLiteral("Could not load lineup data:\n") + *m_error);
        m_start->setEnabled(false);
    }
    loadLineupPlayers(this, m_services.players, [this](QList<players::Player> all) { m_players = std::move(all); });
}

void ChampionshipSimLineupScreen::fillGhostField()
{
    for (const HistoricalCompetitor& competitor : std::as_const(m_field)) {
        auto* row = new QWidget(m_ghostList);
        row->setObjectName(QStringLiteral("lineupGhostRow_%1").arg(m_ghostLayout->count() + 1));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 2, 4, 2);
        auto* rank = new QLabel(QStringLiteral("#%1").arg(competitor.rank), row);
        rank->setObjectName(QStringLiteral("lineupGhostRank"));
        rank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rank->setMinimumWidth(rank->fontMetrics().horizontalAdvance(QStringLiteral("#000")));
        auto* names = new QVBoxLayout;
        auto* name = new QLabel(competitor.name, row);
        name->setObjectName(QStringLiteral("lineupGhostName"));
        name->setStyleSheet(QStringLiteral("color: white;"));
        auto* nation = new QLabel(competitor.nation, row);
        nation->setObjectName(QStringLiteral("lineupGhostNation"));
        nation->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
        names->addWidget(name);
        names->addWidget(nation);
        auto* total = new QLabel(
            QString::number(competitor.total, 'f', m_event.decimalScoring ? 1 : 0), row);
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
    const qsizetype seated
        = std::count_if(m_lanes.begin(), m_lanes.end(), [](const RealLaneAssignment& a) { return a.player.has_value(); });
    m_assigned->setText(QStringLiteral("%1 of %2 real lane%3 assigned")
                            .arg(seated)
                            .arg(m_lanes.size())
                            .arg(m_lanes.size() == 1 ? QString() : QStringLiteral("s")));
    m_queued->setText(QStringLiteral("%1 ghosts queued").arg(m_field.size()));
}

void ChampionshipSimLineupScreen::refreshTargets()
{
    m_targets = availableLineupTargets(m_scan.get());
    while (QLayoutItem* item = m_chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* row = new QWidget(m_chips);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    for (const target::DiscoveredDevice& device : m_targets) {
        // A target on a lane is no longer available.
        if (targetUsed(device)) {
            continue;
        }
        auto* chip = new QPushButton(device.displayName(), row);
        chip->setObjectName(QStringLiteral("lineupTargetChip_") + device.key());
        connect(chip, &QPushButton::clicked, this, [this, device] { addTargetLane(device); });
        rowLayout->addWidget(chip);
        // Over which network the target answers, and its second path when it has one.
        auto* badge = new target::ConnectionModeBadge(device.ip, target::targetAltLabel(device), true, row);
        badge->setObjectName(QStringLiteral("lineupTargetBadge_") + device.key());
        rowLayout->addWidget(badge);
    }
    rowLayout->addStretch(1);
    m_chipLayout->addWidget(row);
    refreshLaneHeader();
}

void ChampionshipSimLineupScreen::refreshLaneHeader()
{
    const auto available = std::count_if(
        m_targets.begin(), m_targets.end(), [this](const target::DiscoveredDevice& d) { return !targetUsed(d); });
    const bool scanning = m_scan && m_scan->isScanning();
    m_scanning->setVisible(scanning);
    m_scanMore->setEnabled(!scanning);
    m_availableLine->setText(QStringLiteral("AVAILABLE TARGETS (%1)").arg(available));
    m_availableLine->setVisible(available > 0);
    m_chips->setVisible(available > 0);
    m_addAll->setVisible(available >= 2);
    const bool noLanes = m_lanes.isEmpty();
    if (noLanes && available == 0) {
        m_emptyLanes->setText(scanning ? QStringLiteral("Looking for Tarvex Pro Targets…")
                                       : QStringLiteral("No targets detected.\nCheck the targets are powered and on the same network."));
    } else if (noLanes) {
        m_emptyLanes->setText(QStringLiteral("Tap an available target above to add it as a lane."));
    }
    m_emptyLanes->setVisible(noLanes);
    m_scanAgain->setVisible(noLanes && available == 0);
    m_scanAgain->setText(scanning ? QStringLiteral("Scanning…") : QStringLiteral("Scan again"));
    m_scanAgain->setEnabled(!scanning);
    m_laneScroll->setVisible(!noLanes);
    // Kept while targets are offered too, so a lane without hardware can always be added.
    m_manual->setText(noLanes && available == 0 ? QStringLiteral("Add manual lane (no hardware)")
                                                : QStringLiteral("Add manual lane"));
}

bool ChampionshipSimLineupScreen::targetUsed(const target::DiscoveredDevice& device) const
{
    return std::any_of(m_lanes.begin(), m_lanes.end(),
        [&](const RealLaneAssignment& a) { return !a.isManual() && a.target.key() == device.key(); });
}

void ChampionshipSimLineupScreen::addTargetLane(const target::DiscoveredDevice& device)
{
    if (targetUsed(device)) {
        return;
    }
    RealLaneAssignment assignment;
    const int wanted = range::TargetLinks::parseLaneNumber(device);
    const bool taken = std::any_of(
        m_lanes.begin(), m_lanes.end(), [wanted](const RealLaneAssignment& a) { return a.lane == wanted; });
    assignment.lane = (wanted >= 1 && wanted <= range::LaneManager::kMaxLane && !taken) ? wanted
                                                                                         : lowestFreeLaneNumber(m_lanes);
    assignment.target = device;
    m_lanes.append(assignment);
    rebuildLanes();
    refreshTargets();
}

void ChampionshipSimLineupScreen::addAllAvailableTargets()
{
    const QList<target::DiscoveredDevice> targets = m_targets;
    for (const target::DiscoveredDevice& device : targets) {
        if (!device.ip.isEmpty()) {
            addTargetLane(device);
        }
    }
}

void ChampionshipSimLineupScreen::addManualLane()
{
    RealLaneAssignment assignment;
    assignment.lane = lowestFreeLaneNumber(m_lanes);
    assignment.target.ip = QString::fromLatin1(kManualLaneAddress);
    assignment.target.name = QStringLiteral("Manual lane %1").arg(assignment.lane);
    m_lanes.append(assignment);
    rebuildLanes();
}

void ChampionshipSimLineupScreen::setLanePlayer(int index, const players::Player& player)
{
    if (index < 0 || index >= m_lanes.size()) {
        return;
    }
    m_lanes[index].player = player;
    rebuildLanes();
}

void ChampionshipSimLineupScreen::rebuildLanes()
{
    while (QLayoutItem* item = m_laneLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype index = 0; index < m_lanes.size(); ++index) {
        const RealLaneAssignment& assignment = m_lanes[index];
        auto* row = new QWidget(m_laneList);
        auto* layout = new QHBoxLayout(row);
        auto* label = new QLabel(QStringLiteral("Lane %1 · %2")
                                     .arg(assignment.lane)
                                     .arg(assignment.isManual() ? QStringLiteral("Manual") : assignment.target.displayName()),
            row);
        auto* pick = new QPushButton(assignment.player ? assignment.player->name : QStringLiteral("Pick player"), row);
        pick->setObjectName(QStringLiteral("lineupPlayer_%1").arg(assignment.lane));
        const int at = static_cast<int>(index);
        connect(pick, &QPushButton::clicked, this, [this, at] { pickLanePlayer(at); });
        layout->addWidget(label, 1);
        layout->addWidget(pick);
        m_laneLayout->addWidget(row);
    }
    m_laneLayout->addStretch(1);
    const bool seated = std::any_of(m_lanes.begin(), m_lanes.end(), [](const auto& a) { return a.player.has_value(); });
    m_start->setEnabled(!m_error && seated);
    refreshFooter();
    refreshLaneHeader();
}

void ChampionshipSimLineupScreen::pickLanePlayer(int index)
{
    QStringList seated;
    for (const RealLaneAssignment& assignment : m_lanes) {
        if (assignment.player) {
            seated.append(assignment.player->id);
        }
    }
    const QString current = m_lanes[index].player ? m_lanes[index].player->id : QString();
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
    SimulationLineup lineup { m_event, m_field, m_lanes };
    std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    if (controller) {
        const QList<int> busy = AcademyLaneBridge::lanesInUse(controller->lanes(), lineup);
        if (!busy.isEmpty()) {
            m_message->setText(AcademyLaneBridge::lanesInUseMessage(busy));
            return;
        }
    }
    m_message->clear();
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new ChampionshipSimLiveScreen(lineup, std::nullopt, nullptr, 0, m_services));
    }
}

} // namespace tarvex::simulation

#include "moc_championship_sim_lineup_screen.cpp"
