/*
 * Links the finalists' targets before a final starts and shows how far that has got. Scan results
 * and connected lanes feed finalsConnectView, which works out the counts and the start button, and
 * rebuild draws the whole content anew from them. It runs after lane changes, scan signals and at
 * both ends of a connection attempt. A timer connects finalists that were found and starts new
 * scans while some are missing; spares wait for a press. Connecting is a coroutine, so the sets of
 * addresses and lanes in progress keep overlapping ticks and presses from starting the same target
 * twice.
 */
#include "range/finals_ui/finals_connect_screen.h"

#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lost_lane_hosts.h"
#include "range/controller/target_links.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "target/network_scan.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

using range::contest::makeButton;
using range::contest::makeLabel;
using range::contest::makeSignLabel;

const QColor kConnectGreen { 0x3F, 0xB9, 0x50 };
const QColor kConnectOrange { 0xFF, 0x98, 0x00 };
const QColor kConnectBlue { 0x58, 0xA6, 0xFF };
const QColor kConnectGrey { 0x8B, 0x94, 0x9E };
// Counted in timer ticks: with a finalist still missing, a new scan can start on ticks 4, 8, 12
// and so on.
constexpr int kRescanEveryTicks = 4;

void finalsConnectLine(const QString& text)
{
    debugLog("FinalsConnect", text);
}

QString laneChips(const QList<int>& lanes)
{
    QStringList chips;
    for (int lane : lanes) {
        chips << QStringLiteral("L") + QString::number(lane);
    }
    return chips.join(QStringLiteral(", "));
}

} // namespace

// Pure calculation from three lane lists. Finalists 1, 2, 3 with lanes 2, 3 and 9 connected give
// two connected finalists, spare 9 and "START WITH 2 OF 3 LANES" in orange.
FinalsConnectView finalsConnectView(
    const QList<int>& finalistLanes, const QList<int>& connectedLanes, const QList<int>& discoveredLanes)
{
    FinalsConnectView view;
    view.finalists = int(finalistLanes.size());
    for (int lane : connectedLanes) {
        if (finalistLanes.contains(lane)) {
            ++view.connectedFinalists;
        } else if (!view.spares.contains(lane)) {
            view.spares << lane;
        }
    }
    std::sort(view.spares.begin(), view.spares.end());
    // Counts what CONNECT ALL could still link. Numbers below 1 are not lanes; with lane 3
    // connected and 0, 3 and 5 found, the count is 1.
    for (int lane : discoveredLanes) {
        view.connectAll += lane >= 1 && !connectedLanes.contains(lane) ? 1 : 0;
    }
    const int k = view.connectedFinalists;
    const int n = view.finalists;
    // Tested before k == n, so an empty finalist list gives a disabled button instead of "ALL 0
    // LANES LIVE".
    if (k == 0) {
        view.startLabel = QStringLiteral("CONNECT FINALIST TARGETS TO START");
        view.startTone = FinalsConnectView::StartTone::disabled;
    } else if (k == n) {
        view.startLabel = QStringLiteral("START FINAL — ALL %1 LANES LIVE").arg(n);
        view.startTone = FinalsConnectView::StartTone::green;
    } else {
        view.startLabel = QStringLiteral("START WITH %1 OF %2 LANES").arg(k).arg(n);
        view.startTone = FinalsConnectView::StartTone::orange;
    }
    return view;
}

// Takes the controller that is already running and starts one if there is none. The scan is held
// without ownership, so it has to stay alive elsewhere for as long as the screen uses it.
FinalsConnectServices FinalsConnectServices::registered(shell::ServiceLocator& locator)
{
    FinalsConnectServices services;
    services.controller = range::runningControllerService();
    if (!services.controller) {
        services.controller = range::startControllerService(locator);
    }
    services.scan = shell::registeredOrNull<target::NetworkScan>(locator).get();
    return services;
}

// Signals are connected before the first scan starts, so none of its changes are missed. Either
// service may be null: the screen then still draws, with no connected lanes or no found targets.
FinalsConnectScreen::FinalsConnectScreen(
    FinalsConnectServices services, QList<int> finalistLanes, const QString& title, QWidget* parent)
    : range::contest::CompetitionResultScreen(parent)
    , m_services(std::move(services))
    , m_finalists(std::move(finalistLanes))
{
    setObjectName(QStringLiteral("finalsConnectScreen"));
    auto* bar = new range::contest::CompetitionTitleBar(QStringLiteral("Connect Targets — ") + title, this);
    QVBoxLayout* layout = range::contest::layOutScreen(this, bar);
    // The content sits in a scroll area, and m_column stays for the life of the screen while
    // rebuild swaps the single widget inside it.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    m_column = new QVBoxLayout(holder);
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);
    if (m_services.controller) {
        connect(&m_services.controller->lanes(), &range::LaneManager::changed, this, [this] { rebuild(); });
    }
    if (m_services.scan) {
        connect(m_services.scan, &target::NetworkScan::devicesChanged, this, [this] { rebuild(); });
        connect(m_services.scan, &target::NetworkScan::statusChanged, this, [this] { rebuild(); });
    }
    m_timer.setInterval(m_services.tickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_timer.start();
    rebuild();
    startScan();
}

// The order matters: the timer stops first so no tick starts another scan, then the scan's signals
// are cut, and last a running scan is stopped, which would otherwise call rebuild on a
// half-destroyed screen.
FinalsConnectScreen::~FinalsConnectScreen()
{
    m_timer.stop();
    // The scan's last status change must not reach a screen being taken down.
    if (m_services.scan) {
        disconnect(m_services.scan, nullptr, this, nullptr);
    }
    if (m_services.scan && m_services.scan->isScanning()) {
        m_services.scan->stopScan();
    }
}

void FinalsConnectScreen::startScan()
{
    if (m_services.scan) {
        m_services.scan->startScan();
    }
}

// Asks the lane manager afresh on every call instead of caching, so callers that wait between two
// calls see lanes linked in the meantime.
QList<int> FinalsConnectScreen::connectedLanes() const
{
    QList<int> lanes;
    if (m_services.controller) {
        for (const range::LaneState& lane : m_services.controller->lanes().getConnectedLanes()) {
            lanes << int(lane.lane);
        }
    }
    return lanes;
}

QList<target::DiscoveredDevice> FinalsConnectScreen::devices() const
{
    if (!m_services.scan) {
        return {};
    }
    // A connected finalist's target heard on its other link is that target, not a second one to offer.
    return m_services.controller
        ? range::withoutConnectedLanesOtherLinks(m_services.scan->devices(), m_services.controller->lanes())
        : m_services.scan->devices();
}

// Makes one attempt for one target. The device is taken by value because the coroutine outlives
// the caller's list, which a rebuild or a new scan may replace during the wait.
QCoro::Task<> FinalsConnectScreen::connectTarget(target::DiscoveredDevice device)
{
    QPointer<FinalsConnectScreen> self(this);
    const QString address = device.ip;
    // A second press or tick for an address already being tried ends here without a message.
    if (m_connecting.contains(address) || !m_services.controller) {
        co_return;
    }
    // Two sets are kept: the address drives the card's busy bar and the check above, the lane lets
    // tick and connectAll pass over the same target found under another address.
    m_connecting.insert(address);
    const int lane = range::TargetLinks::parseLaneNumber(device);
    m_connectingLanes.insert(lane);
    // Redraws at once, so the card swaps its button for the busy bar before the wait begins.
    rebuild();
    const auto controller = m_services.controller;
    try {
        const bool connected = co_await controller->links().registerTargetSocket(device);
        if (self && !connected) {
            range::contest::showSnack(this,
                QStringLiteral("Could not connect Lane %1 (%2).").arg(lane).arg(address),
                range::contest::snackColours::failure, 4000);
        }
    } catch (const std::exception& e) {
        // A thrown error is logged and ends here, so control still reaches the clean-up below and
        // a loop waiting in tick or connectAll goes on to the next target.
        finalsConnectLine(QStringLiteral("connect failed: ") + QString::fromUtf8(e.what()));
    }
    // Runs after success, refusal and a caught exception alike. Without it the address would stay
    // marked as busy and could not be tried again from this screen.
    if (self) {
        m_connecting.remove(address);
        m_connectingLanes.remove(lane);
        rebuild();
    }
}

// Tries the found finalists one after another, then decides about a rescan. The timer goes on
// during a wait, so several ticks can be under way at once; the lanes in progress are skipped to
// keep them apart.
QCoro::Task<> FinalsConnectScreen::tick()
{
    QPointer<FinalsConnectScreen> self(this);
    ++m_ticks;
    for (const target::DiscoveredDevice& device : devices()) {
        const int lane = range::TargetLinks::parseLaneNumber(device);
        // Asked per device: a target the scan heard on both links is one lane, linked by the first.
        if (lane < 1 || !m_finalists.contains(lane) || connectedLanes().contains(lane)
            || m_connectingLanes.contains(lane)) {
            continue;
        }
        co_await connectTarget(device);
        // The wait may have ended because the screen went away, and the next round of the loop
        // would read its members.
        if (!self) {
            co_return;
        }
    }
    // Just the finalist counts are needed here, so the discovered list is left empty. The lanes
    // are read again because the loop above may have linked some.
    const FinalsConnectView view = finalsConnectView(m_finalists, connectedLanes(), {});
    if (view.connectedFinalists < view.finalists && m_ticks % kRescanEveryTicks == 0 && m_services.scan
        && !m_services.scan->isScanning()) {
        startScan();
    }
}

// Unlike tick, this takes spares as well as finalists. Lanes are checked again for each device,
// since a wait in between can have linked one, for instance through a tick.
QCoro::Task<> FinalsConnectScreen::connectAll()
{
    QPointer<FinalsConnectScreen> self(this);
    for (const target::DiscoveredDevice& device : devices()) {
        const int lane = range::TargetLinks::parseLaneNumber(device);
        if (lane < 1 || connectedLanes().contains(lane) || m_connectingLanes.contains(lane)) {
            continue;
        }
        co_await connectTarget(device);
        if (!self) {
            co_return;
        }
    }
}

// Throws the old content away and builds everything new, so no widget has to be kept in step with
// the state by hand.
void FinalsConnectScreen::rebuild()
{
    // A click on a card's button reaches this point while its signal is still being delivered, so
    // the old content goes to retire; deleting it on the spot would destroy the sender in
    // mid-call.
    if (m_content != nullptr) {
        m_column->removeWidget(m_content);
        range::contest::retire(m_content);
    }
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    const QList<int> connected = connectedLanes();
    QList<target::DiscoveredDevice> found = devices();
    QList<int> foundLanes;
    for (const target::DiscoveredDevice& device : found) {
        foundLanes << range::TargetLinks::parseLaneNumber(device);
    }
    const FinalsConnectView view = finalsConnectView(m_finalists, connected, foundLanes);

    const bool all = view.connectedFinalists == view.finalists;
    column->addWidget(makeLabel(QStringLiteral("finalistPanelTitle"),
        QStringLiteral("FINALIST LANES — %1 of %2 connected")
            .arg(view.connectedFinalists)
            .arg(view.finalists),
        m_content, 0, true, all ? kConnectGreen : kConnectOrange));
    // One chip per finalist in the order given, linked or not, so a missing lane stays visible as
    // a grey ring.
    auto* chips = new QHBoxLayout;
    for (int lane : m_finalists) {
        const bool live = connected.contains(lane);
        // A linked lane leads with the kit's painted check, one waiting with a plain ring.
        QLabel* chip = makeLabel(QStringLiteral("laneChip_%1").arg(lane),
            (live ? QStringLiteral("L") : QStringLiteral("\u25CB L")) + QString::number(lane), m_content, 0,
            live, live ? kConnectGreen : kConnectGrey);
        if (live) {
            chips->addWidget(makeSignLabel(QStringLiteral("laneChipSign_%1").arg(lane), shell::KitIcon::check,
                m_content, 14, kConnectGreen));
        }
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    if (!view.spares.isEmpty()) {
        column->addWidget(makeLabel(QStringLiteral("sparesLine"),
            QStringLiteral("Spares connected (mid-final swap pool): ") + laneChips(view.spares), m_content));
    }

    // A running scan replaces the RESCAN button with a busy bar; a range of 0 to 0 makes Qt show
    // it as moving without a percentage.
    const bool scanning = m_services.scan && m_services.scan->isScanning();
    auto* scanBar = new QHBoxLayout;
    if (scanning) {
        auto* busy = new QProgressBar(m_content);
        busy->setRange(0, 0);
        busy->setMaximumWidth(60);
        scanBar->addWidget(busy);
        scanBar->addWidget(
            makeLabel(QStringLiteral("scanningLabel"), QStringLiteral("Scanning…"), m_content));
    } else {
        QPushButton* rescan = makeButton(QStringLiteral("rescanButton"), QStringLiteral("RESCAN"), m_content);
        connect(rescan, &QPushButton::clicked, this, [this] { startScan(); });
        scanBar->addWidget(rescan);
    }
    scanBar->addStretch(1);
    QPushButton* everyOne = makeButton(QStringLiteral("connectAllButton"),
        QStringLiteral("CONNECT ALL (%1)").arg(view.connectAll), m_content);
    everyOne->setEnabled(view.connectAll > 0);
    connect(everyOne, &QPushButton::clicked, this, [this] { connectAll(); });
    scanBar->addWidget(everyOne);
    column->addLayout(scanBar);

    if (found.isEmpty()) {
        if (scanning) {
            column->addWidget(
                makeLabel(QStringLiteral("emptyList"), QStringLiteral("Scanning for targets…"), m_content));
        } else {
            column->addWidget(
                makeLabel(QStringLiteral("emptyList"), QStringLiteral("No targets found"), m_content));
            QPushButton* again
                = makeButton(QStringLiteral("scanAgainButton"), QStringLiteral("Scan Again"), m_content);
            connect(again, &QPushButton::clicked, this, [this] { startScan(); });
            column->addWidget(again);
        }
    } else {
        // Finalist targets first, then spares; by lane within each.
        std::stable_sort(found.begin(), found.end(), [this](const auto& a, const auto& b) {
            const int laneA = range::TargetLinks::parseLaneNumber(a);
            const int laneB = range::TargetLinks::parseLaneNumber(b);
            const bool finalistA = m_finalists.contains(laneA);
            const bool finalistB = m_finalists.contains(laneB);
            return finalistA != finalistB ? finalistA : laneA < laneB;
        });
        for (const target::DiscoveredDevice& device : found) {
            column->addWidget(makeCard(device, connected, m_content));
        }
    }

    // A disabled start has no face colour of its own. The invalid QColor goes to makeButton as it
    // is, and the icon's ink is then picked against the palette's primary colour.
    const QColor startFace = view.startTone == FinalsConnectView::StartTone::green
        ? kConnectGreen
        : (view.startTone == FinalsConnectView::StartTone::orange ? kConnectOrange : QColor());
    QPushButton* start = makeButton(QStringLiteral("startButton"), view.startLabel, m_content, startFace);
    // The kit's trophy in the words' ink: the range machine's fonts draw the trophy character in
    // colour or as an empty box.
    start->setIcon(shell::kitIcon(shell::KitIcon::trophy,
        shell::readableTextOn(startFace.isValid() ? startFace : shell::palette::primary), 18));
    start->setIconSize(QSize(18, 18));
    start->setEnabled(view.startTone != FinalsConnectView::StartTone::disabled);
    connect(start, &QPushButton::clicked, this, [this] { finish(); });
    column->addWidget(start);
    column->addStretch(1);
    m_column->addWidget(m_content);
}

// Draws one found target in one of three states: connected, being connected, or offered with a
// button. The lane decides the first and the address the second.
QWidget* FinalsConnectScreen::makeCard(
    const target::DiscoveredDevice& device, const QList<int>& connected, QWidget* parent)
{
    const int lane = range::TargetLinks::parseLaneNumber(device);
    const bool live = connected.contains(lane);
    const bool finalist = m_finalists.contains(lane);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("targetCard_") + device.ip);
    card->setFrameShape(QFrame::StyledPanel);
    if (live) {
        // The property is set before the style sheet so that the selector matches. QLabel is a
        // QFrame too, and the property condition keeps the border off the labels inside the card.
        card->setProperty("live", true);
        card->setStyleSheet(QStringLiteral(
            "QFrame[live=\"true\"] { border: 1px solid #3FB950; background: rgba(63,185,80,30); }"));
    }
    auto* row = new QHBoxLayout(card);
    row->addWidget(
        makeSignLabel(QStringLiteral("cardIcon"), live ? shell::KitIcon::check : shell::KitIcon::targetCross,
            card, 20, live ? kConnectGreen : shell::palette::text));
    auto* texts = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(QStringLiteral("cardLane"), QStringLiteral("Lane %1").arg(lane), card, 0, true,
        live ? kConnectGreen : QColor()));
    top->addWidget(
        makeLabel(QStringLiteral("cardRole"), finalist ? QStringLiteral("FINALIST") : QStringLiteral("SPARE"),
            card, 0, true, finalist ? kConnectOrange : kConnectBlue));
    if (const std::optional<QString> alt = target::targetAltLabel(device)) {
        top->addWidget(makeLabel(QStringLiteral("cardAltLabel"), *alt, card, 0, false, kConnectGrey));
    }
    top->addStretch(1);
    texts->addLayout(top);
    const QString name = device.name.value_or(QString());
    QLabel* address = makeLabel(QStringLiteral("cardAddress"),
        device.ip + (name.isEmpty() ? QString() : QStringLiteral("  ·  ") + name), card);
    // The name comes from the device. A QLabel guesses the format by default and would render
    // markup in it, so plain text shows it as sent.
    address->setTextFormat(Qt::PlainText);
    texts->addWidget(address);
    row->addLayout(texts, 1);
    if (live) {
        row->addWidget(makeLabel(
            QStringLiteral("cardConnected"), QStringLiteral("CONNECTED"), card, 0, true, kConnectGreen));
    } else if (m_connecting.contains(device.ip)) {
        auto* busy = new QProgressBar(card);
        busy->setObjectName(QStringLiteral("cardBusy"));
        busy->setRange(0, 0);
        busy->setMaximumWidth(60);
        row->addWidget(busy);
    } else {
        // A target that did not answer the last scan stays listed, marked, and its CONNECT says that
        // it only tries once more.
        const bool answering = !m_services.scan || m_services.scan->isAnswering(device);
        if (!answering) {
            row->addWidget(makeLabel(QStringLiteral("cardNotAnswering"), QStringLiteral("NOT ANSWERING"),
                card, 0, true, QColor(0xF8, 0x51, 0x49)));
        }
        QPushButton* connectButton = makeButton(QStringLiteral("cardConnect"),
            answering ? QStringLiteral("CONNECT") : QStringLiteral("TRY CONNECT"), card, kConnectOrange);
        if (!answering) {
            connectButton->setToolTip(
                QStringLiteral("It did not answer the last scan: this tries to connect to it once more"));
        }
        // The lambda holds its own copy of the device, because the list this reference points into
        // is local to rebuild and gone by the time of a click.
        connect(connectButton, &QPushButton::clicked, this, [this, device] { connectTarget(device); });
        row->addWidget(connectButton);
    }
    return card;
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_connect_screen.cpp"
