/*
 * Shows one competition and offers the actions that fit its status. Loading reads the record, its
 * events and the counts from the repository into members, and rebuild then replaces the whole body
 * with widgets drawn from those members. The title bar is made once and outlives these rebuilds.
 * Most buttons open another screen and load again when it closes, while others start a coroutine
 * that ends in the same load. What is shown is thus refreshed by loading again and not by patching
 * single widgets.
 */
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_web_actions.h"

#include "competition/competition_labels.h"
#include "range/competition_ui/competition_file_actions.h"
#include "range/competition_ui/competition_form_screen.h"
#include "range/competition_ui/competition_players_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/controller/controller_seams.h"
#include "range/usb_backup/ui/usb_backup_dialogs.h"
#include "range/usb_backup/usb_backup_service.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/readable_text.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

const QColor kAmber { 0xFF, 0xC1, 0x07 };
const QColor kGreen { 0x4C, 0xAF, 0x50 };
const QColor kOrange { 0xFF, 0x6B, 0x35 };
const QColor kBlue { 0x21, 0x96, 0xF3 };
const QColor kGrey { 0x8B, 0x94, 0x9E };

// Adds a plain "s" for any number except 1: "0 events", "1 event", "3 players". It therefore suits
// only words with a regular plural.
QString plural(int n, const QString& word)
{
    return QString::number(n) + QLatin1Char(' ') + word + (n == 1 ? QString() : QStringLiteral("s"));
}

// One stage in the row of steps. The table below must list the stages in the order of the enum's
// values, because statusSteps compares a stage's position in the table with the status converted
// to a number.
struct StepText {
    competition::CompetitionStatus status;
    const char* label;
    shell::KitIcon sign;
};

// The kit's painted signs: the range machine's fonts draw the gear, person and trophy characters in
// colour or as empty boxes.
constexpr std::array<StepText, 4> kSteps { {
    { competition::CompetitionStatus::created, "Setup", shell::KitIcon::gear },
    { competition::CompetitionStatus::registration, "Registration", shell::KitIcon::person },
    { competition::CompetitionStatus::active, "Relay Setup", shell::KitIcon::table },
    { competition::CompetitionStatus::completed, "Completed", shell::KitIcon::trophy },
} };

} // namespace

// A row that carries no status counts as pending. The reprint actions use this as well when they
// turn a row into a relay.
competition::RelayStatus relayStatusFromRow(const Json& row)
{
    return competition::enumFromName<competition::RelayStatus>(
        jsonString(row, "status", QStringLiteral("pending")));
}

// Builds the parts that last as long as the screen: the title bar with its buttons and menus, the
// spinner and the empty scroll area. The body is left to rebuild, since it depends on data that
// still has to be read.
CompetitionDetailScreen::CompetitionDetailScreen(
    CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : CompetitionResultScreen(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_bar(new CompetitionTitleBar(m_competition.name, this))
    , m_spinner(new QProgressBar(this))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("competitionDetailScreen"));
    // The USB service is optional, and without it the backup counts as off. This is a snapshot for
    // the icon; toggleUsbBackup asks the service again before it acts.
    m_usbBackupActive = m_services.usbBackup && m_services.usbBackup->isUsbBackupActive();
    auto* layout = layOutScreen(this, m_bar);

    auto* goLive = m_bar->addFilledAction(
        QStringLiteral("goLive"), shell::KitIcon::play, QStringLiteral("GO LIVE"), kGreen);
    // The true passed here, and for finals and matches below, limits the reload to the case where
    // this screen is the one shown after the opened page has closed.
    connect(goLive, &QToolButton::clicked, this,
        [this] { openAndReload(buildRelaysScreen(m_services.screens, m_competition), true); });
    auto* finals = m_bar->addFilledAction(
        QStringLiteral("finals"), shell::KitIcon::trophy, QStringLiteral("FINALS"), kAmber);
    connect(finals, &QToolButton::clicked, this,
        [this] { openAndReload(buildFinalsScreen(m_services.screens, m_competition), true); });
    auto* matches = m_bar->addIconAction(QStringLiteral("matches"), shell::KitIcon::rankedList,
        QStringLiteral("Matches (all match numbers + PDFs)"));
    connect(matches, &QToolButton::clicked, this,
        [this] { openAndReload(buildMatchesScreen(m_services.screens, m_competition), true); });
    auto* reprint = m_bar->addIconAction(QStringLiteral("reprint"), shell::KitIcon::printer,
        QStringLiteral("Reprint PDFs (relay summaries + match results)"));
    connect(reprint, &QToolButton::clicked, this, [this] { showReprintSheet(); });
    // toggleUsbBackup finds this button again by its object name, so the name must stay the same
    // in both places.
    auto* usb = m_bar->addIconAction(QStringLiteral("usbBackup"), shell::KitIcon::usbOff, QString());
    m_bar->showUsbBackupState(usb, m_usbBackupActive);
    connect(usb, &QToolButton::clicked, this, [this] { toggleUsbBackup(); });
    auto* exportButton
        = m_bar->addIconAction(QStringLiteral("export"), shell::KitIcon::download, QStringLiteral("Export"));
    auto* exportMenu = new QMenu(exportButton);
    exportMenu->setToolTipsVisible(true);
    const QList<std::tuple<QString, QString, QString>> exportItems {
        { QStringLiteral("template"), QStringLiteral("Export Template"),
            QStringLiteral("Setup only, no scores") },
        { QStringLiteral("full"), QStringLiteral("Export Full Backup"),
            QStringLiteral("Whole competition + all scores (.txc) — safe") }
    };
    for (const auto& [value, title, subline] : exportItems) {
        QAction* action = exportMenu->addAction(title);
        action->setObjectName(QStringLiteral("export_") + value);
        action->setToolTip(subline);
        action->setStatusTip(subline);
        // The key is reduced to a bool that the lambda can copy; the list it comes from is gone
        // once the constructor returns. Any key other than "full" exports the template.
        const bool full = value == QLatin1String("full");
        connect(action, &QAction::triggered, this,
            [this, full] { exportCompetitionFileFlow(this, m_services, m_competition, full); });
    }
    exportButton->setMenu(exportMenu);
    // One click opens the menu at once. The button has no action of its own, so nothing is
    // connected to its click.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* reimport = m_bar->addIconAction(QStringLiteral("reimportSchedule"), shell::KitIcon::fileImport,
        QStringLiteral("Re-import relay schedule CSV"));
    connect(reimport, &QToolButton::clicked, this, [this] {
        // The import calls back later, when the screen may already be destroyed. The callback
        // therefore holds this guarded pointer and skips the reload if the screen is gone.
        QPointer<CompetitionDetailScreen> self(this);
        reimportRelaySchedule(this, m_services, m_competition, [self]() -> QCoro::Task<> {
            if (self) {
                co_await self->loadCompetitionDetail();
            }
        });
    });
    auto* movement = m_bar->addIconAction(QStringLiteral("shooterMovement"), shell::KitIcon::compareArrows,
        QStringLiteral("Shooter movement (move / swap / DNS)"));
    connect(movement, &QToolButton::clicked, this,
        [this] { openPage(buildShooterMovementScreen(m_services.screens, m_competition)); });
    auto* web = m_bar->addIconAction(
        QStringLiteral("webapp"), shell::KitIcon::cloud, QStringLiteral("Webapp (Firebase)"));
    auto* webMenu = new QMenu(web);
    webMenu->setToolTipsVisible(true);
    // Each entry's line below, as the export menu shows its own.
    const QString host = m_services.publisher ? m_services.publisher->webHostName() : QString();
    const QList<std::tuple<const char*, const char*, QString>> webItems {
        { "sync", "Sync everything to web", QStringLiteral("Push name, logo, players, relays") },
        { "delete", "Delete from Firebase", QStringLiteral("Removes from ") + host }
    };
    for (const auto& [value, title, subline] : webItems) {
        QAction* action = webMenu->addAction(QString::fromLatin1(title));
        action->setObjectName(QStringLiteral("web_") + QString::fromLatin1(value));
        action->setToolTip(subline);
        action->setStatusTip(subline);
        // Every key except "sync" leads to the delete branch below, so a further entry in this
        // menu needs a branch of its own.
        const bool sync = QLatin1String(value) == QLatin1String("sync");
        connect(action, &QAction::triggered, this, [this, sync] {
            if (sync) {
                syncCompetitionToWeb(this, m_services, m_competition);
            } else {
                deleteCompetitionWebCopy(this, m_services, m_competition);
            }
        });
    }
    web->setMenu(webMenu);
    web->setPopupMode(QToolButton::InstantPopup);
    auto* edit = m_bar->addIconAction(
        QStringLiteral("editCompetition"), shell::KitIcon::pencil, QStringLiteral("Edit"));
    connect(edit, &QToolButton::clicked, this,
        [this] { openAndReload(new CompetitionFormScreen(m_services, m_competition), false); });
    auto* remove = m_bar->addIconAction(QStringLiteral("deleteCompetition"), shell::KitIcon::bin,
        QStringLiteral("Delete"), shell::palette::error);
    connect(remove, &QToolButton::clicked, this, [this] { deleteCompetitionFromDetail(); });

    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    // Equal limits turn the bar into a busy indicator, which suits a load whose length is not
    // known beforehand.
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumWidth(120);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_scroll->setObjectName(QStringLiteral("detailBody"));
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    rebuild();
    // Not waited for, as a constructor cannot suspend. The task carries on by itself and fills the
    // body when its reads are done.
    loadCompetitionDetail();
}

// With 30 players of whom 24 are assigned this gives 6; with 5 players and 7 assigned it gives 0
// instead of -2. The inner max keeps the upper bound from falling below the lower one, a case in
// which std::clamp is undefined.
int CompetitionDetailScreen::unassigned() const
{
    return std::clamp(m_playerCount - m_counts.assignedPlayers, 0, std::max(0, m_playerCount));
}

// Collects every result in locals and moves them into the members together at the end. A rebuild
// in between therefore cannot mix new events with old counts.
QCoro::Task<> CompetitionDetailScreen::loadCompetitionDetail()
{
    QPointer<CompetitionDetailScreen> self(this);
    m_loading = true;
    rebuild();
    // A plain reference does not keep the repository alive, so the screen is tested after each
    // wait and before the next read goes through it.
    competition::CompetitionRepository& repository = *m_services.repository;
    const QString id = m_competition.id;
    std::optional<competition::Competition> stored = co_await repository.getCompetition(id);
    if (!self) {
        co_return;
    }
    QList<competition::CompEvent> events = co_await repository.getCompEvents(id);
    if (!self) {
        co_return;
    }
    QHash<QString, int> counts = co_await repository.countRegistrationsByEvent(id);
    if (!self) {
        co_return;
    }
    const int players = co_await repository.countCompPlayers(id);
    if (!self) {
        co_return;
    }
    const competition::CompetitionCounts relayCounts = co_await repository.getCompetitionCounts(id);
    if (!self) {
        co_return;
    }
    // If the record is no longer found, the copy already held stays, so the title and the header
    // still have something to show.
    if (stored) {
        m_competition = *stored;
    }
    m_events = std::move(events);
    m_registrationCounts = std::move(counts);
    m_playerCount = players;
    m_counts = relayCounts;
    m_loading = false;
    rebuild();
    // Every completed load passes here, so an action that ends in a reload also prompts the backup
    // to sync. A load cut short because the screen is gone does not.
    if (m_services.usbBackup) {
        m_services.usbBackup->syncUsbBackup();
    }
}

// Draws the page from the members alone and reads nothing itself, apart from the query that
// fillCreatedLine starts. While loading, the body is removed and the spinner takes its place;
// otherwise a complete new body is built before the old one is taken out.
void CompetitionDetailScreen::rebuild()
{
    m_bar->setTitle(m_competition.name);
    m_spinner->setVisible(m_loading);
    m_scroll->setVisible(!m_loading);
    if (m_loading) {
        retire(m_scroll->takeWidget());
        return;
    }
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("detailContent"));
    auto* column = new QVBoxLayout(body);
    column->setSpacing(12);
    column->addWidget(headerCard(body));
    // The card is optional: a null answer adds nothing to the column, so no gap is left behind.
    if (QWidget* live = liveScoreboardCard(body, m_services, m_competition)) {
        column->addWidget(live);
    }
    column->addWidget(statCards(body));
    if (m_competition.status == competition::CompetitionStatus::registration
        || m_competition.status == competition::CompetitionStatus::active) {
        column->addWidget(startButton(body));
    }
    column->addWidget(summaryBar(body));
    column->addWidget(statusSteps(body));
    column->addWidget(statusActions(body));
    column->addWidget(eventsSection(body));
    column->addStretch(1);
    // The old body may hold the button whose click got here.
    retire(m_scroll->takeWidget());
    // setWidget deletes a body that the area still holds. The old one has to be taken out
    // beforehand so that it is not destroyed on the spot, and the area becomes the owner of the
    // new one.
    m_scroll->setWidget(body);
}

QWidget* CompetitionDetailScreen::headerCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("headerCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(card);
    // A stored path is no proof that the picture still exists on this machine, so the file is
    // looked for too. Without it the text lines take the full width.
    if (m_competition.logoPath && QFileInfo::exists(*m_competition.logoPath)) {
        auto* logo = new QLabel(card);
        logo->setObjectName(QStringLiteral("headerLogo"));
        logo->setFixedSize(64, 64);
        // The shorter side is scaled to 64 and the longer one may stick out, where the fixed label
        // cuts it off. A logo of 200 by 100 becomes 128 by 64, so the square is filled without
        // distortion but does not show the whole picture.
        logo->setPixmap(QPixmap(*m_competition.logoPath).scaled(64, 64, Qt::KeepAspectRatioByExpanding));
        row->addWidget(logo);
    }
    auto* lines = new QVBoxLayout;
    // The kit's painted pin, calendar and page: the range machine's fonts draw those characters in
    // colour or as empty boxes.
    if (m_competition.venue && !m_competition.venue->isEmpty()) {
        lines->addWidget(
            makeSignedLine(QStringLiteral("headerVenue"), shell::KitIcon::pin, *m_competition.venue, card));
    }
    lines->addWidget(makeSignedLine(QStringLiteral("headerDate"), shell::KitIcon::calendar,
        formatDayMonthYear(m_competition.startDate), card));
    if (m_competition.notes && !m_competition.notes->isEmpty()) {
        lines->addWidget(
            makeSignedLine(QStringLiteral("headerNotes"), shell::KitIcon::page, *m_competition.notes, card));
    }
    lines->addWidget(makeLabel(
        QStringLiteral("headerEvents"), plural(int(m_events.size()), QStringLiteral("event")), card));
    row->addLayout(lines, 1);
    return card;
}

// Lays out the five figures in one row. The relay card changes its form: without relays it reads
// "0" over "relays", and with 3 of 8 completed it reads "3/8" over "done". Its badge appears once
// at least one player is unassigned.
QWidget* CompetitionDetailScreen::statCards(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* grid = new QGridLayout(area);
    grid->setSpacing(12);
    const int total = m_counts.totalRelays;
    const int done = m_counts.completedRelays;
    struct Card {
        QString label;
        QString value;
        QString caption;
        QString badge;
    };
    const QList<Card> cards {
        { QStringLiteral("PLAYERS"), QString::number(m_playerCount), QStringLiteral("athletes"), {} },
        { QStringLiteral("MATCHES"), QString::number(m_events.size()), QStringLiteral("matches"), {} },
        { QStringLiteral("RELAYS"),
            total < 1 ? QStringLiteral("0") : QStringLiteral("%1/%2").arg(done).arg(total),
            total < 1 ? QStringLiteral("relays") : QStringLiteral("done"),
            unassigned() >= 1 ? QStringLiteral("%1 unassigned").arg(unassigned()) : QString() },
        { QStringLiteral("DAY PLANNER"), QString(), QStringLiteral("schedule"), {} },
        { QStringLiteral("RESULTS"), QString::number(done), QStringLiteral("done"), {} },
    };
    int index = 0;
    for (const Card& c : cards) {
        // The label serves twice. Stripped of spaces and in lower case it names the widget, so
        // "DAY PLANNER" becomes statCard_dayplanner, and unchanged it is what tapStatCard
        // compares. Rewording a label here means changing it there too.
        const QString key = QString(c.label).replace(QLatin1Char(' '), QString()).toLower();
        auto* card = new TapCard([this, label = c.label] { tapStatCard(label); }, area);
        card->setObjectName(QStringLiteral("statCard_") + key);
        card->setFixedWidth(150);
        auto* v = new QVBoxLayout(card);
        v->addWidget(makeLabel(QStringLiteral("statValue"), c.value, card, 24, true));
        v->addWidget(makeLabel(QStringLiteral("statCaption"), c.caption, card, 11, false, kGrey));
        v->addWidget(makeLabel(QStringLiteral("statLabel"), c.label, card, 0, true));
        if (!c.badge.isEmpty()) {
            v->addWidget(makeLabel(QStringLiteral("statBadge"), c.badge, card, 11, true, kAmber));
        }
        grid->addWidget(card, 0, index++);
    }
    // After the loop the index stands one past the last card, at 5. This empty column takes the
    // spare width, so the cards stay together at the left.
    grid->setColumnStretch(index, 1);
    return area;
}

// Matches and results lead to the same list, but results first insists on at least one event and
// explains itself otherwise. A label that matches none of these does nothing.
void CompetitionDetailScreen::tapStatCard(const QString& label)
{
    if (label == QLatin1String("PLAYERS")) {
        openAndReload(new CompetitionPlayersScreen(m_services, m_competition), false);
    } else if (label == QLatin1String("MATCHES")) {
        openAndReload(buildMatchListScreen(m_services.screens, m_competition), false);
    } else if (label == QLatin1String("RELAYS")) {
        openAndReload(buildRelaySetupScreen(m_services.screens, m_competition), false);
    } else if (label == QLatin1String("DAY PLANNER")) {
        openAndReload(buildDayPlannerScreen(m_services.screens, m_competition), false);
    } else if (label == QLatin1String("RESULTS")) {
        if (m_events.isEmpty()) {
            showSnack(this, QStringLiteral("Add events first to see results"), QColor());
        } else {
            openAndReload(buildMatchListScreen(m_services.screens, m_competition), false);
        }
    }
}

QWidget* CompetitionDetailScreen::startButton(QWidget* parent)
{
    const int total = m_counts.totalRelays;
    const int done = m_counts.completedRelays;
    // Without the first test, a competition with no relays would pass as finished, since 0 of 0
    // satisfies the second.
    const bool allDone = total > 0 && done >= total;
    QPushButton* button = nullptr;
    if (allDone) {
        button = makeButton(QStringLiteral("startButton"), QStringLiteral("ALL RELAYS COMPLETED"), parent,
            QColor(0x42, 0x42, 0x42));
        button->setEnabled(false);
        // The kit's painted check in the closed button's words' ink: the check character drew in
        // colour or as an empty box, and the toolkit's own greying of an icon fades it below reading.
        const QColor ink = shell::disabledTextOn(shell::palette::border);
        const QPixmap check = shell::kitIcon(shell::KitIcon::check, ink, 18).pixmap(18, 18);
        QIcon sign;
        sign.addPixmap(check, QIcon::Normal);
        sign.addPixmap(check, QIcon::Disabled);
        button->setIcon(sign);
        button->setIconSize(QSize(18, 18));
    } else {
        // The number is one more than the completed relays: with 3 of 8 done the button reads
        // "START — Relay 4". It is only wording, as the run screen is opened without being given a
        // relay.
        const QString text
            = total > 0 ? QStringLiteral("START — Relay %1").arg(done + 1) : QStringLiteral("START SHOOTING");
        button = makeButton(QStringLiteral("startButton"), text, parent, kGreen);
        connect(button, &QPushButton::clicked, this,
            [this] { openPage(buildRelayRunScreen(m_services.screens)); });
    }
    return button;
}

QWidget* CompetitionDetailScreen::summaryBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("summaryBar"));
    auto* row = new QHBoxLayout(bar);
    // Before the first relay exists nobody can have a place, so being unassigned is no cause for
    // alarm. With 30 players and no relays the 30 stays white; with 4 relays and 24 players
    // assigned, the 6 turns amber.
    const bool warn = unassigned() >= 1 && m_counts.totalRelays > 0;
    const QList<std::pair<QString, int>> figures { { QStringLiteral("Players"), m_playerCount },
        { QStringLiteral("Relays"), m_counts.totalRelays },
        { QStringLiteral("Done"), m_counts.completedRelays },
        { QStringLiteral("Unassigned"), unassigned() } };
    for (const auto& [label, value] : figures) {
        const bool amber = warn && label == QLatin1String("Unassigned");
        auto* figure = new QWidget(bar);
        figure->setObjectName(QStringLiteral("summary_") + label.toLower());
        auto* v = new QVBoxLayout(figure);
        v->addWidget(makeLabel(QStringLiteral("summaryValue"), QString::number(value), figure, 18, true,
                         amber ? kAmber : QColor(Qt::white)),
            0, Qt::AlignCenter);
        v->addWidget(
            makeLabel(QStringLiteral("summaryLabel"), label, figure, 11, false, amber ? kAmber : kGrey), 0,
            Qt::AlignCenter);
        row->addWidget(figure, 1);
    }
    return bar;
}

// Draws the four stages by comparing positions. When the status stands at position 2, steps 0 and
// 1 are green with a check in place of their own sign, step 2 is orange with a bold label, and
// step 3 is still to come.
QWidget* CompetitionDetailScreen::statusSteps(QWidget* parent)
{
    auto* steps = new QWidget(parent);
    steps->setObjectName(QStringLiteral("statusSteps"));
    auto* row = new QHBoxLayout(steps);
    const int current = static_cast<int>(m_competition.status);
    for (int i = 0; i < int(kSteps.size()); ++i) {
        const bool done = i < current;
        const bool isCurrent = i == current;
        auto* step = new QWidget(steps);
        step->setObjectName(QStringLiteral("step_") + training::valueName(kSteps[i].status));
        step->setProperty("stepState", done ? "done" : isCurrent ? "current" : "later");
        auto* v = new QVBoxLayout(step);
        // A step still to come sits on a dark face inside a grey ring: the registration sign is a
        // coloured picture, and on the former white haze it read at 2.7 : 1.
        const bool later = !done && !isCurrent;
        const QColor circle = done ? kGreen : isCurrent ? kOrange : shell::palette::border;
        const QColor ink = later ? QColor(0xC9, 0xD1, 0xD9) : shell::readableTextOn(circle);
        auto* icon = makeSignLabel(
            QStringLiteral("stepIcon"), done ? shell::KitIcon::check : kSteps[i].sign, step, 20, ink);
        icon->setAlignment(Qt::AlignCenter);
        icon->setFixedSize(36, 36);
        // The radius is half the fixed size of 36, which makes the square label a circle. The two
        // must change together.
        icon->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 18px; color: %3; }")
                .arg(circle.name(QColor::HexArgb), later ? shell::palette::textFaint.name() : circle.name(),
                    ink.name()));
        v->addWidget(icon, 0, Qt::AlignCenter);
        v->addWidget(makeLabel(QStringLiteral("stepLabel"), QString::fromUtf8(kSteps[i].label), step, 11,
                         isCurrent, isCurrent ? kOrange : (done ? QColor(Qt::white) : kGrey)),
            0, Qt::AlignCenter);
        row->addWidget(step);
        // Lines stand between steps only, so four steps get three. A line takes its colour from
        // the step on its left and turns green when that step is done.
        if (i + 1 < int(kSteps.size())) {
            auto* line = new QFrame(steps);
            line->setObjectName(QStringLiteral("stepConnector"));
            line->setFixedHeight(2);
            // In this notation the first pair is the opacity: 33 is 51 of 255, a white at one
            // fifth strength.
            line->setStyleSheet(
                QStringLiteral("background: %1;").arg(done ? kGreen.name() : QStringLiteral("#33FFFFFF")));
            row->addWidget(line, 1);
        }
    }
    return steps;
}

// Offers the way out of the present status. Opening registration and completing change the status
// at once, whereas closing registration goes through closeRegistration, which asks first and
// registers players. A completed competition has no further step, so its area stays empty.
QWidget* CompetitionDetailScreen::statusActions(QWidget* parent)
{
    auto* actions = new QWidget(parent);
    actions->setObjectName(QStringLiteral("statusActions"));
    auto* column = new QVBoxLayout(actions);
    switch (m_competition.status) {
    case competition::CompetitionStatus::created: {
        auto* line = new QWidget(actions);
        line->setObjectName(QStringLiteral("createdLine"));
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        auto* setUp = makeButton(QStringLiteral("setUpEvents"), QStringLiteral("Set Up Events"), line);
        setUp->setStyleSheet(QStringLiteral(
            "QPushButton { background: transparent; border: 1px solid #FF6B35; color: #FF6B35; }"));
        connect(setUp, &QPushButton::clicked, this, [this] { openEventSetup(); });
        lineLayout->addWidget(setUp, 1);
        column->addWidget(line);
        // Started but not waited for. The "Set Up Events" button just added stays in the line
        // unless the query finds events, in which case it is replaced.
        fillCreatedLine(line);
        auto* open = makeButton(
            QStringLiteral("openRegistration"), QStringLiteral("Open Registration"), actions, kBlue);
        connect(open, &QPushButton::clicked, this,
            [this] { changeCompetitionStatus(competition::CompetitionStatus::registration); });
        column->addWidget(open);
        break;
    }
    case competition::CompetitionStatus::registration: {
        auto* close = makeButton(QStringLiteral("closeRegistration"),
            QStringLiteral("Close Registration & Set Up Relays"), actions, kGreen);
        // The kit's painted lock in the ink of the button's words on its green.
        close->setIcon(shell::kitIcon(shell::KitIcon::lock, shell::readableTextOn(kGreen), 18));
        close->setIconSize(QSize(18, 18));
        connect(close, &QPushButton::clicked, this, [this] { closeRegistration(); });
        column->addWidget(close);
        break;
    }
    case competition::CompetitionStatus::active: {
        auto* row = new QHBoxLayout;
        auto* relays
            = makeButton(QStringLiteral("setUpRelays"), QStringLiteral("Set Up Relays"), actions, kOrange);
        connect(relays, &QPushButton::clicked, this,
            [this] { openAndReload(buildRelaySetupScreen(m_services.screens, m_competition), false); });
        auto* complete = makeButton(QStringLiteral("completeCompetition"), QStringLiteral("Complete"),
            actions, QColor(0x61, 0x61, 0x61));
        connect(complete, &QPushButton::clicked, this,
            [this] { changeCompetitionStatus(competition::CompetitionStatus::completed); });
        row->addWidget(relays, 1);
        row->addWidget(complete);
        column->addLayout(row);
        break;
    }
    case competition::CompetitionStatus::completed:
        break;
    }
    return actions;
}

// Swaps the setup button for a count and an edit button when the competition has events. The line
// comes as a guarded pointer because another rebuild may discard it during the query; the answer
// is then dropped, and the newer line has a query of its own.
QCoro::Task<> CompetitionDetailScreen::fillCreatedLine(QPointer<QWidget> line)
{
    // Its own query on every rebuild; the rebuild does not wait for it.
    const QList<competition::CompEvent> events
        = co_await m_services.repository->getCompEvents(m_competition.id);
    if (!line || events.isEmpty()) {
        co_return;
    }
    auto* layout = line->layout();
    // takeAt hands over the layout's item but not the widget inside, which still belongs to the
    // line. Without deleting both, the old button would remain on the line beside its replacement.
    // The loop ends when takeAt finds nothing and returns null.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(makeSignedLine(QStringLiteral("eventsConfigured"), shell::KitIcon::calendar,
        QStringLiteral("%1 events configured").arg(events.size()), line));
    auto* edit = makeButton(QStringLiteral("editEvents"), QStringLiteral("Edit"), line);
    edit->setFlat(true);
    connect(edit, &QPushButton::clicked, this, [this] { openEventSetup(); });
    layout->addWidget(edit);
}

QWidget* CompetitionDetailScreen::eventsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("eventsSection"));
    auto* column = new QVBoxLayout(section);
    auto* header = new QHBoxLayout;
    header->addWidget(makeLabel(QStringLiteral("eventsTitle"), QStringLiteral("Events"), section, 16, true));
    header->addWidget(makeLabel(QStringLiteral("eventsCount"), QStringLiteral("(%1)").arg(m_events.size()),
        section, 0, false, kGrey));
    header->addStretch(1);
    // The same two statuses decide in eventCard whether an event can be edited or deleted, so a
    // change to this rule has to be made in both methods.
    const bool editable = m_competition.status == competition::CompetitionStatus::created
        || m_competition.status == competition::CompetitionStatus::registration;
    if (editable) {
        auto* add = makeButton(QStringLiteral("addEventsButton"), QStringLiteral("\u2295"), section);
        // An orange sign on no face: the buttons' usual orange face would swallow it.
        add->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; color: #FF6B35; }"));
        connect(add, &QPushButton::clicked, this, [this] { addEvents(); });
        header->addWidget(add);
    }
    column->addLayout(header);
    if (m_events.isEmpty()) {
        auto* empty = new QFrame(section);
        empty->setObjectName(QStringLiteral("noEventsCard"));
        empty->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(empty);
        v->addWidget(makeSignLabel(QStringLiteral("noEventsIcon"), shell::KitIcon::ball, empty, 32), 0,
            Qt::AlignCenter);
        v->addWidget(makeLabel(QStringLiteral("noEventsText"), QStringLiteral("No events added yet"), empty),
            0, Qt::AlignCenter);
        auto* add = makeButton(QStringLiteral("addEventButton"), QStringLiteral("Add Event"), empty);
        connect(add, &QPushButton::clicked, this, [this] { addEvents(); });
        v->addWidget(add, 0, Qt::AlignCenter);
        column->addWidget(empty);
    }
    for (const competition::CompEvent& event : m_events) {
        column->addWidget(eventCard(event, section));
    }
    return section;
}

// Draws one event. The lambdas each keep their own copy of it, because m_events is replaced by
// every load and a reference into it would not last as long as the card.
QWidget* CompetitionDetailScreen::eventCard(const competition::CompEvent& event, QWidget* parent)
{
    auto* card = new TapCard(
        [this, event] {
            openAndReload(buildEventLeaderboardScreen(m_services.screens, m_competition, event), false);
        },
        parent);
    card->setObjectName(QStringLiteral("eventCard_") + event.id);
    auto* column = new QVBoxLayout(card);
    auto* first = new QHBoxLayout;
    first->addWidget(makeLabel(
        QStringLiteral("eventShortLabel"), competition::compEventShortLabel(event), card, 11, true, kOrange));
    auto* title = makeLabel(QStringLiteral("eventTitle"), competition::compEventTitle(event), card, 0, true);
    title->setMinimumWidth(40);
    // The title's own length is ignored, so a long one is cut off instead of pushing the chip and
    // the buttons out of the card. The minimum width of 40 keeps a part of it visible.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(title, 1);
    if (event.finalsEnabled) {
        first->addWidget(makeLabel(QStringLiteral("finalsChip"), QStringLiteral("Finals"), card, 11, true,
            QColor(0xA3, 0x71, 0xF7)));
    }
    if (m_competition.status == competition::CompetitionStatus::created
        || m_competition.status == competition::CompetitionStatus::registration) {
        auto* edit = makeIconButton(QStringLiteral("editEvent"), shell::KitIcon::pencil,
            QStringLiteral("Edit"), card, card->palette().color(QPalette::WindowText));
        connect(edit, &QPushButton::clicked, this, [this, event] { editEvent(event); });
        // The red sign on the card itself: on the orange face it read at 1.6 : 1.
        auto* remove = makeIconButton(QStringLiteral("deleteEvent"), shell::KitIcon::bin,
            QStringLiteral("Delete"), card, shell::palette::error);
        connect(remove, &QPushButton::clicked, this, [this, event] { deleteEvent(event); });
        first->addWidget(edit);
        first->addWidget(remove);
    }
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addWidget(makeLabel(QStringLiteral("eventMatch"),
        QStringLiteral("Match: ") + competition::matchTypeLabel(event.matchType), card));
    // An event without an entry in the counts has no registrations. It reads "0 players
    // registered" in grey without a line; from 1 on the text is blue and underlined. The link
    // opens the registrations in either case.
    const int n = m_registrationCounts.value(event.id, 0);
    auto* link = makeButton(QStringLiteral("registrationLink"),
        plural(n, QStringLiteral("player")) + QStringLiteral(" registered"), card);
    link->setFlat(true);
    // A link, drawn on the card itself: grey or blue text on an orange face is not readable.
    link->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; %2 }")
                            .arg(n >= 1 ? QStringLiteral("#2196F3") : QStringLiteral("#8B949E"),
                                n >= 1 ? QStringLiteral("text-decoration: underline;") : QString()));
    connect(link, &QPushButton::clicked, this, [this, event] {
        openAndReload(buildEventRegistrationsScreen(m_services.screens, m_competition, event), false);
    });
    second->addWidget(link);
    second->addStretch(1);
    column->addLayout(second);
    return card;
}

// Opens a screen, waits for it to close and loads everything again, without asking whether
// anything was changed there. With onlyWhenShown the load is skipped if this screen is not the one
// in view by then; without it, being alive is enough.
QCoro::Task<> CompetitionDetailScreen::openAndReload(QWidget* screen, bool onlyWhenShown)
{
    QPointer<CompetitionDetailScreen> self(this);
    co_await pushAndWait(this, screen);
    if (!self || (onlyWhenShown && !isStillShown(self.data()))) {
        co_return;
    }
    co_await self->loadCompetitionDetail();
}

// Takes ownership of the page and does not wait for it, so closing it causes no reload. Without a
// navigator nobody else would free the page, hence the delete.
void CompetitionDetailScreen::openPage(QWidget* screen)
{
    if (auto* nav = shell::Navigator::of(this)) {
        nav->push(screen);
    } else {
        delete screen;
    }
}

QCoro::Task<> CompetitionDetailScreen::toggleUsbBackup()
{
    // The cast gives null both when there is no service and when it is of another kind, and both
    // end at the "not available" page. The shared pointer also keeps the service alive while the
    // dialogs below are open.
    auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(m_services.usbBackup);
    if (!usb) {
        openPage(new shell::NotAvailablePage(QStringLiteral("USB backup")));
        co_return;
    }
    QPointer<CompetitionDetailScreen> self(this);
    auto* button = m_bar->findChild<QToolButton*>(QStringLiteral("usbBackup"));
    // The service itself is asked and not m_usbBackupActive, which merely records what this screen
    // last saw.
    if (!usb->isUsbBackupActive()) {
        const std::optional<competition::Competition> competition = m_competition;
        const bool taken = co_await range::usb_backup::setUpUsbBackup(this, usb, competition);
        // The icon and the member change only after the setup reports success. If it reports
        // false, both stay as they were, and the same holds for the disconnect below.
        if (self && taken) {
            m_usbBackupActive = true;
            m_bar->showUsbBackupState(button, true);
            showSnack(this, QStringLiteral("USB backup enabled"), QColor(0x4C, 0xAF, 0x50));
        }
        co_return;
    }
    const bool stopped = co_await range::usb_backup::disconnectUsbBackup(this, usb);
    if (self && stopped) {
        m_usbBackupActive = false;
        m_bar->showUsbBackupState(button, false);
    }
}

} // namespace tarvex::range::contest

#include "moc_competition_detail_screen.cpp"
