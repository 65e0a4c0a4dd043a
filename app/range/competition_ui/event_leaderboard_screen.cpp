/*
 * Shows one event's roster as counters, a ranked list and the players still waiting. The fetched
 * rows are the shared state: load() replaces them as a whole, and rebuild() clears the drawn
 * content and recreates it from them, so the counters and sections agree with each other. Loading
 * starts in the constructor and is repeated on reload and after the entries screen has been
 * visited. The menu also produces two PDF documents and passes the file to the share action. The
 * coroutines can outlast the widget, so they test a guarded pointer after a wait before they use
 * the screen again.
 */
#include "range/competition_ui/event_leaderboard_screen.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/exchange/results_exports.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/match_views.h"
#include "platform/error_text.h"
#include "shell/system_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

// Places count from one: 1, 2 and 3 get gold, silver and bronze, while 4 and everything beyond
// fall through to white.
QColor placeColour(int place)
{
    switch (place) {
    case 1:
        return QColor(0xFF, 0xD7, 0x00);
    case 2:
        return QColor(0xC0, 0xC0, 0xC0);
    case 3:
        return QColor(0xCD, 0x7F, 0x32);
    default:
        return QColor(Qt::white);
    }
}

// A row with bib 12 and name Asha gives "12 · Asha"; without a bib the name stands alone, and a
// row without a name shows "Unknown". The cast makes the bib print as a whole number, and the name
// is filled in last so that a percent sign inside it is not taken for a placeholder.
QString nameLine(const Json& row)
{
    const QString name = competition::rowHas(row, "name") ? competition::rowText(row, "name") : QStringLiteral("Unknown");
    if (competition::rowHas(row, "bibNumber")) {
        return QStringLiteral("%1 · %2").arg(qint64(competition::rowNumber(row, "bibNumber"))).arg(name);
    }
    return name;
}

// The object name goes on the outer box because the labels inside share the same two names in each
// counter; a lookup has to start from the box to reach the right number.
QWidget* counter(
    const QString& objectName, int value, const QString& label, const QColor& colour, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(
        makeLabel(QStringLiteral("counterValue"), QString::number(value), box, 22, true, colour), 0,
        Qt::AlignCenter);
    layout->addWidget(makeLabel(QStringLiteral("counterLabel"), label, box, 10), 0, Qt::AlignCenter);
    return box;
}

} // namespace

// The title is read from m_event and not from the event parameter, which has been moved from by
// then. The match number wins when there is one, and the short label stands in otherwise.
EventLeaderboardScreen::EventLeaderboardScreen(
    CompetitionUiServices services, competition::Competition competition, competition::CompEvent event, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_event(std::move(event))
    , m_bar(new CompetitionTitleBar(m_event.matchNumber.value_or(competition::compEventShortLabel(m_event)), this))
    , m_spinner(new QProgressBar(this))
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("eventLeaderboardScreen"));
    auto* layout = layOutScreen(this, m_bar);
    auto* menuButton
        = m_bar->addAction(QStringLiteral("leaderboardMenu"), QStringLiteral("\u22EE"), QString());
    auto* menu = new QMenu(menuButton);
    // Each key serves twice: as the suffix of the action's object name, such as "menu_results",
    // and as the argument runMenuEntry() compares. Renaming one here means renaming it there.
    for (const auto& [key, title] :
        { std::pair { "startlist", "Start List PDF" }, std::pair { "results", "Results PDF" },
            std::pair { "entries", "Manage entries" }, std::pair { "reload", "Reload" } }) {
        QAction* action = menu->addAction(QString::fromLatin1(title));
        const QString value = QString::fromLatin1(key);
        action->setObjectName(QStringLiteral("menu_") + value);
        // The key is captured by copy since the loop variable is gone when the action fires. The
        // returned task is dropped on purpose of the signal: a QCoro task starts at once and runs
        // on without being awaited.
        connect(action, &QAction::triggered, this, [this, value] { runMenuEntry(value); });
    }
    menuButton->setMenu(menu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    // An empty range makes Qt draw a busy indicator, as the length of the fetch is not known.
    m_spinner->setRange(0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    // Lets the body follow the width of the scroll area and grow with its rows; otherwise it would
    // keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_body);
    m_content = new QVBoxLayout(m_body);
    layout->addWidget(scroll, 1);
    // m_loading starts out true, so this pass shows the spinner and draws no rows. It needs
    // m_content and the scroll area, so it has to stay below them. The fetch is started after it
    // and not awaited, because a constructor cannot suspend.
    rebuild();
    load();
}

bool EventLeaderboardScreen::useDecimalScores() const
{
    return competition::usesDecimalOnly(m_competition, m_event);
}

// Rows with no shots are dropped before ordering, and the event's rule set decides the order. The
// index in the returned list later becomes the printed place, so callers must not reorder it.
QList<Json> EventLeaderboardScreen::firedRows() const
{
    QList<Json> fired;
    for (const Json& row : m_rows) {
        if (competition::rowNumber(row, "shotsFired") > 0) {
            fired << row;
        }
    }
    return leaderboardOrder(fired, m_event.ruleSet);
}

// The spinner is put up before the first suspension. Rows from an earlier load stay in m_rows
// during the wait but are not drawn, and they are replaced only when the new roster has arrived.
QCoro::Task<> EventLeaderboardScreen::load()
{
    // Becomes null if the widget is destroyed during the wait, which a plain this pointer could
    // not tell.
    QPointer<EventLeaderboardScreen> self(this);
    m_loading = true;
    rebuild();
    // The id and the repository handle are copied into the coroutine's frame, so the pending call
    // does not lean on members of a screen that may be gone.
    const QString eventId = m_event.id;
    const auto repository = m_services.repository;
    const QList<Json> rows = co_await repository->getEventRoster(eventId);
    if (!self) {
        co_return;
    }
    m_rows = rows;
    // Must be cleared before rebuild(), which stops early while loading is set.
    m_loading = false;
    rebuild();
}

// The key is taken by value because the coroutine still needs it after suspending, when a caller's
// string may no longer exist. Any key other than "reload", "entries" and "startlist" ends up
// producing the results document.
QCoro::Task<> EventLeaderboardScreen::runMenuEntry(QString key)
{
    QPointer<EventLeaderboardScreen> self(this);
    if (key == QLatin1String("reload")) {
        co_await load();
        co_return;
    }
    if (key == QLatin1String("entries")) {
        QWidget* entries = buildEventRegistrationsScreen(m_services.screens, m_competition, m_event);
        // Registrations may have been changed on the entries screen, so the roster is fetched
        // again once the wait is over, provided this screen still exists.
        co_await pushAndWait(this, entries);
        if (self) {
            co_await load();
        }
        co_return;
    }
    const bool startList = key == QLatin1String("startlist");
    const QString kind = startList ? QStringLiteral("Start List") : QStringLiteral("Results");
    // These copies serve both the document call and the subject line below, neither of which then
    // depends on the members during the wait.
    const competition::Competition competition = m_competition;
    const competition::CompEvent event = m_event;
    const auto documents = m_services.documents;
    const auto actions = m_services.actions;
    try {
        QString path;
        if (startList) {
            path = co_await documents->startList(competition, event);
        } else {
            path = co_await documents->matchResults(competition, event);
        }
        if (!self) {
            co_return;
        }
        // A competition named Spring Open with match number M12 gives the subject "Spring Open —
        // M12 Results".
        const QString subject = competition.name + QStringLiteral(" — ")
            + event.matchNumber.value_or(competition::compEventShortLabel(event)) + QLatin1Char(' ') + kind;
        // A missing share service and a refused share are turned into an exception so that they
        // reach the user through the same message as a failed PDF.
        if (!actions || !actions->share(path, subject)) {
            throw std::runtime_error("the document could not be shared");
        }
    } catch (const std::exception& e) {
        // The exception can come straight out of the wait, before the check inside the try block
        // was reached, so the screen has to be tested again here.
        if (self) {
            showSnack(
                this, kind + QStringLiteral(" PDF failed: ") + tarvex::errorText(e), snackColours::failure);
        }
    }
}

// Can be called repeatedly, as the old items go first. The header is drawn whenever loading is
// over; an empty roster gets a notice in place of the sections, and a section without rows is left
// out.
void EventLeaderboardScreen::rebuild()
{
    m_spinner->setVisible(m_loading);
    // The scroll area puts the body inside its viewport, so the scroll area itself is two parents
    // up. Hiding that one also removes its frame and scroll bars.
    m_body->parentWidget()->parentWidget()->setVisible(!m_loading);
    // Done before the loading check, so that old rows are cleared as soon as a new load begins.
    retireItems(m_content);
    if (m_loading) {
        return;
    }
    QList<Json> assigned;
    QList<Json> unassigned;
    for (const Json& row : m_rows) {
        // The assignment is tested first, so the shot count matters only for assigned players.
        // Those who have both an assignment and shots go into neither list, because firedRows()
        // picks them up.
        if (!competition::rowHas(row, "assignmentId")) {
            unassigned << row;
        } else if (competition::rowNumber(row, "shotsFired") <= 0) {
            assigned << row;
        }
    }
    const QList<Json> fired = firedRows();
    auto* header = new QWidget(m_body);
    header->setObjectName(QStringLiteral("headerCard"));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->addWidget(
        makeLabel(QStringLiteral("eventTitle"), competition::compEventTitle(m_event), header, 16, true));
    headerLayout->addWidget(makeLabel(QStringLiteral("eventLine"),
        m_competition.name + QStringLiteral(" · ") + competition::matchTypeLabel(m_event.matchType), header));
    auto* counters = new QHBoxLayout;
    counters->addWidget(counter(QStringLiteral("registeredCounter"), int(m_rows.size()),
        QStringLiteral("Registered"), QColor(Qt::white), header));
    // Counts everybody with an assignment, including those who have fired. With 10 rows, 3 of them
    // unassigned, and 4 assigned players who have fired, the counters read 10, 7 and 4, while the
    // waiting section below lists 3.
    counters->addWidget(counter(QStringLiteral("assignedCounter"), int(m_rows.size() - unassigned.size()),
        QStringLiteral("Assigned"), QColor(0x21, 0x96, 0xF3), header));
    counters->addWidget(counter(QStringLiteral("firedCounter"), int(fired.size()), QStringLiteral("Fired"),
        QColor(0x4C, 0xAF, 0x50), header));
    headerLayout->addLayout(counters);
    m_content->addWidget(header);
    if (m_rows.isEmpty()) {
        m_content->addWidget(makeLabel(
            QStringLiteral("noPlayers"), QStringLiteral("No players registered for this event"), m_body));
        // The stretch takes up the spare height; without it the layout would spread the header and
        // the notice apart.
        m_content->addStretch(1);
        return;
    }
    // Each section's title leads with the kit's sign in the title's ink: the range machine's fonts
    // drew the medal, hourglass and circle characters in colour or as empty boxes.
    const auto section
        = [this](const QString& objectName, shell::KitIcon sign, const QString& title, const QString& count) {
              auto* line = new QWidget(m_body);
              line->setObjectName(objectName);
              auto* layout = new QHBoxLayout(line);
              QLabel* titleLabel = makeLabel(QStringLiteral("sectionTitle"), title, line, 13, true);
              // The sign takes its colour from the title label's palette, which is why the title
              // is created first although it is placed second.
              layout->addWidget(makeSignLabel(QStringLiteral("sectionSign"), sign, line, 16,
                  titleLabel->palette().color(QPalette::WindowText)));
              layout->addWidget(titleLabel, 1);
              layout->addWidget(makeLabel(QStringLiteral("sectionCount"), count, line));
              m_content->addWidget(line);
          };
    if (!fired.isEmpty()) {
        section(QStringLiteral("leaderboardSection"), shell::KitIcon::medal, QStringLiteral("Leaderboard"),
            QStringLiteral("%1 fired").arg(fired.size()));
        // The place is simply the list index plus one, so two rows with equal scores still get
        // consecutive numbers.
        for (int i = 0; i < fired.size(); ++i) {
            m_content->addWidget(leaderboardRow(fired.at(i), i + 1, m_body));
        }
    }
    if (!assigned.isEmpty()) {
        // Ordered by relay, then by lane: relay 1 lane 9 comes before relay 2 lane 1. Rows equal
        // in both keep their roster order because the sort is stable.
        std::stable_sort(assigned.begin(), assigned.end(), [](const Json& a, const Json& b) {
            if (competition::rowNumber(a, "relayNumber") != competition::rowNumber(b, "relayNumber")) {
                return competition::rowNumber(a, "relayNumber") < competition::rowNumber(b, "relayNumber");
            }
            return competition::rowNumber(a, "laneNumber") < competition::rowNumber(b, "laneNumber");
        });
        section(QStringLiteral("assignedSection"), shell::KitIcon::hourglass,
            QStringLiteral("Assigned — not yet fired"), QString::number(assigned.size()));
        for (const Json& row : assigned) {
            m_content->addWidget(waitingRow(row, m_body));
        }
    }
    if (!unassigned.isEmpty()) {
        // The names are compared as plain strings, without regard to language and with case
        // counting: "Zara" comes before "adam". Players of the same name stay in roster order.
        std::stable_sort(unassigned.begin(), unassigned.end(),
            [](const Json& a, const Json& b) { return competition::rowText(a, "name") < competition::rowText(b, "name"); });
        section(QStringLiteral("unassignedSection"), shell::KitIcon::person, QStringLiteral("Unassigned"),
            QString::number(unassigned.size()));
        for (const Json& row : unassigned) {
            m_content->addWidget(waitingRow(row, m_body));
        }
    }
    m_content->addStretch(1);
}

// A player marked dns or dnf keeps a card but loses the place number, turns grey and gets a red
// badge with the status; dns also strikes the name through. The score and inner tens are printed
// for these rows too.
QWidget* EventLeaderboardScreen::leaderboardRow(const Json& row, int position, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("leaderboardRow"));
    auto* layout = new QHBoxLayout(card);
    const QString status = competition::rowText(row, "status");
    const bool out = status == QLatin1String("dns") || status == QLatin1String("dnf");
    layout->addWidget(makeLabel(QStringLiteral("place"),
        out ? QString() : QStringLiteral("#%1").arg(position), card, 14, true, placeColour(position)));
    auto* texts = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    auto* name = makeLabel(
        QStringLiteral("nameLine"), nameLine(row), card, 0, true, out ? QColor(Qt::gray) : QColor());
    if (status == QLatin1String("dns")) {
        // A widget's font can only be read, so it is copied, changed and set again.
        QFont font = name->font();
        font.setStrikeOut(true);
        name->setFont(font);
    }
    nameRow->addWidget(name);
    if (out) {
        nameRow->addWidget(makeLabel(
            QStringLiteral("statusBadge"), status.toUpper(), card, 9, true, QColor(0xF4, 0x43, 0x36)));
    }
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    QStringList below;
    // Only parts that exist go into the list, so no stray separator appears: club Delta with relay
    // 2 gives "Delta · R2", and relay 2 alone gives "R2".
    if (!competition::rowText(row, "club").isEmpty()) {
        below << competition::rowText(row, "club");
    }
    if (competition::rowHas(row, "relayNumber")) {
        below << QStringLiteral("R%1").arg(qint64(competition::rowNumber(row, "relayNumber")));
    }
    texts->addWidget(makeLabel(QStringLiteral("clubLine"), below.join(QStringLiteral(" · ")), card, 10));
    layout->addLayout(texts, 1);
    // Both totals are handed over, and the flag from useDecimalScores() tells scoreText() which
    // kind of scoring applies to this event.
    layout->addWidget(makeLabel(QStringLiteral("score"),
        scoreText(useDecimalScores(), competition::rowNumber(row, "totalScore"), competition::rowNumber(row, "totalDecimalScore")),
        card, 14, true, QColor(0xFF, 0x98, 0x00)));
    layout->addWidget(makeLabel(
        QStringLiteral("innerTens"), QStringLiteral("%1x").arg(qint64(competition::rowNumber(row, "innerTens"))), card));
    return card;
}

// Serves both waiting sections. The row's own assignment decides the chip, so the caller need not
// say which section it is filling: an assigned row reads, for example, "Relay 2 · Lane 14", any
// other "Unassigned".
QWidget* EventLeaderboardScreen::waitingRow(const Json& row, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("waitingRow"));
    auto* layout = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeLabel(QStringLiteral("nameLine"), nameLine(row), card, 0, true));
    if (!competition::rowText(row, "club").isEmpty()) {
        texts->addWidget(makeLabel(QStringLiteral("clubLine"), competition::rowText(row, "club"), card, 10));
    }
    layout->addLayout(texts, 1);
    if (competition::rowHas(row, "assignmentId")) {
        layout->addWidget(makeLabel(QStringLiteral("laneChip"),
            QStringLiteral("Relay %1 · Lane %2")
                .arg(qint64(competition::rowNumber(row, "relayNumber")))
                .arg(qint64(competition::rowNumber(row, "laneNumber"))),
            card, 10, false, QColor(0x21, 0x96, 0xF3)));
    } else {
        layout->addWidget(makeLabel(
            QStringLiteral("laneChip"), QStringLiteral("Unassigned"), card, 10, false, QColor(Qt::gray)));
    }
    return card;
}

} // namespace tarvex::range::contest

#include "moc_event_leaderboard_screen.cpp"
