/*
 * Shows one player as a column of cards and runs the export, edit, delete and session report
 * actions as coroutines. The page keeps its own copy of the player and a list of sessions, and the
 * cards are thrown away and built again from these after the sessions have loaded and after an
 * edit. Each action holds a QPointer to the page and tests it after a wait before using members. A
 * deletion needs the PIN and then a confirmation, and on success finishes the page with the
 * deleted player.
 */
#include "players/ui/player_profile_screen.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_file_names.h"
#include "players/player_labels.h"
#include "players/player_repository.h"
#include "players/player_transfer_service.h"
#include "players/ui/add_player_screen.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_management_dialogs.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_profile_texts.h"
#include "players/ui/player_screen_bar.h"
#include "players/ui/player_view_services.h"
#include "players/ui/profile_services.h"
#include "players/ui/profile_session_history.h"
#include "shell/shared_formatters.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/event_rules.h"
#include "training/session_repository.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kProfileScreenTag[] = "PlayerProfile";
constexpr int kRecentSessionRows = 10;

// An absent value and an empty string count alike, so neither gets a row.
bool hasText(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

} // namespace

// Writes the fewest digits that read back as the same double, but keeps a whole number looking
// like a decimal one: 95.5 stays "95.5", while 95.0 first gives "95" and then becomes "95.0". A
// text with an exponent, such as "1e+20", is left alone, since ".0" behind it would not be a
// number.
QString shortestScoreText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

PlayerProfileScreen::PlayerProfileScreen(Player player, PlayerViewServices services, QWidget* parent)
    : PlayerResultScreen(parent)
    , m_player(std::move(player))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("playerProfileScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PlayerScreenBar(m_player.name, this);
    // Kept so that rebuild() can show a changed name after an edit. findChild() gives null if the
    // bar has no such label, which rebuild() allows for.
    m_title = bar->findChild<QLabel*>(QStringLiteral("screenTitle"));
    // Painted signs in the bar's words' colour (the delete in red): the fonts' picture characters came
    // out as colour pictures or empty boxes.
    const QColor ink = palette().color(QPalette::WindowText);
    QToolButton* exportButton = bar->addSignAction(
        QStringLiteral("profileExport"), shell::KitIcon::download, QStringLiteral("Export .txplayer"), ink);
    QToolButton* edit = bar->addSignAction(
        QStringLiteral("profileEdit"), shell::KitIcon::pencil, QStringLiteral("Edit"), ink);
    QToolButton* remove = bar->addSignAction(QStringLiteral("profileDelete"), shell::KitIcon::bin,
        QStringLiteral("Delete"), QColor(0xD3, 0x2F, 0x2F));
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(scroll);
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(16, 8, 16, 24);
    scroll->setWidget(m_body);
    layout->addWidget(scroll, 1);

    connect(exportButton, &QToolButton::clicked, this, [this] { exportPlayerFlow(); });
    connect(edit, &QToolButton::clicked, this, [this] { editPlayerFlow(); });
    connect(remove, &QToolButton::clicked, this, [this] { deletePlayerFlow(); });
    // The cards are built from the player at hand before the sessions are requested, so the page
    // has content during the wait; loadPlayerSessions() builds them once more.
    rebuild();
    loadPlayerSessions();
}

QCoro::Task<> PlayerProfileScreen::loadPlayerSessions()
{
    QPointer<PlayerProfileScreen> self(this);
    // Read into a local first, because m_sessions belongs to a page that may be destroyed during
    // the wait.
    QList<training::Session> read = co_await sessionsNewestFirst(m_services.sessions, m_player.id);
    if (!self) {
        co_return;
    }
    m_sessions = std::move(read);
    m_loading = false;
    rebuild();
}

// Appends a titled card to the column and hands out, through rows, the layout that addRow() fills,
// so the order of calls is the order on the page. The name is both object name and style selector,
// so it must be a valid style sheet id. The QLabel rule reaches the labels inside the card; a
// label with a colour of its own overrides it.
QWidget* PlayerProfileScreen::card(const QString& title, const QString& name, QVBoxLayout** rows)
{
    auto* frame = new QWidget(m_body);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(
        // A white card: its texts take the dark ink, not the dark theme's light one.
        QStringLiteral("#%1 { background: white; border: 1px solid #E5E7EB; border-radius: 12px; }"
                       " QLabel { color: #1F2937; }")
            .arg(name));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 10, 14, 10);
    column->addWidget(
        playerLabel(title, name + QStringLiteral("Title"), QStringLiteral("font-weight: 700;"), frame));
    *rows = column;
    m_column->addWidget(frame);
    return frame;
}

void PlayerProfileScreen::addRow(
    QVBoxLayout* rows, const QString& label, const QString& value, const QString& name)
{
    // The card itself, since card() installs this layout on its frame; the labels need it as
    // parent to take its text colour.
    QWidget* owner = rows->parentWidget();
    auto* line = new QHBoxLayout;
    auto* caption = playerLabel(label, QString(), QStringLiteral("color: #6B7280;"), owner);
    // The same caption width in each row makes the values start at the same place in all cards.
    caption->setFixedWidth(120);
    line->addWidget(caption);
    line->addWidget(playerLabel(value, name, QString(), owner), 1);
    rows->addLayout(line);
}

// Empties the column and builds everything again from m_player and m_sessions, so no card has to
// be updated singly. Pointers to widgets of the column do not survive this call. takeAt() hands
// over the item but does not delete its widget, so both are deleted; for the stretch at the end
// widget() is null, and deleting null does nothing.
void PlayerProfileScreen::rebuild()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // Nothing of the body runs a click that leads here.
        delete item->widget();
        delete item;
    }
    if (m_title != nullptr) {
        m_title->setText(m_player.name);
    }

    auto* header = new QWidget(m_body);
    header->setObjectName(QStringLiteral("profileHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->addWidget(players::ui::playerAvatar(m_player, 72, header));
    auto* names = new QVBoxLayout;
    names->addWidget(playerLabel(m_player.name, QStringLiteral("profileName"),
        QStringLiteral("font-size: 22px; font-weight: 700;"), header));
    names->addWidget(playerLabel(eventFullName(m_player), QStringLiteral("profileEventName"),
        QStringLiteral("color: #FF6B35;"), header));
    names->addWidget(playerLabel(QStringLiteral("ID: ") + m_player.id, QStringLiteral("profileId"),
        QStringLiteral("color: #8B949E; font-size: 11px;"), header));
    headerRow->addLayout(names, 1);
    m_column->addWidget(header);

    QVBoxLayout* rows = nullptr;
    card(QStringLiteral("Events"), QStringLiteral("profileEventsCard"), &rows);
    addRow(rows, QStringLiteral("Primary"), eventTypeDisplayName(primaryEventType(m_player)),
        QStringLiteral("profilePrimary"));
    if (!m_player.additionalEventTypes.isEmpty()) {
        QStringList codes;
        for (training::EventType event : m_player.additionalEventTypes) {
            codes << eventShortCode(event);
        }
        addRow(rows, QStringLiteral("Additional"), codes.join(QStringLiteral(", ")),
            QStringLiteral("profileAdditional"));
    }

    card(QStringLiteral("Personal Info"), QStringLiteral("profilePersonalCard"), &rows);
    addRow(rows, QStringLiteral("Category"), ageCategory(m_player), QStringLiteral("profileCategory"));
    addRow(rows, QStringLiteral("Age"), QString::number(playerAge(m_player)) + QStringLiteral(" years"),
        QStringLiteral("profileAge"));
    if (m_player.dob) {
        addRow(
            rows, QStringLiteral("DOB"), profileDateOfBirthText(m_player.dob), QStringLiteral("profileDob"));
    }
    addRow(rows, QStringLiteral("Gender"),
        m_player.isMale ? QStringLiteral("Male") : QStringLiteral("Female"), QStringLiteral("profileGender"));

    // Mobile, email or club opens this card; state and country only add rows to it. A player with
    // nothing but a country gets no card, while one with a club and a country gets both rows.
    if (hasText(m_player.mobile) || hasText(m_player.email) || hasText(m_player.club)) {
        card(QStringLiteral("Contact & Club"), QStringLiteral("profileContactCard"), &rows);
        const QList<std::pair<QString, std::optional<QString>>> contact { { QStringLiteral("Mobile"),
                                                                              m_player.mobile },
            { QStringLiteral("Email"), m_player.email }, { QStringLiteral("Club"), m_player.club },
            { QStringLiteral("State"), m_player.state }, { QStringLiteral("Country"), m_player.country } };
        for (const auto& [label, value] : contact) {
            if (hasText(value)) {
                // The label becomes part of the object name, for example "profileContactMobile",
                // so changing a label also changes the name by which its value is found.
                addRow(rows, label, *value, QStringLiteral("profileContact") + label);
            }
        }
    }

    card(QStringLiteral("Statistics"), QStringLiteral("profileStatsCard"), &rows);
    addRow(rows, QStringLiteral("Sessions"), QString::number(m_player.totalSessions),
        QStringLiteral("profileSessions"));
    // The best score keeps its own digits, while the average below is rounded to one decimal:
    // 92.46 reads "92.46" here and "92.5" there.
    addRow(rows, QStringLiteral("Best Score"), shortestScoreText(m_player.bestScore),
        QStringLiteral("profileBest"));
    addRow(rows, QStringLiteral("Average"), QString::number(m_player.averageScore, 'f', 1),
        QStringLiteral("profileAverage"));
    addRow(rows, QStringLiteral("Training Time"), formatTrainingTime(m_player),
        QStringLiteral("profileTrainingTime"));

    // The club card is optional three times over: there may be no pages, no clubCard function, or
    // no widget for this player. The next rebuild() deletes the widget with the rest of the
    // column, so the function has to build a new one on each call.
    if (m_services.pages != nullptr && m_services.pages->clubCard) {
        if (QWidget* built = m_services.pages->clubCard(m_player, m_body)) {
            m_column->addWidget(built);
        }
    }

    auto* analysis = new QPushButton(QStringLiteral("ANALYSIS"), m_body);
    analysis->setObjectName(QStringLiteral("profileAnalysis"));
    analysis->setIcon(shell::kitIcon(shell::KitIcon::chart, palette().color(QPalette::ButtonText), 18));
    m_column->addWidget(analysis);
    QPointer<PlayerProfileScreen> self(this);
    // Player and navigator are read at the click, so the analysis opens for the player as the page
    // then holds it.
    connect(analysis, &QPushButton::clicked, this, [self] {
        if (self) {
            if (shell::Navigator* navigator = shell::Navigator::of(self)) {
                players::ui::openPlayerAnalysis(*navigator, self->m_services.pages, self->m_player);
            }
        }
    });

    m_column->addWidget(sessionsCard());
    // Takes up the spare height, so that a short column stays at the top instead of spreading its
    // cards.
    m_column->addStretch(1);
}

// Fills the card with a busy ring, a line for no sessions, or the rows. The loading test must come
// first: m_sessions is also empty before the read ends, and the card would otherwise claim that
// nothing was recorded.
QWidget* PlayerProfileScreen::sessionsCard()
{
    QVBoxLayout* rows = nullptr;
    QWidget* frame = card(QStringLiteral("Recent Sessions"), QStringLiteral("profileSessionsCard"), &rows);
    if (m_loading) {
        rows->addWidget(playerBusyRing(QStringLiteral("profileSessionsLoading"), frame), 0, Qt::AlignCenter);
        return frame;
    }
    if (m_sessions.isEmpty()) {
        rows->addWidget(playerLabel(QStringLiteral("No sessions recorded"),
            QStringLiteral("profileNoSessions"), QStringLiteral("color: #6B7280;"), frame));
        return frame;
    }
    // A fixed locale keeps the month names English whatever the system language is.
    const QLocale english(QLocale::English);
    const training::EventType event = primaryEventType(m_player);
    QPointer<PlayerProfileScreen> self(this);
    // The list keeps the order in which it was read, so the rows are its first entries. mid()
    // stops at the end of the list: 12 sessions give 10 rows, 4 give 4, without a length check.
    for (const training::Session& session : m_sessions.mid(0, kRecentSessionRows)) {
        auto* row = new QPushButton(frame);
        row->setObjectName(QStringLiteral("profileSession_") + session.id);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 4, 4);
        auto* texts = new QVBoxLayout;
        texts->addWidget(playerLabel(matchModeTitle(session.matchType), QStringLiteral("profileSessionTitle"),
            QStringLiteral("font-weight: 600;"), row));
        texts->addWidget(playerLabel(
            english.toString(session.startTime.date(), QStringLiteral("MMM d, yyyy")),
            QStringLiteral("profileSessionDate"), QStringLiteral("color: #6B7280; font-size: 12px;"), row));
        line->addLayout(texts, 1);
        // Decided by the player's present primary event and the session's match type, so a changed
        // primary event takes effect here with the next rebuild().
        const bool decimal = training::usesDecimalScoring(event, session.matchType);
        // The plain total is rounded down, not to the nearest: 571.8 is passed as 571. The decimal
        // total goes along separately, together with the flag.
        line->addWidget(playerLabel(shell::formatScoreLabel(static_cast<int>(std::floor(session.totalScore)),
                                        decimal, session.totalDecimalScore),
            QStringLiteral("profileSessionScore"), QStringLiteral("font-weight: 700; color: #FF6B35;"), row));
        // The labels lie on top of the button; letting mouse events through makes the whole row,
        // text included, act as one button.
        for (QLabel* label : row->findChildren<QLabel*>()) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // A QPushButton takes its size hint from its own text and icon, not from a layout placed
        // inside it. Without this minimum the two lines of text could be cut off.
        row->setMinimumHeight(line->sizeHint().height());
        rows->addWidget(row);
        // The click comes long after the loop, when session no longer refers to anything, so the
        // handler needs its own copy of the id.
        const QString id = session.id;
        connect(row, &QPushButton::clicked, this, [self, id] {
            if (self) {
                self->openSessionReport(id);
            }
        });
    }
    return frame;
}

// Without a messenger the text is dropped, which is why the flows also write their failures to the
// log.
void PlayerProfileScreen::notifyError(const QString& text)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, shell::palette::error, 4000);
    }
}

// Has the service write the export to a file first, then asks for the target and copies the file
// there. Services and player are copied at the start, so the steps after a wait work on the same
// data even if the page has changed. Cancelling the file dialog ends the flow without a message.
QCoro::Task<> PlayerProfileScreen::exportPlayerFlow()
{
    QPointer<PlayerProfileScreen> self(this);
    const PlayerViewServices services = m_services;
    const Player player = m_player;
    try {
        if (!services.transfer || !services.actions) {
            throw std::runtime_error("no player export service");
        }
        const QString written = co_await services.transfer->exportPlayerToFile(player);
        if (!self) {
            co_return;
        }
        std::optional<QString> chosen = services.actions->saveFile(QStringLiteral("Save Player Export"),
            playerFileName(player), QStringLiteral("Player files (*.txplayer)"));
        // The page is tested again although nothing was awaited, since it may go away while the
        // file dialog is open.
        if (!chosen || !self) {
            co_return;
        }
        if (!chosen->endsWith(kPlayerFileSuffix)) {
            *chosen += kPlayerFileSuffix;
        }
        // QFile::copy() refuses to overwrite, so an existing target has to be removed first. If
        // that fails, the exception leads to the same log line and message as the other export
        // errors.
        if (QFile::exists(*chosen) && !QFile::remove(*chosen)) {
            throw std::runtime_error("the existing file could not be replaced");
        }
        if (!QFile::copy(written, *chosen)) {
            throw std::runtime_error("the file could not be copied");
        }
        showProfileNotice(this, QStringLiteral("Saved to ") + *chosen);
    } catch (const std::exception& e) {
        debugLog(kProfileScreenTag, QStringLiteral("Export failed: ") + errorText(e));
        if (self) {
            notifyError(QStringLiteral("Export failed: ") + errorText(e));
        }
    }
}

// Opens the editor on a copy of the player and afterwards reads the player again by id, so the
// page shows what is stored and not what was typed. If the read finds nobody, the old cards stay.
QCoro::Task<> PlayerProfileScreen::editPlayerFlow()
{
    QPointer<PlayerProfileScreen> self(this);
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        co_return;
    }
    const PlayerViewServices services = m_services;
    const QString id = m_player.id;
    co_await pushForPlayer(*navigator, new AddPlayerScreen(m_player, services));
    if (!self || !services.players) {
        co_return;
    }
    const std::optional<Player> fresh = co_await services.players->getPlayerWithEvents(id);
    if (!self || !fresh) {
        co_return;
    }
    m_player = *fresh;
    rebuild();
}

QCoro::Task<> PlayerProfileScreen::deletePlayerFlow()
{
    QPointer<PlayerProfileScreen> self(this);
    const PlayerViewServices services = m_services;
    const Player player = m_player;
    // A refused PIN, like a declined confirmation below, ends the flow silently at this point;
    // only a deletion that fails gets a message.
    const bool known = co_await confirmPlayerPin(self.data(), services, player);
    if (!known || !self) {
        co_return;
    }
    const bool confirmed = co_await showDeletePlayerDialog(this,
        QStringLiteral("Are you sure you want to delete ") + player.name
            + QStringLiteral("? This cannot be undone."));
    if (!confirmed || !self) {
        co_return;
    }
    // Without a repository the && skips the wait and gives false, so this case is reported as a
    // failed deletion.
    const bool deleted = services.players && co_await services.players->deletePlayer(player.id);
    if (!self) {
        co_return;
    }
    if (!deleted) {
        debugLog(kProfileScreenTag, QStringLiteral("Failed to delete player"));
        notifyError(QStringLiteral("Failed to delete player"));
        co_return;
    }
    // Hands on the copy made at the start, which is the player the PIN and the confirmation were
    // about, even if m_player was replaced during the waits.
    finish(player);
}

// Takes the id by value: the row's handler owns the original, and a rebuild() during the wait
// deletes that row. The session is read again by id, and one that is no longer found opens
// nothing.
QCoro::Task<> PlayerProfileScreen::openSessionReport(QString sessionId)
{
    QPointer<PlayerProfileScreen> self(this);
    // The local shared pointer keeps the repository alive through the wait, even if the page is
    // destroyed.
    const std::shared_ptr<training::SessionRepository> repository = m_services.sessions;
    if (!repository) {
        co_return;
    }
    const std::optional<training::Session> session = co_await repository->getSession(sessionId);
    if (!self || !session) {
        co_return;
    }
    // The namespace is needed here, because the bare name would find this member function instead
    // of the free one.
    players::openSessionReport(this, m_services.reports.get(), *session, m_player);
}

} // namespace tarvex::players

#include "moc_player_profile_screen.cpp"
