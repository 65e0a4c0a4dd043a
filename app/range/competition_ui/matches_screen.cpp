/*
 * Runs the screen that lists a competition's matches and starts the work on them: opening
 * registrations, editing rules, deleting, adding events and generating the result PDFs in bulk.
 * loadMatches() fetches the events and their registration counts, and rebuild() draws them through
 * the chips and the search, so filtering needs no query. After a change to the data the actions
 * call loadMatches() again instead of patching the lists. They are coroutines that may resume when
 * the screen is already gone, hence the QPointer to the screen they take at the start.
 */
#include "range/competition_ui/matches_screen.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/event_setup_wizard.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/search_sign.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

void matchesLine(const QString& text)
{
    debugPrint(QStringLiteral("[MatchesScreen] ") + text);
}

// The name becomes the object name "chip_" plus name, by which rebuild() finds the button again,
// so it must be unique within the table. The label is only what the user reads.
struct FilterChip {
    const char* name;
    const char* label;
    MatchesFilterKey key;
};

constexpr FilterChip kMatchesChips[] = {
    { "all", "All", MatchesFilterKey::all },
    { "ar", "Air Rifle", MatchesFilterKey::ar },
    { "ap", "Air Pistol", MatchesFilterKey::ap },
    { "issf", "ISSF", MatchesFilterKey::issf },
    { "nr", "NR", MatchesFilterKey::nr },
};

// A row that opens on a tap and offers edit and delete after a long press.
QWidget* matchRow(const competition::CompEvent& event, int count, QWidget* parent, std::function<void()> open,
    std::function<void()> edit, std::function<void()> remove)
{
    // The three actions are captured by value because they run long after matchRow() has returned.
    // exec() waits for a choice in its own event loop and gives null when the menu is dismissed,
    // so then neither branch runs.
    auto* card = new TapCard(open, parent, [parent, edit, remove] {
        QMenu menu(parent);
        QAction* editAction = menu.addAction(QStringLiteral("Edit Rule Set / Match Type"));
        QAction* deleteAction = menu.addAction(QStringLiteral("Delete Event"));
        QAction* chosen = menu.exec(QCursor::pos());
        if (chosen == editAction) {
            edit();
        } else if (chosen == deleteAction) {
            remove();
        }
    });
    card->setObjectName(QStringLiteral("matchRow_") + event.id);
    auto* layout = new QHBoxLayout(card);
    layout->addWidget(makeLabel(
        QStringLiteral("matchBadge"), event.matchNumber.value_or(QStringLiteral("—")), card, 13, true));
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeLabel(QStringLiteral("matchTitle"), competition::compEventTitle(event), card, 0, true));
    texts->addWidget(makeLabel(QStringLiteral("matchLine"),
        QStringList { competition::eventTypeDisplayName(event.eventType), competition::matchTypeLabel(event.matchType),
            competition::ruleSetLabel(event.ruleSet) }
            .join(QStringLiteral("  ·  ")),
        card, 10));
    layout->addLayout(texts, 1);
    auto* counts = new QVBoxLayout;
    // Green from the first registration on, grey at 0.
    counts->addWidget(makeLabel(QStringLiteral("shooterCount"), QString::number(count), card, 18, true,
                          count >= 1 ? QColor(0x4C, 0xAF, 0x50) : QColor(0x6E, 0x76, 0x81)),
        0, Qt::AlignCenter);
    counts->addWidget(
        makeLabel(QStringLiteral("shootersWord"), QStringLiteral("shooters"), card, 9), 0, Qt::AlignCenter);
    layout->addLayout(counts);
    layout->addWidget(makeLabel(QStringLiteral("chevron"), QStringLiteral("\u203A"), card, 16));
    return card;
}

} // namespace

MatchesScreen::MatchesScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_bar(new CompetitionTitleBar(QStringLiteral("Matches"), this))
    , m_spinner(new QProgressBar(this))
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("matchesScreen"));
    auto* layout = layOutScreen(this, m_bar);
    auto* name = makeLabel(QStringLiteral("competitionName"), m_competition.name, this, 10);
    layout->addWidget(name);
    auto* add = m_bar->addIconAction(
        QStringLiteral("addMoreEvents"), shell::KitIcon::addCircle, QStringLiteral("Add more events"));
    connect(add, &QToolButton::clicked, this, [this] { addMoreEvents(); });
    m_bulkButton = m_bar->addIconAction(QStringLiteral("bulkPdfs"), shell::KitIcon::page,
        QStringLiteral("Generate Final PDFs for every match"));
    connect(m_bulkButton, &QToolButton::clicked, this, [this] { bulkSaveMatchResults(); });
    m_reloadButton
        = m_bar->addIconAction(QStringLiteral("reload"), shell::KitIcon::refresh, QStringLiteral("Reload"));
    connect(m_reloadButton, &QToolButton::clicked, this, [this] { loadMatches(); });
    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    // A range of 0 to 0 shows a moving busy indicator; rebuild() shows and hides it with
    // m_loading.
    m_spinner->setRange(0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    auto* body = new QVBoxLayout(m_body);
    m_search = new QLineEdit(m_body);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search match number or event..."));
    shell::addSearchSign(m_search);
    // Each keystroke redraws from the events already in memory.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    body->addWidget(m_search);
    m_chips = new QWidget(m_body);
    auto* chips = new QHBoxLayout(m_chips);
    auto* hide = makeButton(QStringLiteral("chip_hideEmpty"), QStringLiteral("Hide empty"), m_chips);
    hide->setCheckable(true);
    // The new state comes from m_hideEmpty and not from the button, whose check mark rebuild()
    // then sets to agree with the field.
    connect(hide, &QPushButton::clicked, this, [this] { setHideEmpty(!m_hideEmpty); });
    chips->addWidget(hide);
    for (const FilterChip& chip : kMatchesChips) {
        auto* button = makeButton(QStringLiteral("chip_") + QString::fromLatin1(chip.name),
            QString::fromLatin1(chip.label), m_chips);
        button->setCheckable(true);
        const MatchesFilterKey key = chip.key;
        connect(button, &QPushButton::clicked, this, [this, key] { setFilterKey(key); });
        chips->addWidget(button);
    }
    chips->addStretch(1);
    body->addWidget(m_chips);
    auto* countRow = new QHBoxLayout;
    m_countLine = makeLabel(QStringLiteral("countLine"), QString(), m_body);
    countRow->addWidget(m_countLine, 1);
    countRow->addWidget(
        makeLabel(QStringLiteral("hint"), QStringLiteral("Tap a match → shooters & PDFs"), m_body, 10));
    body->addLayout(countRow);
    // Also sets m_list, the widget that rebuild() uses as parent of the rows.
    m_rows = addScrollingRows(body, m_body, 0, &m_list);
    m_list->setObjectName(QStringLiteral("matchList"));
    layout->addWidget(m_body, 1);
    // Has to come after everything above: rebuild() uses the title bar buttons, the search field,
    // the chips and the row layout without testing whether they were created.
    rebuild();
    loadMatches();
}

QCoro::Task<> MatchesScreen::loadMatches()
{
    QPointer<MatchesScreen> self(this);
    // Set before rebuild(), which then shows the spinner and disables the reload and bulk buttons,
    // so a second load cannot be started from the button meanwhile.
    m_loading = true;
    rebuild();
    const QString competitionId = m_competition.id;
    // The second query starts before the guard has been tested, so both use local copies and read
    // no member after the first wait.
    const auto repository = m_services.repository;
    QList<competition::CompEvent> events = co_await repository->getCompEvents(competitionId);
    const QHash<QString, int> counts = co_await repository->countRegistrationsByEvent(competitionId);
    if (!self) {
        co_return;
    }
    // Sorted once per load, as visibleMatches() keeps this order through later filter changes.
    std::stable_sort(events.begin(), events.end(), compareMatches);
    // Events and counts are replaced together after both queries, so no row is drawn with a new
    // event and an old count.
    m_events = events;
    m_counts = counts;
    m_loading = false;
    rebuild();
}

QList<competition::CompEvent> MatchesScreen::visible() const
{
    // The search text is read from the field itself, so there is no second copy to keep in step.
    return visibleMatches(m_events, m_counts, m_hideEmpty, m_key, m_search->text());
}

void MatchesScreen::setFilterKey(MatchesFilterKey key)
{
    m_key = key;
    rebuild();
}

void MatchesScreen::setHideEmpty(bool on)
{
    m_hideEmpty = on;
    rebuild();
}

void MatchesScreen::rebuild()
{
    // The bulk run works through m_events, so it is offered only when a load has finished and left
    // at least one event.
    m_bulkButton->setEnabled(!m_loading && !m_events.isEmpty());
    m_reloadButton->setEnabled(!m_loading);
    m_spinner->setVisible(m_loading);
    // The body is hidden while loading, not destroyed, so the search text and the chosen filters
    // survive a reload.
    m_body->setVisible(!m_loading);
    if (auto* hide = m_chips->findChild<QPushButton*>(QStringLiteral("chip_hideEmpty"))) {
        hide->setChecked(m_hideEmpty);
    }
    for (const FilterChip& chip : kMatchesChips) {
        if (auto* button
            = m_chips->findChild<QPushButton*>(QStringLiteral("chip_") + QString::fromLatin1(chip.name))) {
            // A click on the chip already chosen unchecks it in Qt although the filter stays the
            // same. Setting each chip from m_key puts the mark back.
            button->setChecked(chip.key == m_key);
        }
    }
    const QList<competition::CompEvent> shown = visible();
    // "Active" means passing the current filters and search, not having registrations: 12 shown
    // out of 30 loaded reads "12 active / 30 total".
    m_countLine->setText(QStringLiteral("%1 active / %2 total").arg(shown.size()).arg(m_events.size()));
    // Takes out the previous rows, the empty-list note and the stretch, which would otherwise pile
    // up with each redraw.
    retireItems(m_rows);
    if (shown.isEmpty()) {
        m_rows->addWidget(makeSignLabel(QStringLiteral("emptyIcon"), shell::KitIcon::targetCross, m_list, 40),
            0, Qt::AlignCenter);
        m_rows->addWidget(makeLabel(QStringLiteral("emptyText"), QStringLiteral("No matches found"), m_list),
            0, Qt::AlignCenter);
    }
    for (const competition::CompEvent& event : shown) {
        // Each handler holds its own copy of the event, so a row does not depend on m_events,
        // which the next load replaces.
        m_rows->addWidget(matchRow(
            event, m_counts.value(event.id), m_list, [this, event] { openEventRegistrations(event); },
            [this, event] { editEventRules(event); }, [this, event] { confirmDeleteEvent(event); }));
    }
    m_rows->addStretch(1);
}

// The event is taken by value, because the coroutine goes on after the row and the handler that
// passed it may have been removed.
QCoro::Task<> MatchesScreen::openEventRegistrations(competition::CompEvent event)
{
    QPointer<MatchesScreen> self(this);
    QWidget* registrations = buildEventRegistrationsScreen(m_services.screens, m_competition, event);
    // Resumes when the registrations screen has been left. Shooters may have been added or removed
    // there, so the counts are fetched again.
    co_await pushAndWait(this, registrations);
    // The screen can still exist and yet no longer be on the navigator, in which case a reload
    // would serve nobody.
    if (self && shell::isOnNavigator(this)) {
        co_await loadMatches();
    }
}

QCoro::Task<> MatchesScreen::editEventRules(competition::CompEvent event)
{
    QPointer<MatchesScreen> self(this);
    // The sheet's buttons write the choices while this coroutine waits, and it reads them
    // afterwards. Shared pointers give both sides the same values and keep them alive when the
    // sheet is gone. They start from the event's present settings.
    auto ruleSet = std::make_shared<competition::RuleSet>(event.ruleSet);
    auto matchType = std::make_shared<training::MatchMode>(event.matchType);
    shell::ModalBuilder builder = [event, ruleSet, matchType](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("editRulesSheet"));
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(makeLabel(QStringLiteral("sheetTitle"), competition::compEventTitle(event), content, 0, true));
        layout->addWidget(makeLabel(QStringLiteral("ruleHeading"), QStringLiteral("Rule Set"), content));
        auto* rules = new QHBoxLayout;
        QList<QPushButton*> ruleButtons;
        for (const auto& [name, value] :
            { std::pair { "NR", competition::RuleSet::nr }, std::pair { "ISSF", competition::RuleSet::issf } }) {
            auto* button = makeButton(
                QStringLiteral("rule_") + QString::fromLatin1(name), QString::fromLatin1(name), content);
            button->setCheckable(true);
            button->setChecked(*ruleSet == value);
            ruleButtons << button;
            const competition::RuleSet chosen = value;
            QObject::connect(button, &QPushButton::clicked, content, [ruleSet, chosen, ruleButtons, button] {
                *ruleSet = chosen;
                for (QPushButton* each : ruleButtons) {
                    each->setChecked(each == button);
                }
            });
            rules->addWidget(button);
        }
        layout->addLayout(rules);
        layout->addWidget(makeLabel(QStringLiteral("matchHeading"), QStringLiteral("Match Type"), content));
        auto* matches = new QHBoxLayout;
        QList<QPushButton*> matchButtons;
        for (const auto& [name, value] : { std::pair { "40-shot", training::MatchMode::match40 },
                 std::pair { "60-shot", training::MatchMode::match60 } }) {
            auto* button = makeButton(
                QStringLiteral("match_") + QString::fromLatin1(name), QString::fromLatin1(name), content);
            button->setCheckable(true);
            button->setChecked(*matchType == value);
            matchButtons << button;
            const training::MatchMode chosen = value;
            QObject::connect(
                button, &QPushButton::clicked, content, [matchType, chosen, matchButtons, button] {
                    *matchType = chosen;
                    for (QPushButton* each : matchButtons) {
                        each->setChecked(each == button);
                    }
                });
            matches->addWidget(button);
        }
        layout->addLayout(matches);
        auto* save = makeButton(QStringLiteral("saveButton"), QStringLiteral("Save"), content);
        QObject::connect(save, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        layout->addWidget(save);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showThemedBottomSheet(this, std::move(builder));
    // Only Save closes the sheet with true. A sheet dismissed in another way gives no answer or
    // one that is not true, and the choices are dropped without touching the repository.
    if (!self || !answer || !answer->toBool() || !shell::isOnNavigator(this)) {
        co_return;
    }
    // A full copy with two fields replaced, so the rest of the event goes back to the repository
    // as it was.
    competition::CompEvent copy = event;
    copy.ruleSet = *ruleSet;
    copy.matchType = *matchType;
    const auto repository = m_services.repository;
    co_await repository->updateCompEvent(copy);
    const QString eventId = copy.id;
    // Asked from the repository afresh, since m_counts only reflects the last load.
    const int n = co_await repository->countRegistrationsForEvent(eventId);
    if (m_services.publisher) {
        m_services.publisher->pushEvents(m_competition.id, copy, n);
    }
    if (self) {
        co_await loadMatches();
    }
}

QCoro::Task<> MatchesScreen::confirmDeleteEvent(competition::CompEvent event)
{
    QPointer<MatchesScreen> self(this);
    // The count is the one from the last load, and an unknown id gives 0. From 1 on, the question
    // also warns about the registrations and relay data that go with the event.
    const int n = m_counts.value(event.id);
    ConfirmQuestion question;
    question.title = QStringLiteral("Delete Event");
    question.text = QStringLiteral("Delete \"%1\"?").arg(competition::compEventTitle(event));
    if (n >= 1) {
        question.text
            += QStringLiteral("\n\nThis will also remove %1 registrations and all relay data.").arg(n);
    }
    question.yesLabel = QStringLiteral("Delete");
    question.yesColour = QColor(0xF4, 0x43, 0x36);
    const bool confirmed = co_await askQuestion(this, question);
    if (!self || !confirmed) {
        co_return;
    }
    const auto repository = m_services.repository;
    const QString eventId = event.id;
    // Locked relays refuse the deletion. The early return then leaves the published event alone,
    // as it still exists in the repository.
    try {
        co_await repository->deleteCompEvent(eventId);
    } catch (const competition::RelaysLockedException& e) {
        if (self) {
            showSnack(this, e.message() + QStringLiteral(" Unlock the relays first."), snackColours::failure);
        }
        co_return;
    }
    if (m_services.publisher) {
        m_services.publisher->deleteEventFromWeb(m_competition.id, eventId);
    }
    if (self) {
        co_await loadMatches();
    }
}

QCoro::Task<> MatchesScreen::addMoreEvents()
{
    QPointer<MatchesScreen> self(this);
    // The wizard is handed the events already loaded, so what it receives is as recent as the last
    // load.
    QWidget* wizard = new EventSetupWizard(m_services, m_competition, m_events);
    // A false answer means there is nothing new to fetch, so the list stays as it is.
    const bool created = co_await pushAndWait(this, wizard);
    if (self && created && shell::isOnNavigator(this)) {
        co_await loadMatches();
    }
}

QCoro::Task<> MatchesScreen::bulkSaveMatchResults()
{
    if (m_events.isEmpty()) {
        co_return;
    }
    QPointer<MatchesScreen> self(this);
    // A copy, because a load finishing during one of the waits below would replace m_events in the
    // middle of the loop.
    const QList<competition::CompEvent> events = m_events;
    const int total = int(events.size());
    // Cleared for each run, or the cancel of an earlier run would stop this one before its first
    // file.
    m_bulkCancelled = false;
    // These and the dialog can disappear while files are still being written. The guards turn null
    // then, and the loop skips the progress update.
    QPointer<QProgressBar> bar;
    QPointer<QLabel> text;
    shell::ModalOverlay* dialog = shell::openAppDialog(
        this,
        [this, &bar, &text, total](shell::ModalOverlay*) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("bulkProgressDialog"));
            auto* layout = new QVBoxLayout(content);
            layout->addWidget(makeLabel(QStringLiteral("dialogTitle"),
                QStringLiteral("Generating all match results…"), content, 14, true));
            bar = new QProgressBar(content);
            // With a maximum of 0 the bar would turn into a busy indicator, so the range is at
            // least 1.
            bar->setRange(0, std::max(total, 1));
            bar->setValue(0);
            layout->addWidget(bar);
            text = makeLabel(
                QStringLiteral("progressText"), QStringLiteral("0 of %1 matches").arg(total), content);
            layout->addWidget(text);
            layout->addWidget(makeLabel(QStringLiteral("note"),
                QStringLiteral("Auto-labeled INTERMEDIATE or FINAL per match based\non relay progress. Tap "
                               "cancel to stop "
                               "after the\ncurrent file."),
                content, 10));
            auto* cancel = makeButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), content);
            cancel->setFlat(true);
            QObject::connect(cancel, &QPushButton::clicked, content, [this] { cancelBulkRun(); });
            layout->addWidget(cancel, 0, Qt::AlignRight);
            return content;
        },
        false);
    QPointer<shell::ModalOverlay> dialogGuard(dialog);
    const competition::Competition competition = m_competition;
    const auto documents = m_services.documents;
    QStringList saved;
    try {
        int handled = 0;
        for (const competition::CompEvent& event : events) {
            // Cancelling is noticed only here, between two files, so the file in progress is
            // finished first and those already saved are kept.
            if (!self || m_bulkCancelled) {
                break;
            }
            // A failed match is logged and skipped, so it does not end the run. It still counts as
            // handled: with 5 matches and one failure the progress reaches "5 of 5", and the
            // message afterwards says 4 were saved.
            try {
                const QString path = co_await documents->matchResults(competition, event);
                saved << path;
            } catch (const std::exception& e) {
                matchesLine(QStringLiteral("bulk: match %1 failed: %2\n")
                                .arg(event.matchNumber.value_or(QString()), tarvex::errorText(e)));
            }
            ++handled;
            if (bar) {
                bar->setValue(handled);
            }
            if (text) {
                text->setText(QStringLiteral("%1 of %2 matches").arg(handled).arg(total));
            }
        }
        if (!self || !shell::isOnNavigator(this)) {
            co_return;
        }
        // The dialog may have been finished already in another way, and only one that is still
        // open gets closed.
        if (dialogGuard && !dialogGuard->isFinished()) {
            dialogGuard->close(true);
        }
        // At least one match has been tried by now, so an empty list means that each attempt
        // failed.
        if (saved.isEmpty()) {
            showSnack(this, QStringLiteral("No match result PDFs were generated"), snackColours::failure);
            co_return;
        }
        // The folder is taken from the first file and stands for the whole run:
        // "out/results/m1.pdf" gives "out/results".
        const QString folder = saved.first().left(saved.first().lastIndexOf(QLatin1Char('/')));
        if (auto* messenger = shell::SnackBarMessenger::of(this)) {
            // The button can be pressed after this coroutine has ended, so its handler carries a
            // copy of the folder and the guard instead of relying on the screen being there.
            messenger->showSnackBarWithAction(QStringLiteral("%1 match results saved").arg(saved.size()),
                snackColours::success, 8000, QStringLiteral("Reveal"), [self, folder] {
                    if (self) {
                        self->revealResultsFolder(folder);
                    }
                });
        }
    } catch (const std::exception& e) {
        matchesLine(QStringLiteral("Bulk generation failed: %1\n").arg(tarvex::errorText(e)));
        if (self) {
            if (dialogGuard && !dialogGuard->isFinished()) {
                dialogGuard->close(false);
            }
            showSnack(this, QStringLiteral("Bulk generation failed: ") + tarvex::errorText(e),
                snackColours::failure);
        }
    }
}

void MatchesScreen::revealResultsFolder(const QString& folder)
{
    // Having no actions service and a file browser that does not open are treated alike: a line
    // goes to the debug log and the screen shows nothing.
    if (!m_services.actions || !m_services.actions->revealFile(folder)) {
        matchesLine(QStringLiteral("Could not reveal %1: the file browser did not open it").arg(folder));
    }
}

} // namespace tarvex::range::contest

#include "moc_matches_screen.cpp"
