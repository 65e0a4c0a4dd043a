/*
 * Shows the athletes of one competition with search, entry, editing and deletion, singly or
 * through a selection mode. Handlers change the players, the selection, the mode or the search
 * text and have rebuild derive the title, buttons, counts and cards from them. Changes to players
 * go to the repository and to the publisher for the web, then end in loadCompetitionPlayers, which
 * reads everything back and starts a USB backup where that service exists. Dialogs and storage are
 * awaited, so the coroutines hold a QPointer to learn whether the screen still exists.
 */
#include "range/competition_ui/competition_players_screen.h"

#include "competition/competition_labels.h"
#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/comp_player_form_dialog.h"
#include "range/competition_ui/competition_file_actions.h"
#include "range/competition_ui/lazy_card_list.h"
#include "range/controller/controller_seams.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "shell/ui/search_sign.h"
#include "training/stored_names.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

// Every count but one takes the plural, zero included: 0 players, 1 player, 2 players.
QString playersText(int n)
{
    return QStringLiteral("%1 player%2").arg(n).arg(n == 1 ? "" : "s");
}

} // namespace

// The competition is moved into its member, so the title reads m_competition and not the
// parameter; m_competition therefore has to be declared ahead of m_bar in the class. rebuild uses
// the widgets made here without null tests and so may be called only after the last of them
// exists.
CompetitionPlayersScreen::CompetitionPlayersScreen(
    CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_bar(new CompetitionTitleBar(QStringLiteral("Players - ") + m_competition.name, this))
    , m_spinner(new QProgressBar(this))
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("competitionPlayersScreen"));
    auto* layout = layOutScreen(this, m_bar, false);
    // Back has two meanings: in selection mode it leaves the mode and stays on the screen,
    // otherwise it closes the screen. rebuild changes the button's look to match.
    connect(m_bar, &CompetitionTitleBar::backRequested, this, [this] {
        if (m_selectionMode) {
            setSelectionMode(false);
        } else if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    // A second name for the bar's own back button, so no further button is added for leaving the
    // selection mode.
    m_closeSelection = m_bar->backButton();
    // The actions of both modes are added once and stay in the bar; rebuild decides which of them
    // show.
    m_selectButton = m_bar->addIconAction(
        QStringLiteral("selectPlayers"), shell::KitIcon::checklist, QStringLiteral("Select players"));
    connect(m_selectButton, &QToolButton::clicked, this, [this] { setSelectionMode(true); });
    m_exportButton = m_bar->addIconAction(
        QStringLiteral("exportCsv"), shell::KitIcon::table, QStringLiteral("Export CSV"));
    connect(m_exportButton, &QToolButton::clicked, this,
        [this] { exportPlayersCsvFlow(this, m_services, m_competition); });
    m_sampleButton = m_bar->addIconAction(
        QStringLiteral("sampleCsv"), shell::KitIcon::download, QStringLiteral("Download Sample CSV"));
    connect(m_sampleButton, &QToolButton::clicked, this,
        [this] { saveSampleCsvFlow(this, m_services, m_competition); });
    m_importButton = m_bar->addIconAction(
        QStringLiteral("importFile"), shell::KitIcon::fileImport, QStringLiteral("Import File"));
    connect(m_importButton, &QToolButton::clicked, this,
        [this] { importEntryFileFlow(this, m_services, m_competition); });
    m_addButton = m_bar->addIconAction(
        QStringLiteral("addPlayer"), shell::KitIcon::personAdd, QStringLiteral("Add Player"));
    connect(m_addButton, &QToolButton::clicked, this, [this] { addCompPlayer(); });
    m_selectAll = m_bar->addAction(QStringLiteral("selectAll"), QStringLiteral("Select All"), QString());
    connect(m_selectAll, &QToolButton::clicked, this, [this] { selectAllOrNone(); });
    m_deleteSelected = m_bar->addIconAction(
        QStringLiteral("deleteSelected"), shell::KitIcon::bin, QStringLiteral("Delete selected"));
    connect(m_deleteSelected, &QToolButton::clicked, this, [this] { deleteSelectedPlayers(); });

    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumWidth(120);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);

    auto* body = new QVBoxLayout(m_body);
    m_search = new QLineEdit(m_body);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search by name, club, or BIB..."));
    shell::addSearchSign(m_search);
    // Each change of the text filters the players already in memory, without a new read from the
    // repository.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    body->addWidget(m_search);
    auto* banner = new QHBoxLayout;
    // The shut lock and the empty text hold only until rebuild sets both from the competition's
    // status.
    m_bannerSign = makeSignLabel(QStringLiteral("registrationSign"), shell::KitIcon::lock, m_body, 18);
    m_bannerText = makeLabel(QStringLiteral("registrationBanner"), QString(), m_body, 0, true);
    m_bannerNote = makeLabel(QStringLiteral("registrationNote"),
        QStringLiteral("(emergency entry available)"), m_body, 11, false, QColor(0x6E, 0x76, 0x81));
    banner->addWidget(m_bannerSign);
    banner->addWidget(m_bannerText);
    banner->addWidget(m_bannerNote);
    banner->addStretch(1);
    body->addLayout(banner);
    auto* counts = new QHBoxLayout;
    m_countLine = makeLabel(QStringLiteral("countLine"), QString(), m_body);
    m_genderCounts = makeLabel(QStringLiteral("genderCounts"), QString(), m_body);
    counts->addWidget(m_countLine, 1);
    counts->addWidget(m_genderCounts);
    body->addLayout(counts);
    // Built as they scroll into view: a large entry list would otherwise hold a card of widgets
    // for each athlete.
    m_list = new LazyCardList(m_body);
    m_list->setObjectName(QStringLiteral("playerList"));
    body->addWidget(m_list, 1);
    m_empty = new QWidget(m_body);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->addStretch(1);
    empty->addWidget(
        makeSignLabel(QStringLiteral("emptyIcon"), shell::KitIcon::groups, m_empty, 48), 0, Qt::AlignCenter);
    empty->addWidget(
        makeLabel(QStringLiteral("emptyTitle"), QStringLiteral("No players yet"), m_empty, 16, true), 0,
        Qt::AlignCenter);
    auto* emptyButtons = new QHBoxLayout;
    auto* import = makeButton(QStringLiteral("emptyImport"), QStringLiteral("Import File"), m_empty);
    connect(import, &QPushButton::clicked, this,
        [this] { importEntryFileFlow(this, m_services, m_competition); });
    auto* add = makeButton(QStringLiteral("emptyAdd"), QStringLiteral("Add Player"), m_empty);
    connect(add, &QPushButton::clicked, this, [this] { addCompPlayer(); });
    emptyButtons->addStretch(1);
    emptyButtons->addWidget(import);
    emptyButtons->addWidget(add);
    emptyButtons->addStretch(1);
    empty->addLayout(emptyButtons);
    empty->addStretch(1);
    // The empty state and the list have the same stretch and share one place: rebuild shows one of
    // them at a time.
    body->addWidget(m_empty, 1);
    layout->addWidget(m_body, 1);
    // Sets up the bar and the body before any data is there. The load that follows is not awaited
    // and carries on from the event loop.
    rebuild();
    loadCompetitionPlayers();
}

// The add, edit and delete methods of this screen end here after a change, so this is the one
// place that has to start the USB backup for them. Opening the screen runs it too.
QCoro::Task<> CompetitionPlayersScreen::loadCompetitionPlayers()
{
    QPointer<CompetitionPlayersScreen> self(this);
    m_loading = true;
    rebuild();
    // Held in a local until the screen is known to exist; m_players must not be written after the
    // screen is deleted.
    QList<competition::CompPlayer> players = co_await m_services.repository->getCompPlayers(m_competition.id);
    if (!self) {
        co_return;
    }
    m_players = std::move(players);
    m_loading = false;
    rebuild();
    // The backup service is optional. It is started once the new players are on screen, and its
    // outcome is not looked at here.
    if (m_services.usbBackup) {
        m_services.usbBackup->syncUsbBackup();
    }
}

// Filters anew on each call and stores nothing, so the result fits the current search text without
// any upkeep. The order is that of m_players.
QList<competition::CompPlayer> CompetitionPlayersScreen::visiblePlayers() const
{
    QList<competition::CompPlayer> visible;
    for (const competition::CompPlayer& player : m_players) {
        if (competition::matchesPlayerSearch(player, m_search->text())) {
            visible.append(player);
        }
    }
    return visible;
}

// Leaving the mode drops the selection, so the next entry starts with nobody picked.
void CompetitionPlayersScreen::setSelectionMode(bool on)
{
    m_selectionMode = on;
    if (!on) {
        m_selected.clear();
    }
    rebuild();
}

// m_selected holds each id once, in the order of picking. Ids are kept rather than positions,
// which shift with the search and with each reload.
void CompetitionPlayersScreen::toggleSelected(const QString& playerId)
{
    if (m_selected.contains(playerId)) {
        m_selected.removeAll(playerId);
    } else {
        m_selected.append(playerId);
    }
    rebuild();
}

// Clears the selection when as many players are selected as are visible, and otherwise adds the
// visible ones. rebuild makes the same comparison for the button's text, so the two have to be
// changed together. With 3 visible and 1 of them selected, the button reads Select All and adds
// the other 2.
void CompetitionPlayersScreen::selectAllOrNone()
{
    const QList<competition::CompPlayer> visible = visiblePlayers();
    if (m_selected.size() == visible.size()) {
        m_selected.clear();
    } else {
        for (const competition::CompPlayer& player : visible) {
            // Keeps each id single; a second entry would raise the count in the title and in the
            // delete question.
            if (!m_selected.contains(player.id)) {
                m_selected.append(player.id);
            }
        }
    }
    rebuild();
}

// Derives the whole display from the state, so a handler need not know which widgets depend on
// what it changed. The bar is set before the loading check because it stays visible during a load;
// the body is hidden then and can wait.
void CompetitionPlayersScreen::rebuild()
{
    const QList<competition::CompPlayer> visible = visiblePlayers();
    m_bar->setTitle(m_selectionMode ? QStringLiteral("%1 selected").arg(m_selected.size())
                                    : QStringLiteral("Players - ") + m_competition.name);
    m_bar->showBackAsClose(m_selectionMode);
    const bool hasPlayers = !m_players.isEmpty();
    // Selecting and exporting need at least one player in the competition, whatever the search
    // finds. Sample, import and add also serve an empty one.
    m_selectButton->setVisible(!m_selectionMode && hasPlayers);
    m_exportButton->setVisible(!m_selectionMode && hasPlayers);
    m_sampleButton->setVisible(!m_selectionMode);
    m_importButton->setVisible(!m_selectionMode);
    m_addButton->setVisible(!m_selectionMode);
    m_selectAll->setVisible(m_selectionMode);
    m_selectAll->setText(
        m_selected.size() == visible.size() ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));
    m_deleteSelected->setVisible(m_selectionMode);
    // Deleting nobody is shut off here, and deleteSelectedPlayers tests for it once more.
    m_deleteSelected->setEnabled(!m_selected.isEmpty());

    m_spinner->setVisible(m_loading);
    m_body->setVisible(!m_loading);
    if (m_loading) {
        return;
    }
    // Only the registration status counts as open; active and completed both show as closed. The
    // banner just informs: the add and import buttons do not depend on it.
    const bool open = m_competition.status == competition::CompetitionStatus::registration;
    // The kit's painted open or shut lock in the banner's colour: the range machine's fonts draw the
    // lock characters in colour or as empty boxes.
    const QColor bannerInk = open ? QColor(0x4C, 0xAF, 0x50) : QColor(0x8B, 0x94, 0x9E);
    showSign(m_bannerSign, open ? shell::KitIcon::unlock : shell::KitIcon::lock, 18, bannerInk);
    m_bannerText->setText(open ? QStringLiteral("Registration OPEN") : QStringLiteral("Registration CLOSED"));
    m_bannerText->setStyleSheet(QStringLiteral("color: %1;").arg(bannerInk.name().toUpper()));
    m_bannerNote->setVisible(!open);
    // This count follows the search, while the men and women below are counted over the whole
    // competition. With 6 men among 10 players and a search that finds 2, the lines read "2
    // players" and "M: 6 | W: 4".
    m_countLine->setText(playersText(int(visible.size())));
    const auto men
        = std::count_if(m_players.begin(), m_players.end(), [](const competition::CompPlayer& p) { return p.isMale; });
    m_genderCounts->setVisible(hasPlayers);
    m_genderCounts->setText(QStringLiteral("M: %1 | W: %2").arg(men).arg(m_players.size() - men));

    // The cards are made later, as they come into view, so the function holds its own copy of
    // visible. The indexes stay right for the count given here even when m_players is replaced in
    // between.
    m_list->setCards(int(visible.size()),
        [this, visible](int index, QWidget* parent) { return playerCard(visible.at(index), parent); });
    m_list->setVisible(!visible.isEmpty());
    m_empty->setVisible(visible.isEmpty());
}

// The mode is read here for the look of the card and again in its handlers for what a tap does:
// pick in selection mode, edit otherwise. The handlers hold copies of the player or its id,
// because a reload replaces m_players.
QWidget* CompetitionPlayersScreen::playerCard(const competition::CompPlayer& player, QWidget* parent)
{
    auto* card = new TapCard(
        [this, player] {
            if (m_selectionMode) {
                toggleSelected(player.id);
            } else {
                editCompPlayer(player);
            }
        },
        parent,
        [this, id = player.id] {
            // Enters selection mode with this player already picked. Both fields are set before a
            // single rebuild; when the mode is on already, nothing happens.
            if (!m_selectionMode) {
                m_selectionMode = true;
                if (!m_selected.contains(id)) {
                    m_selected.append(id);
                }
                rebuild();
            }
        });
    // The name has to be set before the style sheet below, which addresses the card by it.
    card->setObjectName(QStringLiteral("playerCard_") + player.id);
    const bool selected = m_selected.contains(player.id);
    if (selected) {
        // Naming the card in the selector keeps the background off the labels inside it, since a
        // bare declaration would also apply to child widgets. An alpha of 50 out of 255 leaves the
        // text readable.
        card->setStyleSheet(
            QStringLiteral("QFrame#%1 { background: rgba(33,150,243,50); }").arg(card->objectName()));
    }
    auto* row = new QHBoxLayout(card);
    if (m_selectionMode) {
        auto* box = new QCheckBox(card);
        box->setObjectName(QStringLiteral("selectBox"));
        box->setChecked(selected);
        // clicked comes from the user and is not raised by setChecked, so building a ticked box
        // does not toggle it back. toggleSelected rebuilds the list, so a new card then shows the
        // new state.
        connect(box, &QCheckBox::clicked, this, [this, id = player.id] { toggleSelected(id); });
        row->addWidget(box);
    } else {
        // Without a bib the circle holds the kit's painted person: the range machine's fonts draw the
        // person character in colour or as an empty box.
        QLabel* avatar = player.bibNumber
            ? makeLabel(QStringLiteral("avatar"), QString::number(*player.bibNumber), card, 0, true)
            : makeSignLabel(QStringLiteral("avatar"), shell::KitIcon::person, card, 22, QColor(Qt::white));
        // The fixed side of 40 and the radius of 20 in the style sheet belong together: half the
        // side makes the square a full circle.
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: white; border-radius: 20px; }")
                .arg(player.isMale ? QStringLiteral("#0D47A1") : QStringLiteral("#880E4F")));
        row->addWidget(avatar);
    }
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeLabel(QStringLiteral("playerName"), player.name, card, 0, true));
    QStringList parts;
    // Club and district can be missing or stored as empty text. Both cases are left out so that no
    // bare separator shows: a para athlete with the club North and no district gets North, the
    // category label and Para, joined by bars.
    for (const std::optional<QString>& part : { player.club, player.district }) {
        if (part && !part->isEmpty()) {
            parts.append(*part);
        }
    }
    parts.append(competition::genderCategoryLabel(player, QDate::currentDate().year()));
    if (player.isPara) {
        parts.append(QStringLiteral("Para"));
    }
    if (player.isDeaf) {
        parts.append(QStringLiteral("Deaf"));
    }
    texts->addWidget(
        makeLabel(QStringLiteral("playerSubtitle"), parts.join(QStringLiteral(" | ")), card, 11));
    row->addLayout(texts, 1);
    auto* remove = makeIconButton(QStringLiteral("deletePlayer"), shell::KitIcon::bin,
        QStringLiteral("Delete"), card, shell::palette::error);
    connect(remove, &QPushButton::clicked, this, [this, player] { deletePlayer(player); });
    row->addWidget(remove);
    return card;
}

// std::nullopt opens the dialog for a new player. The steps depend on each other: the player is
// stored first, because the registration names the player by id alone, and the web push comes
// last, because it takes the match numbers that the registration returns.
QCoro::Task<> CompetitionPlayersScreen::addCompPlayer()
{
    QPointer<CompetitionPlayersScreen> self(this);
    const std::optional<PlayerFormResult> result
        = co_await askForPlayer(this, m_services, m_competition.id, std::nullopt);
    if (!self || !result) {
        co_return;
    }
    competition::CompetitionRepository& repository = *m_services.repository;
    co_await repository.insertCompPlayer(result->player);
    // The repository takes event types by name. With none chosen it gets std::nullopt instead of
    // an empty list.
    QStringList names;
    for (const training::EventType type : result->eventTypes) {
        names.append(training::valueName(type));
    }
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const std::optional<QStringList> typeNames
        = names.isEmpty() ? std::nullopt : std::optional<QStringList>(names);
    const std::optional<QString> ruleSet = result->ruleSet;
    const competition::LateRegistration made = co_await repository.lateRegisterPlayerToEvents(
        m_competition.id, result->player.id, typeNames, ruleSet);
    if (!self) {
        co_return;
    }
    // The year is that of the competition's start, not of today; editCompPlayer passes the same
    // one.
    m_services.publisher->pushPlayer(
        m_competition.id, result->player, made.matchNumbers, m_competition.startDate.date().year());
    // Events without a match number take the registration too: they count.
    if (made.events > 0) {
        showSnack(this,
            QStringLiteral("%1 registered to %2 events").arg(result->player.name).arg(made.events),
            snackColours::success);
    } else if (!names.isEmpty()) {
        // Shown only when event types were chosen and none led to a registration. Without chosen
        // types and without events, the player is added with no message.
        showSnack(this, QStringLiteral("Player added but no matching events found"), snackColours::notice);
    }
    co_await self->loadCompetitionPlayers();
}

// player is the record as it was before the edit. It is kept by value, so it can still be compared
// with the dialog's result after the waits.
QCoro::Task<> CompetitionPlayersScreen::editCompPlayer(competition::CompPlayer player)
{
    QPointer<CompetitionPlayersScreen> self(this);
    const std::optional<PlayerFormResult> result
        = co_await askForPlayer(this, m_services, m_competition.id, player);
    if (!self || !result) {
        co_return;
    }
    competition::CompetitionRepository& repository = *m_services.repository;
    // The id and the year are copied up front: the publishing steps near the end do not test self
    // between their waits and so must not read members.
    const QString competitionId = m_competition.id;
    const int year = m_competition.startDate.date().year();
    // Saved before any re-registration, which is given only ids and so depends on the stored
    // record.
    co_await repository.updateCompPlayer(result->player);
    if (!self) {
        co_return;
    }
    // Only the day counts, so a new time on the same date is no change. A date entered where there
    // was none is a change; a removed date is not.
    const bool dobChanged
        = result->player.dob && (!player.dob || player.dob->date() != result->player.dob->date());
    if (dobChanged) {
        const QStringList matchNumbers
            = co_await repository.reRegisterPlayer(competitionId, result->player.id);
        if (!self) {
            co_return;
        }
        if (!matchNumbers.isEmpty()) {
            showSnack(this,
                QStringLiteral("%1 re-registered to %2 events (DOB updated)")
                    .arg(result->player.name)
                    .arg(matchNumbers.size()),
                snackColours::success);
        } else {
            showSnack(this,
                QStringLiteral("No matching events for this DOB/category — registrations unchanged"),
                snackColours::notice);
        }
    }
    const auto publisher = m_services.publisher;
    // Runs after every edit, not just after a new date of birth, since a changed name or club has
    // to reach the web as well.
    publisher->pushAllPlayers(competitionId, year);
    const QList<competition::CompEvent> events = co_await repository.getCompEvents(competitionId);
    // A re-registration can move the player from one event to another, so each event is counted
    // anew and pushed. An event the player has left needs its lower number just as the joined one
    // needs its higher one.
    for (const competition::CompEvent& event : events) {
        const int count = co_await repository.countRegistrationsForEvent(event.id);
        publisher->pushEvents(competitionId, event, count);
    }
    if (self) {
        co_await self->loadCompetitionPlayers();
    }
}

// The player is taken by value, because the card that started the deletion may be gone by the time
// the question is answered.
QCoro::Task<> CompetitionPlayersScreen::deletePlayer(competition::CompPlayer player)
{
    QPointer<CompetitionPlayersScreen> self(this);
    ConfirmQuestion question;
    question.title = QStringLiteral("Delete Player");
    question.text = QStringLiteral("Remove \"%1\" from this competition?").arg(player.name);
    question.yesLabel = QStringLiteral("Delete");
    question.yesColour = QColor(0xF4, 0x43, 0x36);
    // A no and a closed screen are treated alike: nothing is deleted on the web or in the
    // repository.
    const bool confirmed = co_await askQuestion(this, question);
    if (!self || !confirmed) {
        co_return;
    }
    // The web removal is called first and the local record goes after it; deleteSelectedPlayers
    // keeps the same order for each player.
    m_services.publisher->deletePlayerFromWeb(m_competition.id, player.id);
    co_await m_services.repository->deleteCompPlayer(player.id);
    if (self) {
        co_await self->loadCompetitionPlayers();
    }
}

QCoro::Task<> CompetitionPlayersScreen::deleteSelectedPlayers()
{
    // Without this test an empty selection would bring up a question about 0 players.
    if (m_selected.isEmpty()) {
        co_return;
    }
    QPointer<CompetitionPlayersScreen> self(this);
    // Copied before the question, so the players deleted are the ones counted in it, whatever
    // happens to m_selected while it is open.
    const QStringList ids = m_selected;
    const int n = int(ids.size());
    ConfirmQuestion question;
    question.title = QStringLiteral("Delete Players");
    question.text = QStringLiteral("Remove %1 player%2 from this competition?").arg(n).arg(n == 1 ? "" : "s");
    question.yesLabel = QStringLiteral("Delete");
    question.yesColour = QColor(0xF4, 0x43, 0x36);
    const bool confirmed = co_await askQuestion(this, question);
    if (!self || !confirmed) {
        co_return;
    }
    const QString competitionId = m_competition.id;
    // Shared copies let the loop run to its end even if the screen is closed partway. The
    // confirmed deletion is then carried out in full, and just the display steps after it are
    // skipped.
    const auto repository = m_services.repository;
    const auto publisher = m_services.publisher;
    for (const QString& id : ids) {
        publisher->deletePlayerFromWeb(competitionId, id);
        co_await repository->deleteCompPlayer(id);
    }
    if (!self) {
        co_return;
    }
    // Reset before the load, whose first rebuild then shows the normal bar again. Ids left in the
    // list would still be counted although their players are gone.
    m_selected.clear();
    m_selectionMode = false;
    co_await self->loadCompetitionPlayers();
}

} // namespace tarvex::range::contest

#include "moc_competition_players_screen.cpp"
