/*
 * Shows the competition's days and relay slots as a board and passes the user's edits to a
 * DayPlanner, which holds the schedule. When the planner emits changed, rebuild clears the board
 * and draws it again from the planner's current state. The toolbar actions are coroutines that ask
 * the user where needed, await the planner and report its notice. They check a QPointer after a
 * suspension, because the screen may be destroyed while a dialog or a store operation is pending.
 * The end of the file registers builders for this and the other scheduling screens.
 */
#include "range/scheduling/ui/day_planner_screen.h"

#include "analysis/sessions/stored_session_dialogs.h"
#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "platform/error_text.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/relay_results_share.h"
#include "range/scheduling/ui/dashboard_relay_pages.h"
#include "range/scheduling/ui/relay_list_screen.h"
#include "range/scheduling/ui/relay_setup_screen.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "range/scheduling/ui/shooter_movement_screen.h"
#include "shell/service_locator.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

const QColor kPlannerOrange { 0xF0, 0x88, 0x3E };

QToolButton* plannerAction(const QString& tip, const QString& name, shell::KitIcon icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // The icon-only style doesn't draw this text, but the button still carries it as its label.
    button->setText(tip);
    // The kit's signs, one per action: the stock drawings made settings a file list and the
    // release a network drive.
    button->setIcon(shell::kitIcon(icon, shell::palette::text, 20));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    return button;
}

QFrame* plannerCard(const QString& name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    card->setFrameShape(QFrame::StyledPanel);
    return card;
}

} // namespace

// The repository is dereferenced in the initialiser list, so it must not be null;
// schedulingBuilder declines to build the screen when none is registered. It is read from
// m_services because the parameter has been moved from, so m_services has to be initialised before
// m_planner.
DayPlannerScreen::DayPlannerScreen(
    CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_planner(new DayPlanner(*m_services.repository, std::move(competition), this))
{
    m_planner->publishing = SchedulePublishing { m_services.publisher, m_services.usbBackup };
    setObjectName(QStringLiteral("dayPlannerScreen"));
    const ScheduleScreenFrame frame
        = buildScheduleScreenFrame(this, QStringLiteral("Day Planner"), QStringLiteral("dayPlannerTitle"));
    m_body = frame.body;
    m_board = frame.column;
    m_board->setObjectName(QStringLiteral("dayPlannerBoard"));
    m_boardLayout = frame.columnLayout;
    QHBoxLayout* barLayout = frame.bar;
    QWidget* bar = barLayout->parentWidget();
    // Makes a toolbar button that runs one of the screen's coroutines. The click handler copies
    // the callable, since this lambda's arguments are gone after the constructor. The returned
    // task is dropped: a QCoro task starts at once and runs on without being awaited.
    const auto action = [&](const QString& tip, const QString& name, shell::KitIcon icon,
                            std::function<QCoro::Task<>(DayPlannerScreen*)> run) {
        QToolButton* button = plannerAction(tip, name, icon, bar);
        connect(button, &QToolButton::clicked, this, [this, run] { run(this); });
        barLayout->addWidget(button);
        return button;
    };
    action(QStringLiteral("Quick Schedule"), QStringLiteral("quickScheduleAction"), shell::KitIcon::lightning,
        [](DayPlannerScreen* s) { return s->openQuickSchedule(); });
    action(QStringLiteral("Settings"), QStringLiteral("settingsAction"), shell::KitIcon::tools,
        [](DayPlannerScreen* s) { return s->openScheduleSettings(); });
    action(QStringLiteral("Save schedule"), QStringLiteral("saveScheduleAction"), shell::KitIcon::save,
        [](DayPlannerScreen* s) { return s->saveSchedule(); });
    action(QStringLiteral("Auto-fill players"), QStringLiteral("autoFillAction"), shell::KitIcon::checklist,
        [](DayPlannerScreen* s) { return s->autoFillRelays(); });
    action(QStringLiteral("Shuffle all (fair distribution)"), QStringLiteral("shuffleAllAction"),
        shell::KitIcon::compareArrows, [](DayPlannerScreen* s) { return s->shuffleAllGroups(); });
    action(QStringLiteral("Release schedule to public webapp"), QStringLiteral("releaseScheduleAction"),
        shell::KitIcon::cloud, [](DayPlannerScreen* s) { return s->releaseOrHideSchedule(); });
    auto* exportButton = plannerAction(
        QStringLiteral("Export PDF"), QStringLiteral("exportPdfAction"), shell::KitIcon::page, bar);
    auto* exportMenu = new QMenu(exportButton);
    exportMenu->setObjectName(QStringLiteral("exportPdfMenu"));
    // An entry holds the export's kind, its title and a line of description. The kind is also the
    // action's object name and is compared as text in exportSchedulePdfs, so the strings must stay
    // the same in both places.
    const QList<std::array<QString, 3>> exports {
        { QStringLiteral("day_overview"), QStringLiteral("Day Schedule"),
            QStringLiteral("Overview — 1 page per day") },
        { QStringLiteral("relay_sheets"), QStringLiteral("All Relay Sheets"),
            QStringLiteral("Player lists per relay") },
        { QStringLiteral("team_schedule"), QStringLiteral("Team Schedules"),
            QStringLiteral("Per-district player timetable") },
    };
    for (const auto& item : exports) {
        QAction* entry = exportMenu->addAction(item[1] + QLatin1Char('\n') + item[2]);
        entry->setObjectName(item[0]);
        // Copies the kind into the handler, because the list is local to the constructor.
        connect(entry, &QAction::triggered, this, [this, kind = item[0]] { exportSchedulePdfs(kind); });
    }
    exportButton->setMenu(exportMenu);
    // The button has no action of its own; a click opens the menu at once.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    barLayout->addWidget(exportButton);

    // Connected before the reload starts, so that a change signalled during it already reaches
    // rebuild.
    connect(m_planner, &DayPlanner::changed, this, [this] { rebuild(); });
    m_planner->reloadDayPlanner();
}

void DayPlannerScreen::notify(const ScheduleNotice& notice)
{
    showScheduleNotice(this, notice);
}

// Draws the whole board anew from the planner. While the planner is loading, it just switches to
// page 0 and leaves the old cards in place behind it. The handlers made here capture day and slot
// positions, which stay valid because a change to the schedule leads to a fresh set of cards.
void DayPlannerScreen::rebuild()
{
    m_body->setCurrentIndex(m_planner->isLoading() ? 0 : 1);
    if (m_planner->isLoading()) {
        return;
    }
    clearScheduleColumn(m_boardLayout);
    const DayPlanner::Settings& settings = m_planner->settings();
    // With 8 lanes, a start of 09:00, a 15 minute changeover and continuous numbering this reads
    // "8 lanes · Start 09:00 · 15min gap · Continuous".
    auto* summary = new QLabel(
        QStringLiteral("%1 · Start %2 · %3min gap · %4")
            .arg(settings.lanesPerRelay == 1 ? QStringLiteral("1 lane")
                                             : QStringLiteral("%1 lanes").arg(settings.lanesPerRelay))
            .arg(settings.firstRelayTime)
            .arg(settings.changeoverMinutes)
            .arg(settings.continuousNumbering ? QStringLiteral("Continuous") : QStringLiteral("Per-day")),
        m_board);
    summary->setObjectName(QStringLiteral("settingsSummary"));
    m_boardLayout->addWidget(summary);
    for (int d = 0; d < m_planner->days().size(); ++d) {
        m_boardLayout->addWidget(dayCard(d));
    }
    auto* addDay = new QPushButton(QStringLiteral("+ ADD DAY"), m_board);
    addDay->setObjectName(QStringLiteral("addDayButton"));
    addDay->setProperty("outlined", true);
    connect(addDay, &QPushButton::clicked, this, [this] { m_planner->addDay(); });
    m_boardLayout->addWidget(addDay);
    if (QWidget* coverage = coverageCard()) {
        m_boardLayout->addWidget(coverage);
    }
    m_boardLayout->addStretch(1);
}

// Builds one day's card. dayIndex is the position in the planner's list and is what the handlers
// pass back, while dayNumber is used for the heading and the object name.
QWidget* DayPlannerScreen::dayCard(int dayIndex)
{
    const ScheduleDay& day = m_planner->days()[dayIndex];
    QFrame* card = plannerCard(QStringLiteral("dayCard%1").arg(day.dayNumber), m_board);
    auto* layout = new QVBoxLayout(card);
    auto* header = new QHBoxLayout;
    // The kit's painted calendar leads the day: the range machine's fonts draw the calendar character
    // in colour or as an empty box.
    header->addWidget(makeSignLabel(
        QStringLiteral("dayHeadingSign"), shell::KitIcon::calendar, card, 16, shell::palette::text));
    auto* heading = new QLabel(QStringLiteral("Day %1  %2  %3 relays")
                                   .arg(day.dayNumber)
                                   .arg(plannerDayLabel(day.date))
                                   .arg(day.slotList.size()),
        card);
    heading->setObjectName(QStringLiteral("dayHeading"));
    header->addWidget(heading, 1);
    auto* many = plannerAction(QStringLiteral("Add multiple slots"), QStringLiteral("addMultipleSlots"),
        shell::KitIcon::addCircle, card);
    connect(many, &QToolButton::clicked, this, [this, dayIndex] { addRelaySlots(dayIndex); });
    header->addWidget(many);
    layout->addLayout(header);
    if (day.slotList.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No relays — tap + to add"), card);
        none->setObjectName(QStringLiteral("noRelays"));
        layout->addWidget(none);
    }
    const DayPlanner::Settings& settings = m_planner->settings();
    const QList<competition::RelayGroup>& groups = m_planner->relayGroups();
    for (int s = 0; s < day.slotList.size(); ++s) {
        const ScheduleSlot& slot = day.slotList[s];
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("slotRow"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        // The number is asked for by position instead of being read from the slot, so it follows
        // the planner's numbering.
        auto* number = new QLabel(QStringLiteral("R%1").arg(m_planner->relayNumberAt(dayIndex, s)), row);
        number->setObjectName(QStringLiteral("slotNumber"));
        rowLayout->addWidget(number);
        auto* choice = new QComboBox(row);
        choice->setObjectName(QStringLiteral("slotGroup"));
        choice->setPlaceholderText(QStringLiteral("Select event group"));
        // Takes index 0, which shifts the groups by one: the group at g = 2 is item 3.
        choice->addItem(QStringLiteral("— Empty —"));
        // Stays 0 when the slot has no group, or when its group is not in the planner's list; both
        // then show as empty.
        int chosen = 0;
        for (int g = 0; g < groups.size(); ++g) {
            choice->addItem(QStringLiteral("%1 (%2)")
                                .arg(competition::relayGroupDisplayName(groups[g]))
                                .arg(m_planner->playerCounts().value(groups[g].id)),
                groups[g].id);
            if (slot.relayGroupId == groups[g].id) {
                chosen = g + 1;
            }
        }
        // Setting the index in code doesn't emit activated, which Qt sends for the user's choice
        // alone. A rebuild therefore doesn't write the selection back to the planner and set off
        // another change.
        choice->setCurrentIndex(chosen);
        connect(choice, &QComboBox::activated, this, [this, dayIndex, s, choice](int index) {
            // Item 0 clears the slot's group; the others carry their group id as item data.
            m_planner->setSlotGroup(dayIndex, s,
                index == 0 ? std::optional<QString>() : std::optional(choice->itemData(index).toString()));
        });
        rowLayout->addWidget(choice, 1);
        if (chosen > 0) {
            // A stored relay keeps its own lane count; a new slot takes the planner's.
            const int lanes = slot.relay && slot.relay->targetCount > 0 ? slot.relay->targetCount
                                                                        : settings.lanesPerRelay;
            auto* badge = new QLabel(QStringLiteral("%1/%2").arg(slot.assignedCount).arg(lanes), row);
            badge->setObjectName(QStringLiteral("slotBadge"));
            badge->setStyleSheet(
                QStringLiteral("color: %1;")
                    .arg((slot.assignedCount == 0 ? shell::palette::textMuted : shell::palette::success)
                             .name()));
            rowLayout->addWidget(badge);
        }
        // The board computes its times from the settings; a time the stored relay does not have yet
        // says so until "Save schedule" stores it.
        const bool unsaved = chosen > 0 && !m_planner->slotIsSaved(dayIndex, s);
        auto* time = new QLabel(
            m_planner->slotTimeAt(dayIndex, s) + (unsaved ? QStringLiteral(" · unsaved") : QString()), row);
        time->setObjectName(QStringLiteral("slotTime"));
        time->setProperty("unsaved", unsaved);
        if (unsaved) {
            time->setToolTip(QStringLiteral("Not saved yet: Save schedule stores it"));
            time->setStyleSheet(
                QStringLiteral("color: %1; font-style: italic;").arg(QColor(0xFF, 0x98, 0x00).name()));
        }
        rowLayout->addWidget(time);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeSlot"));
        remove->setToolTip(QStringLiteral("Remove slot"));
        // The kit's painted cross: the range machine's fonts draw the cross character in colour or
        // as an empty box.
        remove->setIcon(shell::kitIcon(shell::KitIcon::close, shell::palette::textMuted, 16));
        remove->setProperty("sign", static_cast<int>(shell::KitIcon::close));
        remove->setAutoRaise(true);
        connect(
            remove, &QToolButton::clicked, this, [this, dayIndex, s] { m_planner->removeSlot(dayIndex, s); });
        rowLayout->addWidget(remove);
        layout->addWidget(row);
    }
    auto* add = new QPushButton(QStringLiteral("+ Add Relay"), card);
    add->setObjectName(QStringLiteral("addRelaySlot"));
    add->setFlat(true);
    add->setStyleSheet(shell::primaryButtonTextStyle());
    // The single-slot shortcut: it goes through the same planner call as the dialog behind "Add
    // multiple slots", with a count of 1.
    connect(add, &QPushButton::clicked, this, [this, dayIndex] { m_planner->addSlots(dayIndex, 1); });
    layout->addWidget(add);
    return card;
}

// Sums up per relay group how many players still lack a place. Returns null when the planner
// reports no group at all, and rebuild then leaves the card out.
QWidget* DayPlannerScreen::coverageCard()
{
    const QHash<QString, int> uncovered = m_planner->uncoveredPlayers();
    if (uncovered.isEmpty()) {
        return nullptr;
    }
    // A group can be listed with 0 uncovered players, so the values decide and not the size. With
    // A at 0 and B at 3 the header warns, A's row shows just its totals and B's adds "3 need
    // slots".
    const bool covered = std::none_of(uncovered.cbegin(), uncovered.cend(), [](int n) { return n > 0; });
    QFrame* card = plannerCard(QStringLiteral("coverageCard"), m_board);
    auto* layout = new QVBoxLayout(card);
    // The kit's painted check or warning in the header's colour leads it.
    const QColor headerInk = covered ? shell::palette::success : kPlannerOrange;
    auto* headerLine = new QHBoxLayout;
    headerLine->setSpacing(6);
    headerLine->addWidget(makeSignLabel(QStringLiteral("coverageHeaderSign"),
        covered ? shell::KitIcon::check : shell::KitIcon::warning, card, 16, headerInk));
    auto* header = new QLabel(
        covered ? QStringLiteral("All Players Covered") : QStringLiteral("Unscheduled Players"), card);
    header->setObjectName(QStringLiteral("coverageHeader"));
    header->setStyleSheet(QStringLiteral("color: %1;").arg(headerInk.name()));
    headerLine->addWidget(header, 1);
    layout->addLayout(headerLine);
    // Walks the planner's list, not the hash, because QHash has no dependable order and the rows
    // would otherwise change places.
    for (const competition::RelayGroup& group : m_planner->relayGroups()) {
        if (!uncovered.contains(group.id)) {
            continue;
        }
        const int assigned = m_planner->assignedCounts().value(group.id);
        // The row is rich text for its coloured parts, so the group's name is escaped; a name with
        // "<" in it would otherwise be read as markup.
        QString line = QStringLiteral("%1 · %2 total · <span style='color:%3'>%4 assigned</span>")
                           .arg(competition::relayGroupDisplayName(group).toHtmlEscaped())
                           .arg(m_planner->playerCounts().value(group.id))
                           .arg((assigned == 0 ? shell::palette::textMuted : shell::palette::success).name())
                           .arg(assigned);
        if (uncovered.value(group.id) > 0) {
            line += QStringLiteral(" · <span style='color:%1'>%2 need slots</span>")
                        .arg(kPlannerOrange.name())
                        .arg(uncovered.value(group.id));
        }
        auto* row = new QLabel(line, card);
        row->setObjectName(QStringLiteral("coverageRow"));
        row->setTextFormat(Qt::RichText);
        layout->addWidget(row);
    }
    return card;
}

// Asks for a plan first, then counts what it would replace, and applies it last. Cancelling either
// question leaves the schedule untouched.
QCoro::Task<> DayPlannerScreen::openQuickSchedule()
{
    QPointer<DayPlannerScreen> self(this);
    if (m_planner->relayGroups().isEmpty()) {
        notify({ QStringLiteral("Create relay groups first (Relay Setup screen)"),
            ScheduleNotice::Tone::warning });
        co_return;
    }
    const std::optional<SchedulePlan> plan = co_await askQuickSchedule(this, *m_planner);
    if (!self || !plan) {
        co_return;
    }
    // Counted after the plan dialog has closed, so the numbers in the question are not older than
    // the time spent in it.
    const PendingRelayCount pending = co_await m_planner->pendingRelayCount();
    if (!self) {
        co_return;
    }
    // The question depends on lane assignments, not on relays: 4 pending relays with 30
    // assignments ask first, 4 empty ones don't.
    if (pending.assignments > 0) {
        const analysis::ConfirmTexts replaceTexts { QStringLiteral("Replace pending relays?"),
            QStringLiteral(
                "This deletes %1 pending relays and their %2 lane assignments. Active, completed and "
                "locked relays are kept.")
                .arg(pending.relays)
                .arg(pending.assignments),
            QStringLiteral("Cancel"), QStringLiteral("Replace"), true };
        const bool replace = co_await analysis::askToConfirm(this, replaceTexts);
        if (!self || !replace) {
            co_return;
        }
    }
    const ScheduleNotice notice = co_await m_planner->applySchedulePlan(*plan);
    // The planner has finished by now, so leaving the screen costs no more than the message. The
    // self check comes first because the second condition uses this.
    if (self && shell::isOnNavigator(this)) {
        notify(notice);
    }
}

QCoro::Task<> DayPlannerScreen::openScheduleSettings()
{
    QPointer<DayPlannerScreen> self(this);
    // A cancelled dialog gives no value, and the planner keeps its settings.
    const std::optional<DayPlanner::Settings> settings
        = co_await askScheduleSettings(this, m_planner->settings());
    if (self && settings) {
        m_planner->setSettings(*settings);
    }
}

QCoro::Task<> DayPlannerScreen::saveSchedule()
{
    QPointer<DayPlannerScreen> self(this);
    const ScheduleNotice notice = co_await m_planner->saveSchedule();
    if (self && shell::isOnNavigator(this)) {
        notify(notice);
    }
}

QCoro::Task<> DayPlannerScreen::autoFillRelays()
{
    QPointer<DayPlannerScreen> self(this);
    // Asks just when the planner says that existing assignments would be replaced; otherwise the
    // fill starts right away.
    if (m_planner->autoFillReplacesAssignments()) {
        const analysis::ConfirmTexts goTexts { QStringLiteral("Auto-Fill Players"),
            QStringLiteral(
                "This will delete all pending relays and reassign players. Existing assignments in "
                "pending relays will be replaced.\n\nActive/completed relays are not affected."),
            QStringLiteral("Cancel"), QStringLiteral("Continue"), false };
        const bool go = co_await analysis::askToConfirm(this, goTexts);
        if (!self || !go) {
            co_return;
        }
    }
    const ScheduleNotice notice = co_await m_planner->autoFillRelays();
    if (self && shell::isOnNavigator(this)) {
        notify(notice);
    }
}

// Starts at once, with no question beforehand, and reports the planner's notice when it is done.
QCoro::Task<> DayPlannerScreen::shuffleAllGroups()
{
    QPointer<DayPlannerScreen> self(this);
    const ScheduleNotice notice = co_await m_planner->shuffleAllGroups();
    if (self && shell::isOnNavigator(this)) {
        notify(notice);
    }
}

QCoro::Task<> DayPlannerScreen::addRelaySlots(int dayIndex)
{
    QPointer<DayPlannerScreen> self(this);
    const std::optional<int> count = co_await askRelaySlotCount(this);
    if (self && count) {
        m_planner->addSlots(dayIndex, *count);
    }
}

QCoro::Task<> DayPlannerScreen::releaseOrHideSchedule()
{
    QPointer<DayPlannerScreen> self(this);
    // Three outcomes in one value: none for a cancelled dialog, true to release, false to hide.
    // The test below is for a missing answer, and the answer itself is read further down with
    // *release.
    const std::optional<bool> release = co_await askReleaseSchedule(this);
    if (!self || !release) {
        co_return;
    }
    // Read after the dialog and the self check, since the reference points into the planner, which
    // belongs to the screen.
    const auto& publisher = m_planner->publishing.publisher;
    if (!publisher) {
        // Nothing would be written: no message that the webapp changed.
        co_return;
    }
    if (*release) {
        publisher->releaseSchedule(m_planner->competition().id);
        notify({ QStringLiteral("Schedule released to public webapp"), ScheduleNotice::Tone::success });
    } else {
        publisher->hideSchedule(m_planner->competition().id);
        notify({ QStringLiteral("Schedule hidden from public"), ScheduleNotice::Tone::info });
    }
}

// Turns a menu entry's kind into a document request, has the bytes made and hands them over for
// sharing. The kind is taken by value so that it stays in the coroutine's frame across the
// suspensions. An unknown kind ends without a message.
QCoro::Task<> DayPlannerScreen::exportSchedulePdfs(QString kind)
{
    QPointer<DayPlannerScreen> self(this);
    competition::CompetitionDocuments::ScheduleRequest request;
    request.groups = m_planner->relayGroups();
    if (kind == QStringLiteral("day_overview")) {
        request.kind = competition::CompetitionDocuments::ScheduleKind::dayOverview;
    } else if (kind == QStringLiteral("relay_sheets")) {
        request.kind = competition::CompetitionDocuments::ScheduleKind::relaySheets;
    } else if (kind == QStringLiteral("team_schedule")) {
        request.kind = competition::CompetitionDocuments::ScheduleKind::teamSchedules;
        // The team schedule is the one kind that needs more input: the players are loaded to offer
        // their team names, and cancelling the choice stops the export.
        const QList<competition::CompPlayer> players
            = co_await m_services.repository->getCompPlayers(m_planner->competition().id);
        if (!self) {
            co_return;
        }
        const std::optional<TeamScheduleChoice> choice = co_await askTeamSchedule(this, teamNames(players));
        if (!self || !choice) {
            co_return;
        }
        request.grouping = choice->grouping;
        request.team = choice->team;
    } else {
        co_return;
    }
    try {
        // A local copy of the shared pointer keeps the documents service alive during the await,
        // even if the screen and its m_services go away.
        std::shared_ptr<competition::CompetitionDocuments> documents = m_services.documents;
        const competition::CompetitionDocuments::SharedDocument document
            = co_await documents->scheduleDocument(m_planner->competition(), request);
        // An empty document is not shared, and the export ends without a notice.
        if (!self || document.bytes.isEmpty()) {
            co_return;
        }
        shareDocumentBytes(*m_services.actions, document.bytes, document.fileName);
    } catch (const competition::DocumentsUnavailableError&) {
        if (self) {
            notify({ competition::documentsUnavailableText(), ScheduleNotice::Tone::warning });
        }
    } catch (const std::exception& error) {
        if (self) {
            notify({ QStringLiteral("Export failed: ") + errorText(error), ScheduleNotice::Tone::error });
        }
    }
}

namespace
{

// Makes a builder for any screen that is constructed from the services and a competition. The
// services are looked up when the screen is opened, not when the builder is made, so the
// repository may be registered later; until then the builder returns null. Locator and screens are
// captured by reference and must outlive the stored function.
template <typename Screen>
CompetitionScreens::ForCompetition schedulingBuilder(
    shell::ServiceLocator& locator, const CompetitionScreens& screens)
{
    return [&locator, &screens](const competition::Competition& competition) -> QWidget* {
        if (!locator.isRegistered<competition::CompetitionRepository>()) {
            return nullptr;
        }
        return new Screen(CompetitionUiServices::registered(locator, &screens), competition);
    };
}

} // namespace

// Fills in the four scheduling builders and the dashboard's relay pages. No screen is created
// here; that happens when a builder is called. As the builders refer back to the screens object,
// it must stay at its address after this call.
void registerSchedulingScreens(
    shell::ServiceLocator& locator, CompetitionScreens& screens, range::CompetitionDashboardPages& pages)
{
    screens.dayPlanner = schedulingBuilder<DayPlannerScreen>(locator, screens);
    screens.relaySetup = schedulingBuilder<RelaySetupScreen>(locator, screens);
    screens.relays = schedulingBuilder<RelayListScreen>(locator, screens);
    screens.shooterMovement = schedulingBuilder<ShooterMovementScreen>(locator, screens);
    registerDashboardRelayPages(locator, pages);
}

} // namespace tarvex::range::contest

#include "moc_day_planner_screen.cpp"
