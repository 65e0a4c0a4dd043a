/*
 * Lists stored practice sessions under up to five filters and lets the user tick rows to delete or
 * to share as CSV. A changed selection ends in refresh(), which redraws from the members; a
 * changed filter goes through load(), which queries the repositories, swaps in the results and
 * refreshes. Dialogs and queries are mostly awaited in coroutines, so the screen may be gone when
 * they resume; a QPointer taken beforehand tells.
 */
#include "analysis/sessions/practice_sessions_screen.h"
#include "platform/exported_file.h"

#include "analysis/sessions/stored_session_dialogs.h"
#include "analysis/sessions/stored_session_texts.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "players/player_repository.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/session_csv.h"
#include "training/session_repository.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

namespace tarvex::analysis
{

namespace
{

constexpr int kPracticeSnackMs = 4000;
const QColor kSelectedTint { 0x58, 0xA6, 0xFF, 0x33 };

// Indexes into m_body, so they must follow the order in which the constructor adds the pages.
enum PracticeBodyPage { practiceSpinner, practiceEmpty, practiceList };
// Indexes m_chips, m_chipClears, kChipNames and the two arrays in refresh(); clearFilter()
// switches on the same values. A new filter needs the same position in each, and the literal 5
// raised wherever it sizes an array or ends a loop.
enum PracticeChip { playerChip, eventChip, fromChip, toChip, minScoreChip };

const char* const kChipNames[5] = { "playerChip", "eventChip", "fromChip", "toChip", "minScoreChip" };

// The bar's signs are drawn by the program, so they read the same on every desktop.
QToolButton* practiceAction(const QString& text, const QString& name, shell::KitIcon sign, QWidget* parent,
    const QColor& ink = shell::palette::text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(text);
    button->setText(text);
    button->setIcon(shell::kitIcon(sign, ink, 24));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    return button;
}

// A row the user taps to tick or untick its session.
class PracticeSessionRow : public QFrame
{
public:
    std::function<void()> tapped;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A tap counts only when the left button is let go inside the row, so a press dragged off
        // it changes nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && tapped) {
            // This ends in rebuildRows(), which discards this very row. The base handler below
            // still runs on the object, which is why rows go through deleteLater() and not delete.
            tapped();
        }
        QFrame::mouseReleaseEvent(event);
    }
};

} // namespace

// Builds the bar, the filter strip and the stacked body before the first refresh(), which uses
// these widgets without null checks. Slots that start a coroutine drop the returned task: QCoro
// tasks start at once and run on after the task object is gone.
PracticeSessionsScreen::PracticeSessionsScreen(std::shared_ptr<training::SessionRepository> sessions,
    std::shared_ptr<players::PlayerRepository> players, std::shared_ptr<shell::SystemActions> actions,
    QWidget* parent)
    : QWidget(parent)
    , m_sessionRepository(std::move(sessions))
    , m_playerRepository(std::move(players))
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
{
    setObjectName(QStringLiteral("practiceSessionsScreen"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    auto* back = practiceAction(
        QStringLiteral("Back"), QStringLiteral("backButton"), shell::KitIcon::arrowBack, bar);
    connect(back, &QToolButton::clicked, this, [this] {
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    barLayout->addWidget(back);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("practiceSessionsTitle"));
    m_title->setProperty("role", QStringLiteral("title"));
    barLayout->addWidget(m_title, 1);
    m_selectAll = practiceAction(
        QStringLiteral("Select all"), QStringLiteral("selectAll"), shell::KitIcon::checkCircle, bar);
    // The button is hidden while anything is ticked, so a click finds an empty selection and ticks
    // the whole list.
    connect(m_selectAll, &QToolButton::clicked, this, [this] {
        m_selection.selectAll(m_sessions);
        refresh();
    });
    m_refresh
        = practiceAction(QStringLiteral("Refresh"), QStringLiteral("refresh"), shell::KitIcon::refresh, bar);
    connect(m_refresh, &QToolButton::clicked, this, [this] { load(); });
    m_export = practiceAction(
        QStringLiteral("Export CSV"), QStringLiteral("exportCsv"), shell::KitIcon::send, bar);
    connect(m_export, &QToolButton::clicked, this, [this] { exportSelectedCsv(); });
    m_delete = practiceAction(QStringLiteral("Delete"), QStringLiteral("deleteSelected"), shell::KitIcon::bin,
        bar, shell::palette::error);
    m_delete->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::error.name()));
    connect(m_delete, &QToolButton::clicked, this, [this] { deleteSelected(); });
    m_clearSelection = practiceAction(
        QStringLiteral("Clear selection"), QStringLiteral("clearSelection"), shell::KitIcon::close, bar);
    connect(m_clearSelection, &QToolButton::clicked, this, [this] {
        m_selection.clear();
        refresh();
    });
    for (QToolButton* action : { m_selectAll, m_refresh, m_export, m_delete, m_clearSelection }) {
        barLayout->addWidget(action);
    }
    root->addWidget(bar);

    auto* filters = new QWidget(this);
    auto* filterLayout = new QHBoxLayout(filters);
    for (int chip = 0; chip < 5; ++chip) {
        m_chips[chip] = new QPushButton(filters);
        m_chips[chip]->setObjectName(QString::fromLatin1(kChipNames[chip]));
        m_chips[chip]->setCheckable(true);
        filterLayout->addWidget(m_chips[chip]);
        m_chipClears[chip] = new QToolButton(filters);
        m_chipClears[chip]->setObjectName(QString::fromLatin1(kChipNames[chip]) + QStringLiteral("Clear"));
        // The kit's painted cross: the fonts drew the multiplication-cross character in colour or as a box.
        m_chipClears[chip]->setIcon(
            shell::kitIcon(shell::KitIcon::close, shell::palette::text, kChipClearSignSize));
        m_chipClears[chip]->setIconSize(QSize(kChipClearSignSize, kChipClearSignSize));
        m_chipClears[chip]->setToolTip(QStringLiteral("Clear"));
        m_chipClears[chip]->setAutoRaise(true);
        filterLayout->addWidget(m_chipClears[chip]);
        connect(m_chipClears[chip], &QToolButton::clicked, this, [this, chip] { clearFilter(chip); });
    }
    connect(m_chips[playerChip], &QPushButton::clicked, this, [this] { pickPlayerFilter(); });
    connect(m_chips[eventChip], &QPushButton::clicked, this, [this] { pickEventFilter(); });
    connect(m_chips[fromChip], &QPushButton::clicked, this, [this] { pickDateFilter(true); });
    connect(m_chips[toChip], &QPushButton::clicked, this, [this] { pickDateFilter(false); });
    connect(m_chips[minScoreChip], &QPushButton::clicked, this, [this] { pickMinScoreFilter(); });
    m_clearFilters = new QPushButton(shell::kitIcon(shell::KitIcon::broom, shell::palette::text, 18),
        QStringLiteral("Clear filters"), filters);
    m_clearFilters->setObjectName(QStringLiteral("clearFilters"));
    m_clearFilters->setFlat(true);
    connect(m_clearFilters, &QPushButton::clicked, this, [this] {
        m_filters = {};
        load();
    });
    filterLayout->addWidget(m_clearFilters);
    filterLayout->addStretch(1);
    m_count = new QLabel(filters);
    m_count->setObjectName(QStringLiteral("sessionCount"));
    filterLayout->addWidget(m_count);
    root->addWidget(filters);

    m_body = new QStackedWidget(this);
    auto* spinner = new QProgressBar(m_body);
    spinner->setObjectName(QStringLiteral("loadingSpinner"));
    spinner->setRange(0, 0);
    m_body->addWidget(spinner);
    auto* empty = new QLabel(QStringLiteral("No sessions match the current filters."), m_body);
    empty->setObjectName(QStringLiteral("emptyText"));
    empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(empty);
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("sessionRows"));
    m_rows = new QVBoxLayout(list);
    // The stretch stays the last item: it pushes the rows to the top, and rebuildRows() counts on
    // it being there.
    m_rows->addStretch(1);
    scroll->setWidget(list);
    m_body->addWidget(scroll);
    root->addWidget(m_body, 1);

    refresh();
    load();
}

PracticeSessionsScreen::~PracticeSessionsScreen() = default;

bool PracticeSessionsScreen::isShown() const
{
    return shell::isOnNavigator(this);
}

// Drops the message when the screen is off the navigator or no messenger is found, so callers need
// no check of their own.
void PracticeSessionsScreen::showSnack(const QString& text, const QColor& colour)
{
    if (!isShown()) {
        return;
    }
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, colour, kPracticeSnackMs);
    }
}

// Looks only among the players that the last finished load() fetched; a session of any other
// player is shown as Unknown.
QString PracticeSessionsScreen::playerName(const QString& playerId) const
{
    const auto it = m_playersById.constFind(playerId);
    return it != m_playersById.cend() ? it->name : QStringLiteral("Unknown");
}

// Writes the visible state from m_selection, m_sessions, m_filters and m_loading, so it must
// follow a change to any of them. It replaces the rows too, so no pointer to a row's widgets may
// be kept across a call.
void PracticeSessionsScreen::refresh()
{
    const bool selecting = !m_selection.isEmpty();
    m_title->setText(selecting ? QStringLiteral("%1 selected").arg(m_selection.ids().size())
                               : QStringLiteral("PRACTICE SESSIONS"));
    m_selectAll->setVisible(!selecting);
    m_selectAll->setEnabled(!m_sessions.isEmpty());
    m_refresh->setVisible(!selecting);
    m_export->setVisible(selecting);
    m_delete->setVisible(selecting);
    m_clearSelection->setVisible(selecting);

    const QString texts[5] = { m_filters.playerChipText(), m_filters.eventChipText(),
        m_filters.fromChipText(), m_filters.toChipText(), m_filters.minScoreChipText() };
    // Whether a value is present decides, not the value itself: a minimum score of 0 still counts
    // as a set filter.
    const bool set[5] = { m_filters.player.has_value(), m_filters.event.has_value(),
        m_filters.from.has_value(), m_filters.to.has_value(), m_filters.minScore.has_value() };
    for (int chip = 0; chip < 5; ++chip) {
        m_chips[chip]->setText(texts[chip]);
        // A set filter is drawn as the theme's chosen chip: filled, in the text that reads on it.
        m_chips[chip]->setChecked(set[chip]);
        m_chipClears[chip]->setVisible(set[chip]);
    }
    m_clearFilters->setVisible(m_filters.anySet());
    m_count->setVisible(!m_sessions.isEmpty());
    m_count->setText(QStringLiteral("%1 sessions").arg(m_sessions.size()));
    rebuildRows();
}

QWidget* PracticeSessionsScreen::buildRow(const training::Session& session, QWidget* parent)
{
    const bool selected = m_selection.contains(session.id);
    auto* row = new PracticeSessionRow;
    row->setParent(parent);
    row->setObjectName(QStringLiteral("sessionRow_") + session.id);
    row->setProperty("selected", selected);
    row->setAutoFillBackground(selected);
    if (selected) {
        QPalette tinted = row->palette();
        tinted.setColor(QPalette::Window, kSelectedTint);
        row->setPalette(tinted);
    }
    // The handlers capture a copy of the id, because session refers into m_sessions, whose
    // contents load() replaces.
    const QString id = session.id;
    row->tapped = [this, id] { toggle(id); };
    auto* layout = new QHBoxLayout(row);
    auto* check = new QCheckBox(row);
    check->setObjectName(QStringLiteral("rowCheck"));
    check->setChecked(selected);
    // The signal clicked answers the user and not setChecked(). The box handles its own mouse
    // events, so the row's tapped does not run as well and undo the tick.
    connect(check, &QCheckBox::clicked, this, [this, id](bool ticked) {
        if (ticked) {
            m_selection.add(id);
        } else {
            m_selection.remove(id);
        }
        refresh();
    });
    layout->addWidget(check);
    auto* texts = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    auto* name = new QLabel(playerName(session.playerId), row);
    name->setObjectName(QStringLiteral("rowPlayer"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    top->addWidget(name, 1);
    auto* score = new QLabel(practiceSessionScoreText(session), row);
    score->setObjectName(QStringLiteral("rowScore"));
    score->setFont(bold);
    score->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::primary.name()));
    top->addWidget(score);
    texts->addLayout(top);
    auto* detail = new QLabel(practiceSessionDetailLine(session), row);
    detail->setObjectName(QStringLiteral("rowDetail"));
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    return row;
}

// Takes down the old rows first, whichever page follows, down to the one remaining item, the
// stretch: with three rows the count goes from 4 to 1.
void PracticeSessionsScreen::rebuildRows()
{
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        // Deferred: the row being tapped may be the one rebuilt.
        if (QWidget* widget = item->widget()) {
            // Hidden at once because deletion waits for the event loop; until then the old row
            // could still be painted among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Loading is tested before emptiness: m_sessions is still empty during the first load, and the
    // page would otherwise claim that nothing matches.
    if (m_loading) {
        m_body->setCurrentIndex(practiceSpinner);
        return;
    }
    if (m_sessions.isEmpty()) {
        m_body->setCurrentIndex(practiceEmpty);
        return;
    }
    int index = 0;
    for (const training::Session& session : m_sessions) {
        // Inserting at a running index keeps list order and the stretch last: two sessions take
        // positions 0 and 1, and the stretch moves to 2.
        m_rows->insertWidget(index++, buildRow(session, m_rows->parentWidget()));
    }
    m_body->setCurrentIndex(practiceList);
}

void PracticeSessionsScreen::toggle(const QString& id)
{
    m_selection.toggle(id);
    refresh();
}

QCoro::Task<> PracticeSessionsScreen::load()
{
    QPointer<PracticeSessionsScreen> self(this);
    m_loading = true;
    // m_sessions keeps its old contents while loading, so only the rows give way to the spinner;
    // the count and the bar go on showing the previous list.
    refresh();
    std::shared_ptr<players::PlayerRepository> playersRepo = m_playerRepository;
    std::shared_ptr<training::SessionRepository> sessionsRepo = m_sessionRepository;
    QList<players::Player> players;
    if (playersRepo) {
        players = co_await playersRepo->getRecentPlayers();
    }
    QHash<QString, players::Player> byId;
    for (const players::Player& player : players) {
        byId.insert(player.id, player);
    }
    const PracticeSessionFilters filters = m_filters;
    QList<training::Session> sessions;
    if (sessionsRepo) {
        // Named: GCC 12 mishandles a temporary inside a co_await expression.
        const std::optional<QString> playerId
            = filters.player ? std::optional(filters.player->id) : std::nullopt;
        sessions = co_await sessionsRepo->searchSessions(
            playerId, filters.event, filters.from, filters.to, filters.minScore);
    }
    // The pointer is tested first, since isShown() is a member call and must not run on a
    // destroyed screen.
    if (!self || !isShown()) {
        co_return;
    }
    m_playersById = std::move(byId);
    m_sessions = std::move(sessions);
    // Drops ticks on sessions the new list lacks. deleteSelected() works from the ids alone and
    // would otherwise delete sessions no longer on view. m_sessions must already hold the new list
    // here.
    m_selection.keepListed(m_sessions);
    m_loading = false;
    refresh();
}

void PracticeSessionsScreen::clearFilter(int chip)
{
    switch (chip) {
    case playerChip:
        m_filters.player.reset();
        break;
    case eventChip:
        m_filters.event.reset();
        break;
    case fromChip:
        m_filters.from.reset();
        break;
    case toChip:
        m_filters.to.reset();
        break;
    // Only minScoreChip gets here: the constructor passes 0 to 4, and the cases above take 0 to 3.
    default:
        m_filters.minScore.reset();
        break;
    }
    load();
}

QCoro::Task<> PracticeSessionsScreen::pickPlayerFilter()
{
    QPointer<PracticeSessionsScreen> self(this);
    const std::optional<players::Player> picked = co_await pickPlayer(this, m_playersById.values());
    if (!self || !isShown()) {
        co_return;
    }
    m_filters.player = picked;
    load();
}

QCoro::Task<> PracticeSessionsScreen::pickEventFilter()
{
    QPointer<PracticeSessionsScreen> self(this);
    const std::optional<training::EventType> picked = co_await pickEvent(this);
    if (!self || !isShown()) {
        co_return;
    }
    m_filters.event = picked;
    load();
}

// Serves both date chips, with the flag choosing which filter is read and written. The picker is
// called directly and not awaited, so the coroutine cannot suspend before it reaches load().
QCoro::Task<> PracticeSessionsScreen::pickDateFilter(bool from)
{
    QPointer<PracticeSessionsScreen> self(this);
    const QDate today = QDate::currentDate();
    const std::optional<QDateTime>& current = from ? m_filters.from : m_filters.to;
    const QDate initial = current ? current->date() : today;
    // The limits are the start of 2020 and 30 days ahead: on 10 June the last day is 10 July. The
    // initial day is the current filter's, or today when none is set.
    const std::optional<QDate> picked
        = m_actions->pickDate(QString(), QDate(2020, 1, 1), today.addDays(30), initial);
    if (!picked) {
        // Keeps the chip checked as it was.
        refresh();
        co_return;
    }
    // Widened to a whole day, so the same day picked for both ends spans 00:00:00 to 23:59:59 and
    // not a single instant.
    if (from) {
        m_filters.from = startOfPickedDay(*picked);
    } else {
        m_filters.to = endOfPickedDay(*picked);
    }
    co_await load();
    (void)self;
}

QCoro::Task<> PracticeSessionsScreen::pickMinScoreFilter()
{
    QPointer<PracticeSessionsScreen> self(this);
    const std::optional<double> picked = co_await askMinimumScore(this, m_filters.minScore);
    if (!self || !isShown()) {
        co_return;
    }
    m_filters.minScore = picked;
    load();
}

QCoro::Task<> PracticeSessionsScreen::deleteSelected()
{
    QPointer<PracticeSessionsScreen> self(this);
    // Copied before the question is asked, so what gets deleted is what the question counted, even
    // if the ticks change while it is open.
    const QStringList ids = m_selection.ids();
    if (ids.isEmpty()) {
        showSnack(QStringLiteral("Select at least one session"), shell::palette::secondary);
        co_return;
    }
    // Named: GCC 12 mishandles a braced temporary inside a co_await expression.
    const ConfirmTexts texts { QStringLiteral("Delete %1 session(s)?").arg(ids.size()),
        QStringLiteral("This permanently removes the selected sessions and their shots."),
        QStringLiteral("Cancel"), QStringLiteral("Delete"), true };
    const bool yes = co_await askToConfirm(this, texts);
    if (!self || !yes || !isShown()) {
        co_return;
    }
    std::shared_ptr<training::SessionRepository> repository = m_sessionRepository;
    if (repository) {
        // The loop uses only the local ids and repository, so it can run to the end even if the
        // screen is destroyed between two deletes.
        for (const QString& id : ids) {
            // A failed delete is logged by the repository; the next id follows.
            co_await repository->deleteSession(id);
        }
    }
    if (!self) {
        co_return;
    }
    // This also unticks sessions whose delete failed; keepListed() inside load() would leave those
    // ticked, as they are still listed.
    m_selection.clear();
    co_await load();
}

// Contains no co_await, so the whole export, file writing included, is done on the calling thread
// before the task is returned.
QCoro::Task<> PracticeSessionsScreen::exportSelectedCsv()
{
    const QList<training::Session> exported = m_selection.selectedOf(m_sessions);
    if (exported.isEmpty()) {
        showSnack(QStringLiteral("Select at least one session"), shell::palette::secondary);
        co_return;
    }
    // Building the CSV, writing the file and sharing it are covered together, so a std::exception
    // from any of them ends as one message.
    try {
        QHash<QString, QString> names;
        for (auto it = m_playersById.cbegin(); it != m_playersById.cend(); ++it) {
            names.insert(it.key(), it->name);
        }
        const QByteArray csv = training::sessionsCsv(exported, names).toUtf8();
        // The C locale keeps the digits in the file name plain ASCII under any user locale; the
        // time stamp runs down to the second.
        const QString path = Paths::temporary() + QStringLiteral("/practice_sessions_")
            + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss"))
            + QStringLiteral(".csv");
        writeExportedFile(path, csv);
        if (!isShown()) {
            co_return;
        }
        // The share sheet carries the count beside the file; a share that could not be made is an
        // export failure, not a silent nothing.
        m_actions->shareFiles(
            { path }, QStringLiteral("Practice sessions (%1)").arg(exported.size()), {}, {});
    } catch (const std::exception& e) {
        showSnack(QStringLiteral("Export failed: ") + errorText(e), shell::palette::error);
    }
}

} // namespace tarvex::analysis

#include "moc_practice_sessions_screen.cpp"
