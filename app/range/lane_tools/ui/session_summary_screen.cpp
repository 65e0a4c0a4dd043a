/*
 * Draws the ranked results of a practice and runs the actions offered beside them. The constructor
 * reads the lanes once and builds the title bar, tiles and cards from that list, so later lane
 * changes do not alter what is drawn. The export handlers go through runExport, which reads the
 * lanes again at the click. Sizes that depend on the width are left to resizeEvent. The two ways
 * out act on the enclosing navigator, and leaving range operations may first wait for a coroutine.
 */
#include "range/lane_tools/ui/session_summary_screen.h"

#include "shell/ui/readable_text.h"

#include "players/player_labels.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/lane_session_commands.h"
#include "range/lane_tools/practice_lane_texts.h"
#include "range/lane_tools/practice_session_end.h"
#include "range/lane_tools/practice_session_pdf.h"
#include "reports/ui/status_snack.h"
#include "shell/system_actions.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/shell_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

const QColor kSummaryGold { 0xFF, 0xD7, 0x00 };
const QColor kSummarySilver { 0xC0, 0xC0, 0xC0 };
const QColor kSummaryBronze { 0xCD, 0x7F, 0x32 };
// The style strings below repeat this value as the literal #E6EDF3, so a change here reaches the
// icons and the totals from fourth place down, but not those labels.
const QColor kSummaryText { 0xE6, 0xED, 0xF3 };
const QColor kSummaryMuted { 0x8B, 0x94, 0x9E };
const QColor kSummaryGreen { 0x3F, 0xB9, 0x50 };
constexpr int kSummaryWide = 900;

// Ranks count from 1. The result colours the badge and the total on each card, and the card's
// border as well for the first three.
QColor rankColour(int rank)
{
    switch (rank) {
    case 1:
        return kSummaryGold;
    case 2:
        return kSummarySilver;
    case 3:
        return kSummaryBronze;
    default:
        return kSummaryText;
    }
}

QIcon medalIcon(const QColor& colour, int size)
{
    return shell::kitIcon(shell::KitIcon::medal, colour, size);
}

// The export buttons of the title bar: a page, a ranked list, a grid.
QIcon exportIcon(int kind)
{
    const shell::KitIcon icon = kind == 0 ? shell::KitIcon::page
        : kind == 1                       ? shell::KitIcon::rankedList
                                          : shell::KitIcon::table;
    return shell::kitIcon(icon, kSummaryText, 22);
}

// The object name is more than a tag: resizeEvent finds the tile values by theirs, and the "#name"
// style selectors match on it too.
QLabel* summaryLabel(const QString& text, const QString& objectName, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// The services are moved into the member first, because buildHeader reads the range type from
// there while the screen is being built.
SessionSummaryScreen::SessionSummaryScreen(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("sessionSummaryScreen"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The id
    // selector in the next statement keeps that background from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#sessionSummaryScreen { background: #0D1117; }"));
    // Without a lane manager the list is empty, and the screen still builds, with zero
    // participants and the "No results to display" line.
    const QList<LaneState> lanes
        = m_services.lanes ? summaryResultLanes(*m_services.lanes) : QList<LaneState>();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("summaryTitleBar"));
    bar->setStyleSheet(QStringLiteral("#summaryTitleBar { background: #161B22; }"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 8, 8);
    barRow->addWidget(summaryLabel(QStringLiteral("SESSION RESULTS"), QStringLiteral("summaryTitle"),
        QStringLiteral("color: #E6EDF3; font-weight: 700; font-size: 18px;"), bar));
    barRow->addStretch(1);
    const struct {
        const char* name;
        const char* tip;
        void (SessionSummaryScreen::*run)();
    } exports[] = {
        { "scoresheetsButton", "Per-Shooter Cards (PDF)", &SessionSummaryScreen::exportScoresheets },
        { "leaderboardButton", "Squad Leaderboard (PDF)", &SessionSummaryScreen::exportLeaderboard },
        { "csvButton", "Export CSV", &SessionSummaryScreen::exportCsv },
    };
    // Counts along with the rows of the table above, and exportIcon picks the picture from that
    // number: 0 the page, 1 the ranked list, anything else the grid. Moving or inserting a row
    // therefore also changes which icon each button gets.
    int kind = 0;
    for (const auto& entry : exports) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setToolTip(QString::fromLatin1(entry.tip));
        button->setIcon(exportIcon(kind++));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, entry.run);
        barRow->addWidget(button);
    }
    root->addWidget(bar);

    root->addWidget(buildHeader(static_cast<int>(lanes.size())));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("summaryResults"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(16, 8, 16, 8);
    cards->setSpacing(8);
    if (lanes.isEmpty()) {
        cards->addWidget(summaryLabel(QStringLiteral("No results to display"), QStringLiteral("noResults"),
            QStringLiteral("color: #8B949E; font-size: 15px;"), list));
    }
    // Rank is simply the place in the list, so the order from summaryResultLanes decides it. Two
    // lanes with equal totals in the first two places still get 1 and 2, hence gold and silver.
    int rank = 0;
    for (const LaneState& lane : lanes) {
        cards->addWidget(buildResultCard(lane, ++rank));
    }
    // The scroll area stretches the list to its own height. This stretch takes up the spare room,
    // so a few cards stay together at the top instead of spreading out.
    cards->addStretch(1);
    scroll->setWidget(list);
    // Only this row has a stretch factor, so the results take the remaining height while the bar,
    // header and buttons stay in view.
    root->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 8, 16, 16);
    footer->setSpacing(12);
    auto* fresh = new QPushButton(QStringLiteral("NEW SESSION"), this);
    fresh->setObjectName(QStringLiteral("newSessionButton"));
    auto* exit = new QPushButton(QStringLiteral("EXIT"), this);
    exit->setObjectName(QStringLiteral("exitButton"));
    for (QPushButton* button : { fresh, exit }) {
        button->setMinimumHeight(44);
        footer->addWidget(button, 1);
    }
    fresh->setStyleSheet(QStringLiteral("QPushButton { background: #238636; color: white; font-weight: 700; "
                                        "border-radius: 6px; }"));
    exit->setStyleSheet(QStringLiteral("QPushButton { background: #21262D; color: #E6EDF3; font-weight: 700; "
                                       "border-radius: 6px; }"));
    connect(fresh, &QPushButton::clicked, this, &SessionSummaryScreen::startNewSession);
    // The returned task is dropped on purpose of the signal, which has no use for it: a QCoro task
    // starts at once and runs on without an owner.
    connect(exit, &QPushButton::clicked, this, [this] { exitRangeOperations(); });
    root->addLayout(footer);
}

QDateTime SessionSummaryScreen::now() const
{
    return m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
}

std::optional<shell::RangeType> SessionSummaryScreen::rangeType() const
{
    // No controller gives the same answer as no selected range, so the header tile and the title
    // need no separate case for it.
    return m_services.controller ? m_services.controller->selectedRange() : std::nullopt;
}

QString SessionSummaryScreen::sessionTitle() const
{
    return practiceRangeName(rangeType(), now().date());
}

QWidget* SessionSummaryScreen::buildHeader(int participants)
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("summaryHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(10);
    // The two-argument arg() fills both places in one pass: %1 is the green background, %2 the
    // text colour worked out from it. Changing the green thus carries the text colour along.
    auto* badge = summaryLabel(QStringLiteral("SESSION COMPLETE"), QStringLiteral("sessionCompleteBadge"),
        QStringLiteral("color: %2; background: %1; font-weight: 700; padding: 4px 10px; border-radius: 10px;")
            .arg(kSummaryGreen.name(), shell::readableTextOn(kSummaryGreen).name()),
        header);
    column->addWidget(badge, 0, Qt::AlignLeft);
    auto* tiles = new QHBoxLayout;
    // Kept so that resizeEvent can set the spacing; the layout itself belongs to the header's
    // column.
    m_tiles = tiles;
    const QList<std::pair<QString, QString>> values {
        { QStringLiteral("Practice"), QStringLiteral("Session Type") },
        { summaryRangeLabel(rangeType()), QStringLiteral("Range") },
        { QString::number(participants), QStringLiteral("Participants") },
        { QStringLiteral("--:--"), QStringLiteral("Duration") },
    };
    for (const auto& [value, caption] : values) {
        auto* tile = new QFrame(header);
        tile->setObjectName(QStringLiteral("summaryTile"));
        tile->setStyleSheet(QStringLiteral("#summaryTile { background: #161B22; border: 1px solid #21262D; "
                                           "border-radius: 8px; }"));
        auto* inner = new QVBoxLayout(tile);
        inner->addWidget(new QLabel(value, tile));
        // The value label gets no style here. Qt sends a resize event before a widget is first
        // shown, and resizeEvent then finds the label by this name and sets its font and colour.
        inner->itemAt(0)->widget()->setObjectName(QStringLiteral("tileValue"));
        inner->addWidget(summaryLabel(caption, QStringLiteral("tileCaption"),
            QStringLiteral("color: #8B949E; font-size: 12px;"), tile));
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);
    return header;
}

// Builds one row: badge on the left, lane and shooter in the stretching middle, total and shot
// count on the right. The card is a snapshot and keeps no link to the lane.
QWidget* SessionSummaryScreen::buildResultCard(const LaneState& lane, int rank)
{
    const QColor colour = rankColour(rank);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("resultCard"));
    card->setProperty("rank", rank);
    // Rank 2 gives "2px solid" in silver, rank 4 gives "1px solid #21262D". The plain border needs
    // its own colour because rankColour returns the bright text colour from fourth place on.
    card->setStyleSheet(
        QStringLiteral("#resultCard { background: #161B22; border: %1px solid %2; border-radius: 10px; }")
            .arg(rank <= 3 ? 2 : 1)
            .arg(rank <= 3 ? colour.name() : QStringLiteral("#21262D")));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 16, 10);
    row->setSpacing(12);

    auto* badge = new QLabel(card);
    badge->setObjectName(QStringLiteral("rankBadge"));
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    // The first test must come before the second, since rank 1 also satisfies "rank <= 3" and
    // would otherwise get a medal. The "badge" property records which form was chosen, as a pixmap
    // cannot easily be told apart afterwards.
    if (rank == 1) {
        badge->setPixmap(shell::shellIcon(shell::ShellIcon::trophy, colour, 28).pixmap(28, 28));
        badge->setProperty("badge", QStringLiteral("trophy"));
    } else if (rank <= 3) {
        badge->setPixmap(medalIcon(colour, 28).pixmap(28, 28));
        badge->setProperty("badge", QStringLiteral("medal"));
    } else {
        badge->setText(QString::number(rank));
        badge->setStyleSheet(QStringLiteral("color: #E6EDF3; font-weight: 700; font-size: 16px;"));
        badge->setProperty("badge", QStringLiteral("number"));
    }
    badge->setProperty("badgeColour", colour);
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString laneText = QStringLiteral("Lane %1").arg(lane.lane);
    // The event type is optional; a lane without one shows just its number, such as "Lane 3".
    if (lane.eventType) {
        laneText += QStringLiteral("   ") + players::eventShortCode(*lane.eventType);
    }
    texts->addWidget(summaryLabel(laneText, QStringLiteral("cardLane"),
        QStringLiteral("color: #8B949E; font-size: 12px; border: none;"), card));
    texts->addWidget(summaryLabel(range::practiceShooterName(lane), QStringLiteral("cardName"),
        QStringLiteral("color: #E6EDF3; font-weight: 700; font-size: 15px; border: none;"), card));
    row->addLayout(texts, 1);

    auto* score = new QVBoxLayout;
    score->setSpacing(0);
    auto* total = summaryLabel(range::practiceTotalText(lane), QStringLiteral("cardTotal"),
        QStringLiteral("color: %1; font-weight: 700; font-size: 24px; border: none;").arg(colour.name()),
        card);
    total->setAlignment(Qt::AlignRight);
    auto* shots = summaryLabel(QStringLiteral("%1 shots").arg(lane.matchShots.size()),
        QStringLiteral("cardShots"), QStringLiteral("color: #8B949E; font-size: 12px; border: none;"), card);
    shots->setAlignment(Qt::AlignRight);
    score->addWidget(total);
    score->addWidget(shots);
    row->addLayout(score);
    return card;
}

// Shared path of the exports. The failure text is a prefix: with "CSV failed: " and an exception
// saying "disk full" the red snack reads "CSV failed: disk full". Only exceptions derived from
// std::exception are caught.
void SessionSummaryScreen::runExport(const QString& failure,
    const std::function<void(const QList<LaneState>&, shell::SystemActions&)>& exporter)
{
    const QList<LaneState> lanes
        = m_services.lanes ? summaryResultLanes(*m_services.lanes) : QList<LaneState>();
    if (lanes.isEmpty()) {
        reports::showStatusSnack(this, QStringLiteral("No lanes to export"));
        return;
    }
    try {
        // The local pointer keeps the object alive for the whole exporter call, which receives
        // just a reference. Fetching it inside the try block means a throw here is reported like a
        // failed export.
        const std::shared_ptr<shell::SystemActions> actions = shell::orDesktopSystemActions(m_services.actions);
        exporter(lanes, *actions);
    } catch (const std::exception& error) {
        reports::showStatusSnack(this, failure + QString::fromUtf8(error.what()), true);
    }
}

void SessionSummaryScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // From 900 pixels on only spacing and type grow.
    const bool wide = width() >= kSummaryWide;
    if (m_tiles != nullptr) {
        m_tiles->setSpacing(wide ? 16 : 8);
    }
    const QString valueStyle
        = QStringLiteral("color: #E6EDF3; font-weight: 700; font-size: %1px;").arg(wide ? 20 : 16);
    // The search covers all descendants, so one name shared by the tiles reaches every value
    // label. At 899 pixels they get 16px type, at 900 they get 20px.
    for (QLabel* value : findChildren<QLabel*>(QStringLiteral("tileValue"))) {
        value->setStyleSheet(valueStyle);
    }
}

void SessionSummaryScreen::exportScoresheets()
{
    // The lambda runs before runExport returns, so its captured screen pointer and the lane
    // reference are not kept beyond this call.
    runExport(
        QStringLiteral("PDF failed: "), [this](const QList<LaneState>& lanes, shell::SystemActions& actions) {
            range::exportPracticeScoresheets(lanes, now(), sessionTitle(), actions);
        });
}

void SessionSummaryScreen::exportLeaderboard()
{
    runExport(
        QStringLiteral("PDF failed: "), [this](const QList<LaneState>& lanes, shell::SystemActions& actions) {
            range::exportSquadLeaderboard(lanes, now(), sessionTitle(), actions);
        });
}

void SessionSummaryScreen::exportCsv()
{
    runExport(
        QStringLiteral("CSV failed: "), [this](const QList<LaneState>& lanes, shell::SystemActions& actions) {
            // The title comes before the time here, the reverse of the two PDF exporters.
            exportSquadCsv(lanes, sessionTitle(), now(), actions);
        });
}

void SessionSummaryScreen::startNewSession()
{
    // The controller is reset before any screen is popped, because this screen and its services
    // may go away with the pop.
    if (m_services.controller) {
        m_services.controller->resetController();
    }
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        // Pops down to the bottom screen: a depth of 3 takes two pops. A pop that returns false
        // also ends the loop, which would otherwise spin at the same depth. The condition uses
        // just the local navigator, no member of this screen.
        while (nav->depth() > 1 && nav->pop()) { }
    }
}

QCoro::Task<> SessionSummaryScreen::exitRangeOperations()
{
    // The screen may be gone when the wait below ends, so the navigator is looked up now and held
    // by a pointer that turns null if it is destroyed.
    QPointer<shell::Navigator> nav(shell::Navigator::of(this));
    if (m_services.leaveCompetitionMode) {
        // The copy lives in the coroutine's frame. If leave is a lambda coroutine, its captures
        // stay valid through the wait even when the screen and its services are destroyed. No
        // member may be touched after the co_await for the same reason.
        const std::function<QCoro::Task<>()> leave = m_services.leaveCompetitionMode;
        co_await leave();
    }
    if (nav) {
        // The roles are read from the navigator, not from this screen, and before replaceAll runs,
        // as they are needed to build the new screen.
        nav->replaceAll(new shell::ModeSelectionScreen(nav->shellRoutes().roles));
    }
}

} // namespace tarvex::range

#include "moc_session_summary_screen.cpp"
