/*
 * Builds the page where a range final gets its shooters and targets, and hands the finished lineup
 * to the live screen. Its state is two lists of equal length, holding an optional target and an
 * optional player for each real lane. Setters, count chips and scan results change the state or
 * the targets on offer, then have rebuildLanes draw cards, counters, start button and bracket
 * anew. The pick sheets answer later and come back through the same setters. Starting numbers the
 * lanes, creates the lineup and checks for busy lanes before the live screen is pushed.
 */
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"

#include "modes/range_simulation/academy_finals_lane_bridge.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"
#include "modes/range_simulation/ui/finals_player_pick_sheet.h"
#include "modes/range_simulation/ui/lineup_players.h"
#include "modes/range_simulation/ui/lineup_targets.h"
#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "shell/ui/elided_lines_label.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "modes/range_simulation/ui/target_pick_sheet.h"
#include "modes/range_simulation/ui/tx_finals_bracket_panel.h"
#include "modes/range_simulation/ui/tx_finals_live_screen.h"
#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/registry/range_registry.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/kit_icon_button.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/share_sheet.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/network_scan.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

// The border of a complete lane card in rebuildLanes spells this same colour as #ffc107, so the
// two have to change together.
const QColor kTxLineupGold(0xFF, 0xC1, 0x07);

// A device without a name of its own goes by the lane label derived from its address, so a target
// button has a first line either way.
QString lineupTargetName(const target::DiscoveredDevice& device)
{
    return device.name.value_or(target::laneLabelForIp(device.ip));
}

} // namespace

// Does nothing when no navigator is found for the calling widget.
void openTxFinalsLineup(QWidget* from, const AcademyCatalogEvent& event, const SimulationServices& services)
{
    if (shell::Navigator* nav = shell::Navigator::of(from)) {
        nav->push(new TxFinalsLineupScreen(event, services));
    }
}

// Lays out the whole page once and fills it at the end. Only the lane cards and the bracket are
// replaced later, inside m_laneLayout and m_bracketSlot; the other widgets stay and are updated in
// place.
TxFinalsLineupScreen::TxFinalsLineupScreen(
    AcademyCatalogEvent event, SimulationServices handed, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(handed))
    , m_event(std::move(event))
{
    styleSimulationPage(this, QStringLiteral("txFinalsLineup"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* back = simulationBackButton(this, QStringLiteral("txFinalsLineupBack"));
    // One line, cut with an ellipsis: a long event name never pushes the chip out of the bar.
    auto* title = new shell::ElidedLinesLabel(m_event.eventName + QStringLiteral(" — TX Finals Lineup"), 1, this);
    title->setObjectName(QStringLiteral("txFinalsLineupTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: white;"));
    header->addWidget(back);
    header->addWidget(title, 1);
    // The identity chip can be null; the title, which has the stretch, then takes the rest of the
    // bar.
    if (QWidget* chip
        = simulationIdentityChip(this, m_services.settings, QStringLiteral("txFinalsIdentityChip"))) {
        header->addWidget(chip);
    }
    outer->addLayout(header);
    m_loadError = lineupLoadError(QStringLiteral("txFinalsLoadError"), this);
    outer->addWidget(m_loadError, 1);
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body, 1);

    // Side by side from 900 wide, else one above the other; resizeEvent follows the width.
    auto* panels = new QBoxLayout(QBoxLayout::LeftToRight);
    m_panels = panels;
    m_lanesPanel = new QWidget(this);
    auto* lanes = new QVBoxLayout(m_lanesPanel);
    auto* lanesHeader = new QHBoxLayout;
    lanesHeader->addWidget(new QLabel(QStringLiteral("YOUR LANES"), m_lanesPanel), 1);
    m_scanButton = new QPushButton(QStringLiteral("Scan Targets"), m_lanesPanel);
    m_scanButton->setObjectName(QStringLiteral("txFinalsScanTargets"));
    connect(m_scanButton, &QPushButton::clicked, this, &TxFinalsLineupScreen::rescanTargets);
    // One width for "Scanning…" and "Scan Targets": the text that comes back after a scan never
    // waits on a layout pass to fit, even while the screen is being covered.
    m_scanButton->ensurePolished();
    m_scanButton->setText(QStringLiteral("Scanning…"));
    const int scanningWidth = m_scanButton->sizeHint().width();
    m_scanButton->setText(QStringLiteral("Scan Targets"));
    m_scanButton->setMinimumWidth(std::max(scanningWidth, m_scanButton->sizeHint().width()));
    m_scanButton->setIcon(shell::kitIcon(shell::KitIcon::lan, Qt::white, 18));
    m_scanning = new QProgressBar(m_lanesPanel);
    m_scanning->setObjectName(QStringLiteral("txFinalsScanning"));
    // A range from 0 to 0 turns the progress bar into a busy indicator, as the scan gives no share
    // of work done here.
    m_scanning->setRange(0, 0);
    m_scanning->setTextVisible(false);
    m_scanning->setFixedSize(48, 6);
    m_scanning->hide();
    lanesHeader->addWidget(m_scanning);
    lanesHeader->addWidget(m_scanButton);
    lanes->addLayout(lanesHeader);
    auto* chips = new QHBoxLayout;
    chips->addWidget(new QLabel(QStringLiteral("REAL SHOOTERS"), m_lanesPanel));
    for (int count = 1; count <= 3; ++count) {
        auto* chip = new QPushButton(QString::number(count), m_lanesPanel);
        chip->setObjectName(QStringLiteral("txFinalsRealShooters_%1").arg(count));
        // The chips are checkable on their own, without a button group; rebuildLanes is what keeps
        // exactly one of them checked.
        chip->setCheckable(true);
        // The application's buttons look the same checked or not; the chosen count must stand out.
        chip->setStyleSheet(
            QStringLiteral("QPushButton { background-color: transparent; color: #9aa4b2; border: 1px solid "
                           "#30363d; border-radius: 14px; padding: 4px 14px; }"
                           "QPushButton:checked { background-color: rgba(%1, %2, %3, 56); color: %4; border: "
                           "1px solid %4; }")
                .arg(kTxLineupGold.red())
                .arg(kTxLineupGold.green())
                .arg(kTxLineupGold.blue())
                .arg(kTxLineupGold.name()));
        connect(chip, &QPushButton::clicked, this, [this, count] { setRealLaneCount(count); });
        m_countChips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    lanes->addLayout(chips);
    m_laneLayout = new QVBoxLayout;
    lanes->addLayout(m_laneLayout);
    lanes->addStretch(1);
    panels->addWidget(m_lanesPanel, 3);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("txFinalsLineupDivider"));
    m_divider->setStyleSheet(QStringLiteral("color: #30363d;"));
    m_divider->setFrameShape(QFrame::VLine);
    panels->addWidget(m_divider);
    m_bracketSlot = new QVBoxLayout;
    panels->addLayout(m_bracketSlot, 2);
    body->addLayout(panels, 1);

    auto* footer = new QHBoxLayout;
    auto* counts = new QVBoxLayout;
    m_ready = new QLabel(this);
    m_ready->setObjectName(QStringLiteral("txFinalsReadyLine"));
    m_ghosts = new QLabel(this);
    m_ghosts->setObjectName(QStringLiteral("txFinalsGhostLine"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("txFinalsLineupMessage"));
    m_message->setWordWrap(true);
    counts->addWidget(m_ready);
    counts->addWidget(m_ghosts);
    counts->addWidget(m_message);
    m_start = new QPushButton(QStringLiteral("START FINAL"), this);
    m_start->setObjectName(QStringLiteral("txFinalsStartFinal"));
    connect(m_start, &QPushButton::clicked, this, &TxFinalsLineupScreen::startRangeFinal);
    footer->addLayout(counts, 1);
    footer->addWidget(m_start);
    body->addLayout(footer);

    // The scan is optional: without one, the page still works with an empty member here, and each
    // use of m_scan tests for that first.
    m_scan = m_services.scan;
    if (m_scan) {
        // Passing this as the context ends both connections with the screen, though the scan is
        // shared and can live on.
        connect(m_scan.get(), &target::NetworkScan::devicesChanged, this, [this] { refreshTargets(); });
        connect(m_scan.get(), &target::NetworkScan::statusChanged, this, [this] { refreshScanState(); });
        // A scan already under way is left to finish, whoever began it; its signals reach this
        // screen through the two connections above, which is why they are made first.
        if (!m_scan->isScanning()) {
            rescanTargets();
        }
    }
    refreshScanState();
    // One empty lane is the starting state. Both lists must have the same length before
    // rebuildLanes runs, because it walks the targets and reads the player at the same index.
    m_targets.resize(1);
    m_lanePlayers.resize(1);
    // Comes before refreshTargets so that the first bracket is built from the loaded field, and so
    // that a load error already keeps the start button off.
    loadLineupData();
    refreshTargets();
}

TxFinalsLineupScreen::~TxFinalsLineupScreen() = default;

// Exactly 900 still counts as side by side, 899 stacks the panels. The divider turns with them: a
// standing line between columns, a lying one between stacked panels.
void TxFinalsLineupScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool sideBySide = width() >= 900;
    m_panels->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_divider->setFrameShape(sideBySide ? QFrame::VLine : QFrame::HLine);
}

void TxFinalsLineupScreen::loadLineupData()
{
    try {
        m_field = m_source.competitorsFor(m_event);
    } catch (const std::exception& error) {
        // Besides feeding the label, a set m_error makes isReady false for the rest of the
        // screen's life, since no code clears it.
        m_error = QString::fromUtf8(error.what());
        // Nothing of the lineup is offered without its data: only the error, and back.
        m_loadError->setText(QStringLiteral("Could not load lineup data:\n") + *m_error);
        m_loadError->show();
        m_body->hide();
    }
    // The players are asked for even after a failed field. They arrive through the callback, and
    // no redraw is needed then because the cards show only players already picked.
    loadLineupPlayers(
        this, m_services.players, [this](QList<players::Player> all) { m_players = std::move(all); });
}

// Starts a scan unless there is no scan object or one is running. It returns at once; the result
// is taken up when the awaited scan ends.
void TxFinalsLineupScreen::rescanTargets()
{
    if (!m_scan || m_scan->isScanning()) {
        return;
    }
    // The scan is not held by the frame: its end (with the application's services) ends the scan's
    // wait, and this frame with it; held here, the two would keep each other forever.
    [](QPointer<TxFinalsLineupScreen> self, target::NetworkScan* scan) -> QCoro::Task<> {
        // The lambda captures nothing and takes its data as parameters: those are copied into the
        // coroutine's frame, while captures would be gone with the temporary lambda once this call
        // returns.
        co_await scan->startScan();
        // The screen may have been closed during the wait; the QPointer is null then and the
        // result is dropped.
        if (self) {
            self->refreshScanState();
            self->refreshTargets();
        }
    }(this, m_scan.get());
    // The coroutine has run up to its first wait by now, so the button can already show a scan
    // that has begun.
    refreshScanState();
}

void TxFinalsLineupScreen::refreshScanState()
{
    // Whoever started the scan: the button waits for it, and the small bar says it runs.
    const bool scanning = m_scan && m_scan->isScanning();
    m_scanButton->setEnabled(!scanning);
    m_scanButton->setText(scanning ? QStringLiteral("Scanning…") : QStringLiteral("Scan Targets"));
    m_scanning->setVisible(scanning);
}

// Renews only the targets on offer. A lane keeps its own copy of the device picked for it, even
// when a new scan no longer finds that device. The rebuild also switches empty lanes between "Scan
// first" and "Pick Target".
void TxFinalsLineupScreen::refreshTargets()
{
    m_available = availableLineupTargets(m_scan.get());
    rebuildLanes();
}

// Ready means that each lane has both a target and a player and the field was loaded. With two
// lanes, where the second has a target but no player, the loop stops at index 1 with false.
bool TxFinalsLineupScreen::isReady() const
{
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        if (!m_targets.at(i) || !m_lanePlayers.at(i)) {
            return false;
        }
    }
    return !m_error;
}

void TxFinalsLineupScreen::setRealLaneCount(int count)
{
    if (count < 1 || count > 3) {
        return;
    }
    // Resizing keeps the first lanes and adds empty ones at the end. Going from 3 to 1 drops the
    // picks of lanes 2 and 3 for good; going back to 3 shows them empty.
    m_targets.resize(count);
    m_lanePlayers.resize(count);
    rebuildLanes();
}

// An empty device clears the lane. The index is checked because a pick sheet answers later, when
// the lane it was opened for may no longer exist; such an answer is ignored.
void TxFinalsLineupScreen::setLaneTarget(int index, std::optional<target::DiscoveredDevice> device)
{
    if (index >= 0 && index < m_targets.size()) {
        m_targets[index] = std::move(device);
        rebuildLanes();
    }
}

// Works as setLaneTarget does for the player: empty clears the lane, an index out of range changes
// nothing, and the page is redrawn after a change.
void TxFinalsLineupScreen::setLanePlayer(int index, std::optional<players::Player> player)
{
    if (index >= 0 && index < m_lanePlayers.size()) {
        m_lanePlayers[index] = std::move(player);
        rebuildLanes();
    }
}

// Draws everything that depends on the lanes from the two lists. It replaces the cards instead of
// updating them, so pointers to a card or its buttons must not be kept across a call.
void TxFinalsLineupScreen::rebuildLanes()
{
    for (qsizetype i = 0; i < m_countChips.size(); ++i) {
        // A click flips a checkable button by itself, so clicking the chosen count would leave it
        // unchecked. Setting each chip from the list's length puts that right and unchecks the one
        // chosen before.
        m_countChips.at(i)->setChecked(i + 1 == m_targets.size());
    }
    while (QLayoutItem* item = m_laneLayout->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted. The card takes its child
        // buttons and their connections with it.
        delete item->widget();
        delete item;
    }
    int ready = 0;
    for (qsizetype index = 0; index < m_targets.size(); ++index) {
        const int at = static_cast<int>(index);
        const std::optional<target::DiscoveredDevice>& device = m_targets.at(index);
        const std::optional<players::Player>& player = m_lanePlayers.at(index);
        auto* card = new QWidget(m_lanesPanel);
        card->setObjectName(QStringLiteral("txFinalsLaneCard_%1").arg(at + 1));
        const bool complete = device && player;
        ready += complete ? 1 : 0;
        // The border marks a lane that has both picks. The rule names the card's object name, so
        // the labels and buttons inside do not get a border as well.
        card->setStyleSheet(complete
                ? QStringLiteral("#txFinalsLaneCard_%1 { border: 2px solid #ffc107; }").arg(at + 1)
                : QString());
        auto* layout = new QVBoxLayout(card);
        layout->addWidget(new QLabel(QStringLiteral("REAL LANE %1").arg(at + 1), card));
        auto* targetRow = new QHBoxLayout;
        targetRow->addWidget(new QLabel(QStringLiteral("Target"), card));
        auto* targetButton = new QPushButton(card);
        targetButton->setObjectName(QStringLiteral("txFinalsPickTarget_%1").arg(at + 1));
        if (device) {
            // The second line tells two devices of the same name apart by address; a lane entered
            // by hand has only a placeholder address, so the word "manual" stands there.
            targetButton->setText(lineupTargetName(*device) + QLatin1Char('\n')
                + (device->ip == QLatin1String(kManualLaneAddress) ? QStringLiteral("manual") : device->ip));
        } else {
            targetButton->setText(
                m_available.isEmpty() ? QStringLiteral("Scan first") : QStringLiteral("Pick Target"));
        }
        // The lane index is captured by value, as the button is clicked long after this loop has
        // ended.
        connect(targetButton, &QPushButton::clicked, this, [this, at] { pickTargetForLane(at); });
        targetRow->addWidget(targetButton, 1);
        if (device) {
            // The kit's painted cross in white on the dark page: the range machine's fonts draw the
            // cross character in colour or as an empty box.
            auto* clear = shell::kitIconButton(QStringLiteral("txFinalsClearTarget_%1").arg(at + 1),
                shell::KitIcon::close, QStringLiteral("Clear target"), card, Qt::white);
            connect(clear, &QPushButton::clicked, this, [this, at] { setLaneTarget(at, std::nullopt); });
            targetRow->addWidget(clear);
        }
        layout->addLayout(targetRow);
        auto* playerRow = new QHBoxLayout;
        playerRow->addWidget(new QLabel(QStringLiteral("Player"), card));
        auto* playerButton = new QPushButton(player ? player->name : QStringLiteral("Pick player"), card);
        playerButton->setObjectName(QStringLiteral("txFinalsPickPlayer_%1").arg(at + 1));
        connect(playerButton, &QPushButton::clicked, this, [this, at] { pickPlayerForLane(at); });
        playerRow->addWidget(playerButton, 1);
        if (player) {
            auto* clear = shell::kitIconButton(QStringLiteral("txFinalsClearPlayer_%1").arg(at + 1),
                shell::KitIcon::close, QStringLiteral("Clear player"), card, Qt::white);
            connect(clear, &QPushButton::clicked, this, [this, at] { setLanePlayer(at, std::nullopt); });
            playerRow->addWidget(clear);
        }
        layout->addLayout(playerRow);
        m_laneLayout->addWidget(card);
    }
    // The count of lanes steers the plural: one lane without its picks reads "0 of 1 real lane
    // ready", three lanes with two complete read "2 of 3 real lanes ready".
    const int c = static_cast<int>(m_targets.size());
    m_ready->setText(QStringLiteral("%1 of %2 real lane%3 ready")
                         .arg(ready)
                         .arg(c)
                         .arg(c == 1 ? QString() : QStringLiteral("s")));
    // The final has eight places and the real lanes come off that number: 1 lane leaves 7 ghosts,
    // 3 lanes leave 5.
    const int ghosts = 8 - c;
    m_ghosts->setText(
        QStringLiteral("%1 ghost%2 queued").arg(ghosts).arg(ghosts == 1 ? QString() : QStringLiteral("s")));
    m_start->setEnabled(isReady());
    // The bracket gets its field and lane count when it is built, so it is replaced at each
    // rebuild; it is null only on the first one.
    if (m_bracket != nullptr) {
        m_bracketSlot->removeWidget(m_bracket);
        delete m_bracket;
    }
    m_bracket = new TxFinalsBracketPanel(m_field, c, this);
    m_bracketSlot->addWidget(m_bracket);
}

// Offers the known targets for one lane and passes along the addresses held by the other lanes.
// The lane's own target is left out of that list, so it does not count as taken by itself.
void TxFinalsLineupScreen::pickTargetForLane(int index)
{
    QStringList taken;
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        if (i != index && m_targets.at(i)) {
            taken.append(m_targets.at(i)->ip);
        }
    }
    // The sheet answers with a position in this list. A scan can replace m_available while the
    // sheet is open, so the position is looked up in the copy the sheet was built from.
    const QList<target::DiscoveredDevice> available = m_available;
    [](QPointer<TxFinalsLineupScreen> self, int index, QList<target::DiscoveredDevice> available,
        QStringList taken) -> QCoro::Task<> {
        const std::optional<QVariant> answer = co_await shell::showShareSheet(
            self, [=](shell::ModalOverlay*) -> QWidget* { return new TargetPickSheet(available, taken); },
            shell::SheetShares { 0.6, 0.35, 0.9 });
        // Nothing is changed when the screen has gone during the wait or the sheet was closed
        // without a choice.
        if (!self || !answer) {
            co_return;
        }
        const int at = answer->toInt();
        if (at >= 0 && at < available.size()) {
            self->setLaneTarget(index, available.at(at));
        }
    }(this, index, available, taken);
}

// Unlike the taken targets, the seated ids include this lane's own player; current names that
// player separately, so the sheet can tell the two cases apart.
void TxFinalsLineupScreen::pickPlayerForLane(int index)
{
    QStringList seated;
    for (const std::optional<players::Player>& player : m_lanePlayers) {
        if (player) {
            seated.append(player->id);
        }
    }
    // value() gives an empty optional for an index out of range, so current is then an empty
    // string, as it is for a lane without a player.
    const QString current = m_lanePlayers.value(index) ? m_lanePlayers.value(index)->id : QString();
    const QStringList finalists = ChampionshipSimLineupScreen::ghostNameKeys(m_field);
    const QList<players::Player> everyone = m_players;
    offerLineupPlayers(
        this, everyone,
        [=](shell::ModalOverlay* overlay) -> QWidget* {
            return new FinalsPlayerPickSheet(everyone, finalists, seated, current, overlay);
        },
        [this, index](const players::Player& player) { setLanePlayer(index, player); });
}

// Gives one distinct number per lane, in lane order, so an earlier lane wins a contested number.
// With targets numbered 2 and 2 and a third lane without a target, the first gets 2, the second
// falls back to 1, and the third finds 1 and 2 gone and gets 3.
QList<int> TxFinalsLineupScreen::numberLanes(const QList<std::optional<target::DiscoveredDevice>>& targets)
{
    QList<int> numbers;
    for (const std::optional<target::DiscoveredDevice>& device : targets) {
        // 0 stands for no wish: it fails the range test below and sends the lane on to the search
        // for a free number.
        const int wanted = device ? range::TargetLinks::parseLaneNumber(*device) : 0;
        if (wanted >= 1 && wanted <= range::LaneManager::kMaxLane && !numbers.contains(wanted)) {
            numbers.append(wanted);
            continue;
        }
        int lane = 1;
        while (numbers.contains(lane)) {
            ++lane;
        }
        numbers.append(lane);
    }
    return numbers;
}

// Each failed step leaves by an exception, so there is one place that reports it and nothing is
// pushed after a failure.
void TxFinalsLineupScreen::startRangeFinal()
{
    try {
        const QList<int> numbers = numberLanes(m_targets);
        QList<RealLaneAssignment> assignments;
        for (qsizetype i = 0; i < m_targets.size(); ++i) {
            RealLaneAssignment assignment;
            assignment.lane = numbers.at(i);
            if (m_targets.at(i)) {
                assignment.target = *m_targets.at(i);
            }
            assignment.player = m_lanePlayers.at(i);
            assignments.append(assignment);
        }
        const TxFinalsLineup lineup = TxFinalsLineup::create(m_event, m_field, assignments);
        // Busy lanes can be checked only while a controller service is running; without one the
        // final opens without this check.
        if (std::shared_ptr<range::ControllerService> controller = range::runningControllerService()) {
            const QList<int> busy = AcademyFinalsLaneBridge::lanesInUse(controller->lanes(), lineup);
            if (!busy.isEmpty()) {
                throw std::runtime_error(AcademyLaneBridge::lanesInUseMessage(busy).toStdString());
            }
        }
        // Cleared only once the checks have passed, so the message of an earlier failed start is
        // gone when the user comes back from the live screen.
        m_message->clear();
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->push(new TxFinalsLiveScreen(lineup, m_services));
        }
    } catch (const std::exception& error) {
        showFailure(QStringLiteral("Could not start final: ") + QString::fromUtf8(error.what()));
    }
}

// The label keeps the text after the snack bar has gone, and it is the only sign of the failure
// where no messenger is found.
void TxFinalsLineupScreen::showFailure(const QString& text)
{
    m_message->setText(text);
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, QColor(0xC6, 0x28, 0x28), 4000);
    }
}

} // namespace tarvex::simulation

#include "moc_tx_finals_lineup_screen.cpp"
