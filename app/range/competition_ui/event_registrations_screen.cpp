/*
 * Manages the players entered in one event: searching, selecting, adding, removing, showing
 * details and exporting lists. The loaded players, the search text, the selection and the mode
 * flag are the shared state, and rebuild() redraws the bar, the count and the cards from them.
 * Adding and removing write to the repository first, tell the publisher if there is one, and
 * finish by fetching the list again instead of patching it. Exports run behind a progress dialog
 * and then offer the finished file for sharing. Coroutines work on copies and test a guarded
 * pointer before they return to the screen.
 */
#include "range/competition_ui/event_registrations_screen.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "competition/exchange/results_exports.h"
#include "competition/file_names.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/competition_ui/add_players_to_event_dialog.h"
#include "range/controller/controller_seams.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/search_sign.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

void eventRegLine(const QString& text)
{
    debugPrint(QStringLiteral("[EventReg] ") + text);
}

struct PrintoutEntry {
    const char* value;
    const char* title;
    const char* subtitle;
};

// The first field is the key that downloadPrintout() compares, and it also forms the action's
// object name, so the two places must change together. The array order is the menu order, and the
// registration lists have to stay ahead of the results for the separator to divide them.
constexpr PrintoutEntry kPrintouts[] = {
    { "reg_public_pdf", "Registration — Public (PDF)", "Noticeboard-safe fields only" },
    { "reg_internal_pdf", "Registration — Internal (PDF)", "All fields incl. DOB / mobile" },
    { "reg_csv", "Registration — CSV", "All fields, machine-readable" },
    { "results_pdf", "Match Results (PDF)", "Auto-labels INTERMEDIATE / FINAL" },
    { "results_csv", "Match Results (CSV)", "Per-match rankings, series breakdown" },
};

// Day and month are not padded: 5 March 2010 gives "5/3/2010".
QString dayMonthYear(const QDateTime& time)
{
    const QDate d = time.date();
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

} // namespace

QString registrationExportBaseName(const competition::CompEvent& event)
{
    return competition::eventFileStem(event);
}

// The bar's title comes from eventLabel(), which reads m_event, so that member must be initialised
// before m_bar. The body widgets are all created before the closing rebuild(), which uses them
// without null checks.
EventRegistrationsScreen::EventRegistrationsScreen(
    CompetitionUiServices services, competition::Competition competition, competition::CompEvent event, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_event(std::move(event))
    , m_bar(new CompetitionTitleBar(eventLabel(), this))
    , m_spinner(new QProgressBar(this))
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("eventRegistrationsScreen"));
    auto* layout = layOutScreen(this, m_bar, false);
    m_subtitle = makeLabel(QStringLiteral("screenSubtitle"),
        QStringLiteral("%1 %2 (%3)")
            .arg(competition::genderLabel(m_event.gender), competition::categoryLabel(m_event.participantCategory),
                m_event.ruleSet == competition::RuleSet::nr ? QStringLiteral("NR") : QStringLiteral("ISSF")),
        this, 11, false, QColor(0x8B, 0x93, 0xA1));
    layout->addWidget(m_subtitle);
    // The back button has two meanings: in selection mode it only leaves that mode, and otherwise
    // it pops the screen. Nothing happens when no navigator is found around the widget.
    connect(m_bar, &CompetitionTitleBar::backRequested, this, [this] {
        if (m_selectionMode) {
            setSelectionMode(false);
        } else if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    m_selectButton = m_bar->addIconAction(
        QStringLiteral("selectPlayers"), shell::KitIcon::checklist, QStringLiteral("Select"));
    connect(m_selectButton, &QToolButton::clicked, this, [this] { setSelectionMode(true); });
    m_addButton = m_bar->addIconAction(
        QStringLiteral("addPlayers"), shell::KitIcon::personAdd, QStringLiteral("Add Players"));
    connect(m_addButton, &QToolButton::clicked, this, [this] { addPlayersToEvent(); });
    m_downloads = m_bar->addIconAction(
        QStringLiteral("downloadPrintouts"), shell::KitIcon::page, QStringLiteral("Download printouts"));
    auto* menu = new QMenu(m_downloads);
    for (const PrintoutEntry& entry : kPrintouts) {
        // The separator goes in front of the first results entry, which splits the menu into
        // registration lists and results.
        if (QLatin1String(entry.value) == QLatin1String("results_pdf")) {
            menu->addSeparator();
        }
        QAction* action = menu->addAction(
            QString::fromUtf8(entry.title) + QLatin1Char('\n') + QString::fromUtf8(entry.subtitle));
        // An own copy of the key for the lambda, which runs long after the loop has ended.
        const QString value = QString::fromLatin1(entry.value);
        action->setObjectName(QStringLiteral("download_") + value);
        connect(action, &QAction::triggered, this, [this, value] { downloadPrintout(value); });
    }
    m_downloads->setMenu(menu);
    m_downloads->setPopupMode(QToolButton::InstantPopup);
    // This button and the next one belong to selection mode; rebuild() swaps them with the three
    // above according to m_selectionMode.
    m_selectAll = m_bar->addAction(QStringLiteral("selectAll"), QStringLiteral("Select All"), QString());
    connect(m_selectAll, &QToolButton::clicked, this, [this] { selectAllOrNone(); });
    m_deleteSelected = m_bar->addIconAction(
        QStringLiteral("unregisterSelected"), shell::KitIcon::bin, QStringLiteral("Unregister"));
    connect(m_deleteSelected, &QToolButton::clicked, this, [this] { unregisterSelected(); });

    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    m_spinner->setRange(0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    auto* body = new QVBoxLayout(m_body);
    m_search = new QLineEdit(m_body);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search..."));
    shell::addSearchSign(m_search);
    // The search filters the players already in memory, so each keystroke costs a redraw but no
    // repository call.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    body->addWidget(m_search);
    m_countLine = makeLabel(QStringLiteral("countLine"), QString(), m_body);
    body->addWidget(m_countLine);
    // Yields the layout that receives the cards and, through the last argument, the widget that
    // becomes their parent.
    m_rows = addScrollingRows(body, m_body, 0, &m_list);
    m_list->setObjectName(QStringLiteral("playerList"));
    m_empty = new QWidget(m_body);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->addWidget(makeSignLabel(QStringLiteral("emptyIcon"), shell::KitIcon::checklist, m_empty, 40), 0,
        Qt::AlignCenter);
    empty->addWidget(
        makeLabel(QStringLiteral("emptyTitle"), QStringLiteral("No players registered"), m_empty, 14, true),
        0, Qt::AlignCenter);
    auto* add = makeButton(QStringLiteral("emptyAdd"), QStringLiteral("Add Players"), m_empty);
    connect(add, &QPushButton::clicked, this, [this] { addPlayersToEvent(); });
    empty->addWidget(add, 0, Qt::AlignCenter);
    body->addWidget(m_empty, 1);
    layout->addWidget(m_body, 1);
    // Puts the bar and body into a consistent state before the fetch, which then runs without
    // being awaited.
    rebuild();
    loadEventRegistrations();
}

// The match number if the event has one, otherwise the short code of its type. The title and the
// removal question both use it.
QString EventRegistrationsScreen::eventLabel() const
{
    return m_event.matchNumber.value_or(competition::eventTypeShortCode(m_event.eventType));
}

// Run at start and after players were added or removed. The id and repository are copied before
// the wait, and the members are written only if the screen still exists afterwards.
QCoro::Task<> EventRegistrationsScreen::loadEventRegistrations()
{
    QPointer<EventRegistrationsScreen> self(this);
    m_loading = true;
    rebuild();
    const QString eventId = m_event.id;
    const auto repository = m_services.repository;
    QList<competition::CompPlayer> players = co_await repository->getRegisteredPlayersForEvent(eventId);
    if (!self) {
        co_return;
    }
    m_players = players;
    // Cleared before the redraw, since rebuild() hides the body as long as it is set.
    m_loading = false;
    rebuild();
    // The backup is optional and is triggered after a completed load, so it also follows each
    // addition and removal made here.
    if (m_services.usbBackup) {
        m_services.usbBackup->syncUsbBackup();
    }
}

// Keeps the order of m_players. It is computed on demand from the current search text, so there is
// no second list to keep in step.
QList<competition::CompPlayer> EventRegistrationsScreen::visiblePlayers() const
{
    QList<competition::CompPlayer> visible;
    for (const competition::CompPlayer& player : m_players) {
        if (competition::matchesPlayerSearch(player, m_search->text())) {
            visible << player;
        }
    }
    return visible;
}

// Leaving the mode drops the selection, so the next entry does not begin with old choices. Turning
// it on leaves m_selected untouched.
void EventRegistrationsScreen::setSelectionMode(bool on)
{
    m_selectionMode = on;
    if (!on) {
        m_selected.clear();
    }
    rebuild();
}

// Adds or removes one id. The contains() test keeps each id in the list at most once, which the
// counts in the title and the question rely on. The redraw refreshes the tint, the box and the
// title together.
void EventRegistrationsScreen::toggleSelected(const QString& playerId)
{
    if (m_selected.contains(playerId)) {
        m_selected.removeAll(playerId);
    } else {
        m_selected << playerId;
    }
    rebuild();
}

void EventRegistrationsScreen::selectAllOrNone()
{
    const QList<competition::CompPlayer> visible = visiblePlayers();
    if (m_selected.size() == visible.size()) {
        m_selected.clear();
    } else {
        // Only ids not yet present are added: with three visible players and one of them selected,
        // two are appended. Ids chosen under an earlier search text stay in the list.
        for (const competition::CompPlayer& player : visible) {
            if (!m_selected.contains(player.id)) {
                m_selected << player.id;
            }
        }
    }
    rebuild();
}

// Everything visible is derived here from the current state, so a method that changes that state
// has only to call this afterwards. The cards are created anew on each call; do not keep pointers
// to them.
void EventRegistrationsScreen::rebuild()
{
    const QList<competition::CompPlayer> visible = visiblePlayers();
    if (m_selectionMode) {
        m_bar->setTitle(QStringLiteral("%1 selected").arg(m_selected.size()));
    } else {
        m_bar->setTitle(eventLabel());
    }
    m_bar->showBackAsClose(m_selectionMode);
    m_subtitle->setVisible(!m_selectionMode);
    // Looks at the full list and not at the filtered one, so a search without matches does not
    // take the button away.
    m_selectButton->setVisible(!m_selectionMode && !m_players.isEmpty());
    m_addButton->setVisible(!m_selectionMode);
    m_downloads->setVisible(!m_selectionMode);
    m_selectAll->setVisible(m_selectionMode);
    m_selectAll->setText(
        m_selected.size() == visible.size() ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));
    m_deleteSelected->setVisible(m_selectionMode);
    m_deleteSelected->setEnabled(!m_selected.isEmpty());
    m_spinner->setVisible(m_loading);
    m_body->setVisible(!m_loading);
    const int n = int(visible.size());
    // Counts the filtered players: one gives "1 registered player", while none or five get the
    // plural form.
    m_countLine->setText(QStringLiteral("%1 registered player%2").arg(n).arg(n == 1 ? "" : "s"));
    retireItems(m_rows, 1);
    m_empty->setVisible(visible.isEmpty());
    // Hides the container two levels above the list, not just the list, which leaves the room to
    // the empty state.
    m_list->parentWidget()->parentWidget()->setVisible(!visible.isEmpty());
    int position = 0;
    for (const competition::CompPlayer& player : visible) {
        const QString id = player.id;
        // The callbacks hold copies of the id and the player, so they do not depend on m_players,
        // which a reload replaces.
        auto* card = new TapCard(
            [this, id, player] {
                // The mode is read at the moment of the tap: in selection mode the card toggles,
                // otherwise it opens the details.
                if (m_selectionMode) {
                    toggleSelected(id);
                } else {
                    showPlayerDetails(player);
                }
            },
            m_list,
            [this, id] {
                // Enters selection mode with this player already chosen. Setting both members
                // directly costs one redraw, where going through the two setters would cost two.
                // In selection mode it does nothing.
                if (!m_selectionMode) {
                    m_selectionMode = true;
                    m_selected = { id };
                    rebuild();
                }
            });
        card->setObjectName(QStringLiteral("playerCard_") + id);
        if (m_selected.contains(id)) {
            card->setStyleSheet(QStringLiteral("QFrame { background-color: rgba(33, 150, 243, 40); }"));
        }
        auto* row = new QHBoxLayout(card);
        if (m_selectionMode) {
            auto* box = new QCheckBox(card);
            box->setObjectName(QStringLiteral("selectBox"));
            box->setChecked(m_selected.contains(id));
            // Qt emits clicked for a user's action but not for setChecked(), so setting the box to
            // match the selection cannot toggle the player back.
            connect(box, &QCheckBox::clicked, this, [this, id] { toggleSelected(id); });
            row->addWidget(box);
        } else {
            // Counts from one within the filtered list, so the numbers change with the search;
            // this is not the bib.
            row->addWidget(makeLabel(QStringLiteral("positionBadge"), QString::number(position + 1), card, 0,
                true, QColor(0xFF, 0x98, 0x00)));
        }
        QStringList parts;
        if (player.bibNumber) {
            parts << QStringLiteral("BIB %1").arg(*player.bibNumber);
        }
        // Missing and empty values are both skipped before joining: bib 7 and club Delta without a
        // district give "BIB 7 | Delta".
        for (const auto& value : { player.club, player.district }) {
            if (value && !value->isEmpty()) {
                parts << *value;
            }
        }
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeLabel(QStringLiteral("playerName"), player.name, card, 0, true));
        texts->addWidget(
            makeLabel(QStringLiteral("playerSubtitle"), parts.join(QStringLiteral(" | ")), card, 11));
        row->addLayout(texts, 1);
        m_rows->insertWidget(position++, card);
    }
}

// Collects the label and value pairs first and gives the dialog copies, so its content does not
// depend on the player passed in. Optional fields without a value get no row, so the length of the
// dialog varies.
void EventRegistrationsScreen::showPlayerDetails(const competition::CompPlayer& player)
{
    // The category is worked out for the year the competition starts and not for today, so it
    // reads the same whenever the dialog is opened.
    const int year = m_competition.startDate.date().year();
    QList<std::pair<QString, QString>> rows;
    if (player.bibNumber) {
        rows.append({ QStringLiteral("BIB"), QString::number(*player.bibNumber) });
    }
    if (player.nraiId) {
        rows.append({ QStringLiteral("NRAI/Comp No"), *player.nraiId });
    }
    rows.append(
        { QStringLiteral("Gender"), player.isMale ? QStringLiteral("Male") : QStringLiteral("Female") });
    if (player.dob) {
        rows.append({ QStringLiteral("DOB"), dayMonthYear(*player.dob) });
    }
    rows.append({ QStringLiteral("Category"), competition::genderCategoryLabel(player, year) });
    for (const auto& [label, value] :
        { std::pair { "Club", player.club }, std::pair { "District", player.district },
            std::pair { "State", player.state }, std::pair { "Mobile", player.mobile } }) {
        // Tests only whether a value is set, so a set but empty text still gets its row, unlike on
        // the card.
        if (value) {
            rows.append({ QString::fromLatin1(label), *value });
        }
    }
    // The two flags are independent; a player with both gets two rows labelled Type.
    if (player.isPara) {
        rows.append({ QStringLiteral("Type"), QStringLiteral("Para Athlete") });
    }
    if (player.isDeaf) {
        rows.append({ QStringLiteral("Type"), QStringLiteral("Deaf Athlete") });
    }
    const QString name = player.name;
    shell::openAppDialog(
        this,
        [rows, name](shell::ModalOverlay* overlay) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("playerDetailsDialog"));
            auto* layout = new QVBoxLayout(content);
            layout->addWidget(makeLabel(QStringLiteral("dialogTitle"), name, content, 16, true));
            auto* grid = new QGridLayout;
            int r = 0;
            for (const auto& [label, value] : rows) {
                auto* labelText = makeLabel(QStringLiteral("detailLabel"), label, content);
                // A fixed width starts the value column at the same place whichever rows are
                // present.
                labelText->setFixedWidth(110);
                grid->addWidget(labelText, r, 0);
                grid->addWidget(makeLabel(QStringLiteral("detail_") + label, value, content), r, 1);
                ++r;
            }
            layout->addLayout(grid);
            auto* close = makeButton(QStringLiteral("closeButton"), QStringLiteral("Close"), content);
            close->setFlat(true);
            // With the overlay as context object, Qt drops the connection when the overlay is
            // destroyed, so the captured pointer is not used after that.
            QObject::connect(close, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
            layout->addWidget(close, 0, Qt::AlignRight);
            return content;
        },
        true);
}

// Offers the competition's players who are not yet in this event, registers the chosen ones and
// reloads. It suspends for the player list, the dialog and each registration, which is why the ids
// and handles are held in local variables.
QCoro::Task<> EventRegistrationsScreen::addPlayersToEvent()
{
    QPointer<EventRegistrationsScreen> self(this);
    const auto repository = m_services.repository;
    const QString competitionId = m_competition.id;
    const QList<competition::CompPlayer> all = co_await repository->getCompPlayers(competitionId);
    if (!self) {
        co_return;
    }
    QSet<QString> registered;
    for (const competition::CompPlayer& player : m_players) {
        registered.insert(player.id);
    }
    QList<competition::CompPlayer> candidates;
    for (const competition::CompPlayer& player : all) {
        // The two sides must agree: a men's event offers players with isMale set, and an event
        // with any other gender value offers those without it.
        if (!registered.contains(player.id) && player.isMale == (m_event.gender == competition::Gender::men)) {
            candidates << player;
        }
    }
    const competition::CompEvent event = m_event;
    const std::optional<QList<competition::CompPlayer>> chosen
        = co_await AddPlayersToEventDialog::choose(this, candidates, event);
    // No answer and an empty choice both end here, with nothing written and no reload.
    if (!self || !chosen || chosen->isEmpty()) {
        co_return;
    }
    const auto publisher = m_services.publisher;
    // Uses local copies only and does not test the screen inside the loop, so closing the screen
    // halfway does not cut the chosen list short.
    for (const competition::CompPlayer& player : *chosen) {
        const competition::CompRegistration registration { std::nullopt, competitionId, event.id, player.id,
            QDateTime::currentDateTime() };
        co_await repository->registerPlayer(registration);
        // Told only after the repository call has completed, so a registration that throws is not
        // announced. Without a publisher the entries stay local.
        if (publisher) {
            publisher->addRegistrationToWeb(competitionId, event.id, player.id);
        }
    }
    // Only the reload needs the screen, so the test comes after the loop.
    if (self) {
        co_await loadEventRegistrations();
    }
}

// Asks first, then removes the selected players from the repository and from the web. An empty
// selection returns without a question.
QCoro::Task<> EventRegistrationsScreen::unregisterSelected()
{
    if (m_selected.isEmpty()) {
        co_return;
    }
    QPointer<EventRegistrationsScreen> self(this);
    // The copy fixes the choice before the question appears, so the number shown and the ids
    // removed are the same even if m_selected changes meanwhile.
    const QStringList ids = m_selected;
    const int n = int(ids.size());
    ConfirmQuestion question;
    question.title = QStringLiteral("Remove Players");
    // One selected player in match M12 gives "Unregister 1 player from M12?"; two give "2
    // players".
    question.text
        = QStringLiteral("Unregister %1 player%2 from %3?").arg(n).arg(n == 1 ? "" : "s").arg(eventLabel());
    question.yesLabel = QStringLiteral("Remove");
    question.yesColour = QColor(0xF4, 0x43, 0x36);
    const bool confirmed = co_await askQuestion(this, question);
    // Declining leaves the selection and the mode as they were.
    if (!self || !confirmed) {
        co_return;
    }
    const auto repository = m_services.repository;
    const auto publisher = m_services.publisher;
    const QString eventId = m_event.id;
    const QString competitionId = m_competition.id;
    // One call covers all ids, while the web copy is updated id by id. That happens before the
    // screen is tested, so the publisher hears of the removal even if the screen was closed in the
    // meantime.
    co_await repository->bulkUnregister(eventId, ids);
    if (publisher) {
        for (const QString& id : ids) {
            publisher->deleteRegistrationFromWeb(competitionId, eventId, id);
        }
    }
    if (!self) {
        co_return;
    }
    // Cleared only after the removal succeeded, and before the reload, whose redraw then shows the
    // normal bar.
    m_selected.clear();
    m_selectionMode = false;
    co_await loadEventRegistrations();
}

// Picks the document by its key, waits for the file and reports the outcome. The key is taken by
// value because the error path still uses it after a wait. A key that matches none of the named
// ones produces the results CSV.
QCoro::Task<> EventRegistrationsScreen::downloadPrintout(QString value)
{
    QPointer<EventRegistrationsScreen> self(this);
    shell::ModalOverlay* progress = shell::openAppDialog(
        this,
        [](shell::ModalOverlay*) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("downloadProgress"));
            auto* layout = new QVBoxLayout(content);
            auto* bar = new QProgressBar(content);
            bar->setRange(0, 0);
            layout->addWidget(bar);
            return content;
        },
        false);
    // The overlay is guarded separately from the screen because either can go first. Closing it
    // when it has vanished or already finished does nothing, so both exits below can call
    // closeProgress() freely.
    QPointer<shell::ModalOverlay> progressGuard(progress);
    const auto closeProgress = [progressGuard] {
        if (progressGuard && !progressGuard->isFinished()) {
            progressGuard->close(false);
        }
    };
    // Copied because the builders receive them across a wait during which the screen may be
    // destroyed.
    const competition::Competition competition = m_competition;
    const competition::CompEvent event = m_event;
    const auto repository = m_services.repository;
    const auto documents = m_services.documents;
    QString label;
    QString path;
    try {
        // Both registration PDFs come from the same call; the flag alone tells the internal list
        // from the public one.
        if (value == QLatin1String("reg_public_pdf") || value == QLatin1String("reg_internal_pdf")) {
            const bool internal = value == QLatin1String("reg_internal_pdf");
            label = internal ? QStringLiteral("Internal Registration PDF")
                             : QStringLiteral("Public Registration PDF");
            path = co_await documents->registrationList(competition, event, internal);
        } else if (value == QLatin1String("reg_csv")) {
            label = QStringLiteral("Registration CSV");
            path = co_await competition::buildRegistrationCsv(*repository, competition, event);
        } else if (value == QLatin1String("results_pdf")) {
            label = QStringLiteral("Match Results PDF");
            path = co_await documents->matchResults(competition, event);
        } else {
            label = QStringLiteral("Match Results CSV");
            path = co_await competition::exportMatchResultsCsv(*repository, competition, event);
        }
    } catch (const std::exception& e) {
        // Logged before the screen is tested, so the failure leaves a trace even when nobody is
        // there to see the message. The dialog is closed before the error is shown.
        eventRegLine(QStringLiteral("Download failed for %1: %2\n").arg(value, tarvex::errorText(e)));
        closeProgress();
        if (self) {
            showSnack(this, QStringLiteral("Error: ") + tarvex::errorText(e), snackColours::failure);
        }
        co_return;
    }
    closeProgress();
    // The screen may still exist and yet no longer be on a navigator; in that case the file stays
    // where it is and no message appears.
    if (!self || !shell::isOnNavigator(this)) {
        co_return;
    }
    if (auto* messenger = shell::SnackBarMessenger::of(this)) {
        // The message stays after this coroutine has ended, so its button holds the guarded
        // pointer and a copy of the path and does nothing once the screen is gone.
        messenger->showSnackBarWithAction(label + QStringLiteral(" saved"), snackColours::success, 6000,
            QStringLiteral("Share"), [self, path] {
                if (self) {
                    self->shareSavedFile(path);
                }
            });
    }
}

// Uses the bare file name as the subject. A missing share service and a refused share are treated
// alike: a line in the debug log, with no message on the screen.
void EventRegistrationsScreen::shareSavedFile(const QString& path)
{
    if (!m_services.actions || !m_services.actions->share(path, QFileInfo(path).fileName())) {
        eventRegLine(QStringLiteral("Share failed: could not share ") + path);
    }
}

} // namespace tarvex::range::contest

#include "moc_event_registrations_screen.cpp"
