/*
 * Builds and refreshes the parts of a lane's side panel that show its shooter, event, session
 * type, competitor, scoring and series, inside host widgets supplied by the owner. show() is the
 * entry point: it picks the practice or competition sections and hands the lane state to their
 * builders. Each builder condenses what it draws into a key and returns early when the key is
 * unchanged, so repeated calls for the same state do not rebuild widgets. Presses go the other
 * way, to the controller or lane manager, and the sections change only when show() is next called
 * with the new state. The shooter list is loaded and extended by coroutines that check after each
 * wait whether this object still exists.
 */
#include "range/lane_tools/ui/lane_session_sections.h"

#include "platform/debug_log.h"
#include "players/player_labels.h"
#include "players/player_repository.h"
#include "players/ui/add_shooter_dialog.h"
#include "players/ui/player_avatar.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/lane_tools/lane_session_settings.h"
#include "range/lane_tools/ui/lane_series_grid.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/search_sign.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// The same orange is written as #FF6B35 in headingRow's badge style, so the badge text, its lock
// sign and the notice match only while both are changed together.
const QColor kLockedNoticeOrange(0xFF, 0x6B, 0x35);
constexpr double kLockedChipOpacity = 0.4;
constexpr int kLockFadeMs = 200;

// The host must already have a layout, as it is used without a check. Sections appear in the order
// of these calls, because each is appended to the host's layout.
QWidget* sectionWidget(const QString& name, QWidget* host)
{
    auto* section = new QWidget(host);
    section->setObjectName(name);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    host->layout()->addWidget(section);
    return section;
}

// The heading's sign is the kit's painted one: the range machine's fonts draw picture characters in
// their own colours or as empty boxes.
QLabel* headingSign(shell::KitIcon sign, const QString& name, const QColor& ink, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // A pixmap cannot tell which sign it was painted from, so the sign's number is kept as a
    // property.
    label->setProperty("kitSign", static_cast<int>(sign));
    label->setPixmap(shell::kitIcon(sign, ink, 14).pixmap(14, 14));
    label->setFixedSize(14, 14);
    return label;
}

// A locked section's badge carries the kit's lock before its text.
QWidget* headingRow(shell::KitIcon sign, const QString& title, const QString& badge, QWidget* parent,
    bool lockedBadge = false)
{
    const QColor headingInk(0x8B, 0x94, 0x9E);
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(headingSign(sign, QStringLiteral("sectionSign"), headingInk, row));
    auto* label = new QLabel(title, row);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setStyleSheet(
        QStringLiteral("color: #8B949E; font-size: 11px; font-weight: bold; letter-spacing: 1px;"));
    // The title takes all the spare width, which pushes the badge to the right edge.
    line->addWidget(label, 1);
    // With an empty badge neither the badge nor its lock is added, whatever lockedBadge says.
    // buildChipSection relies on this and passes true even for an open section.
    if (!badge.isEmpty()) {
        if (lockedBadge) {
            line->addWidget(headingSign(
                shell::KitIcon::lock, QStringLiteral("sectionBadgeSign"), kLockedNoticeOrange, row));
        }
        auto* mark = new QLabel(badge, row);
        mark->setObjectName(QStringLiteral("sectionBadge"));
        mark->setStyleSheet(QStringLiteral("color: #FF6B35; font-size: 10px; font-weight: bold;"));
        line->addWidget(mark);
    }
    return row;
}

QPushButton* chip(const QString& name, const QString& label, const QString& subLabel, bool selected,
    bool locked, QWidget* parent)
{
    auto* button = new QPushButton(label + QLatin1Char('\n') + subLabel, parent);
    button->setObjectName(name);
    // The button's own text also holds the sub-label on a second line, so the plain label is kept
    // separately.
    button->setProperty("chipLabel", label);
    button->setCheckable(true);
    button->setChecked(selected);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: #21262D; color: white; border-radius: 6px; "
                       "padding: 6px; } QPushButton:checked { background: #1F6FEB; }"));
    // In a locked section only the chips that are not selected fade, so the current choice stays
    // at full strength. The chips are not disabled, because a press on a locked one still has to
    // show the notice.
    if (locked && !selected) {
        auto* effect = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(effect);
        // The animation deletes itself when it ends. Having the button as parent covers the other
        // case, where the section is rebuilt within the 200 ms of the fade.
        auto* fade = new QPropertyAnimation(effect, "opacity", button);
        fade->setDuration(kLockFadeMs);
        fade->setStartValue(1.0);
        // Faded on the panel, what the chip says still reads.
        fade->setEndValue(shell::readableFadeOpacity(
            *button, shell::palette::border, shell::palette::card, kLockedChipOpacity));
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    return button;
}

QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #E6EDF3;"));
    return label;
}

} // namespace

// The six sections are created once and live as long as their hosts; later calls replace only
// their contents. The hosts need layouts before this runs.
LaneSessionSections::LaneSessionSections(int lane, LaneManager* lanes, ControllerService* controller,
    std::shared_ptr<players::PlayerRepository> players, Hosts hosts, QObject* parent)
    : QObject(parent)
    , m_lane(lane)
    , m_lanes(lanes)
    , m_controller(controller)
    , m_players(std::move(players))
    , m_hosts(hosts)
{
    m_shooter = sectionWidget(QStringLiteral("laneShooterSection"), m_hosts.settings);
    m_event = sectionWidget(QStringLiteral("laneEventSection"), m_hosts.settings);
    m_sessionType = sectionWidget(QStringLiteral("laneSessionTypeSection"), m_hosts.settings);
    m_competitor = sectionWidget(QStringLiteral("laneCompetitorCard"), m_hosts.competitor);
    m_scoring = sectionWidget(QStringLiteral("laneScoringSection"), m_hosts.scoring);
    m_series = sectionWidget(QStringLiteral("laneSeriesSection"), m_hosts.scoring);

    // The search box outlives the section's redraws, so typing is never lost.
    m_shooter->layout()->addWidget(
        headingRow(shell::KitIcon::person, QStringLiteral("SHOOTER"), QString(), m_shooter));
    m_search = new QLineEdit(m_shooter);
    m_search->setObjectName(QStringLiteral("shooterSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search shooters..."));
    shell::addSearchSign(m_search);
    m_shooter->layout()->addWidget(m_search);
    // Filtering works on the list already in memory and does not ask the repository again. The
    // handler also runs when pickPlayer empties a box that held text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filtered = filterPlayers(m_all, text);
        fillPlayerResults();
    });
    m_results = new QWidget(m_shooter);
    m_results->setObjectName(QStringLiteral("shooterResults"));
    auto* results = new QVBoxLayout(m_results);
    results->setContentsMargins(0, 0, 0, 0);
    results->setSpacing(2);
    m_shooter->layout()->addWidget(m_results);
    auto* add = new QPushButton(QStringLiteral("+ Add New Shooter"), m_shooter);
    add->setObjectName(QStringLiteral("addNewShooter"));
    m_shooter->layout()->addWidget(add);
    connect(add, &QPushButton::clicked, this, [this] {
        // The dialog's answer may come after this object is gone, so the callback holds a guarded
        // pointer and drops the player in that case.
        QPointer<LaneSessionSections> self(this);
        players::AddShooterDialog::open(m_shooter, [self](const players::Player& player) {
            if (self) {
                self->addPlayer(player);
            }
        });
    });
    // The list is filled once before loading starts, so the results area has something to show
    // while the repository answers.
    fillPlayerResults();
    loadRecentPlayers();
}

// The coroutine runs up to its first wait as soon as it is called. Without a repository it never
// waits: the list is empty at once and the section reads "No shooters yet".
QCoro::Task<> LaneSessionSections::loadRecentPlayers()
{
    QPointer<LaneSessionSections> self(this);
    // This local copy keeps the repository alive during the wait, even if this object and its own
    // reference are destroyed meanwhile.
    std::shared_ptr<players::PlayerRepository> repository = m_players;
    QList<players::Player> loaded;
    if (repository) {
        loaded = co_await repository->getRecentPlayers();
    }
    // After the wait no member may be touched until this check has passed.
    if (!self) {
        co_return;
    }
    m_all = loaded;
    // The search text is read now and not before the wait, so that anything typed while loading
    // already applies to the new list.
    m_filtered = filterPlayers(m_all, m_search->text());
    // This has to come before the refill, which would otherwise show the loading line again.
    // Nothing here sets it back, so on the reload after adding a shooter the old rows stay up
    // until the new ones arrive.
    m_loading = false;
    fillPlayerResults();
}

// Shows exactly one of three things: the loading line, a line for an empty result, or one button
// per player. The empty line tells a repository without players apart from a search that matched
// none.
void LaneSessionSections::fillPlayerResults()
{
    clear(m_results);
    QLayout* column = m_results->layout();
    if (m_loading) {
        column->addWidget(
            valueLabel(QStringLiteral("shooterLoading"), QStringLiteral("Loading…"), m_results));
    } else if (m_filtered.isEmpty()) {
        column->addWidget(valueLabel(QStringLiteral("shooterNoResults"),
            m_all.isEmpty() ? QStringLiteral("No shooters yet") : QStringLiteral("No match"), m_results));
    } else {
        for (const players::Player& player : std::as_const(m_filtered)) {
            auto* row = new QPushButton(m_results);
            row->setObjectName(QStringLiteral("shooterResult"));
            row->setProperty("playerId", player.id);
            row->setFlat(true);
            row->setMinimumHeight(40);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(4, 2, 4, 2);
            line->addWidget(players::ui::playerAvatar(player, 28, row));
            auto* texts = new QVBoxLayout;
            // A long name ends in an ellipsis (whole as tooltip) rather than being cut at the panel's edge.
            auto* name = new shell::ElidedLinesLabel(player.name, 1, row);
            name->setObjectName(QStringLiteral("shooterResultName"));
            name->setStyleSheet(QStringLiteral("color: #E6EDF3;"));
            texts->addWidget(name);
            texts->addWidget(valueLabel(
                QStringLiteral("shooterResultCategory"), players::playerCategoryLabel(player), row));
            line->addLayout(texts, 1);
            column->addWidget(row);
            // The player is captured by value, since m_filtered may be replaced before the click.
            // pickPlayer rebuilds these rows while this click is still being handled; clear()
            // defers their deletion, so the row and its captured player last until the handler
            // returns.
            connect(row, &QPushButton::clicked, this, [this, player] { pickPlayer(player); });
        }
    }
    // Emitted after every refill, the loading and empty states included.
    Q_EMIT playersShown();
}

// Puts a shooter on the lane with that shooter's primary event and the ISSF rules, then resets the
// search. Without a controller the press has no effect.
void LaneSessionSections::pickPlayer(const players::Player& player)
{
    if (!m_controller) {
        return;
    }
    const LaneState* state = m_lanes ? m_lanes->lanePointer(m_lane) : nullptr;
    // A session type already set on the lane is kept; a lane without one, or one that cannot be
    // found, gets unlimited.
    const SessionType type = state && state->sessionType ? *state->sessionType : SessionType::unlimited;
    const bool competition = m_controller->competitionContext().active;
    m_controller->lanes().configureLane(
        m_lane, player, players::primaryEventType(player), type, RuleSet::issf, false);
    // In an active competition the lane is configured here but no session configuration is sent
    // from this place.
    if (!competition) {
        m_controller->laneCommands().sendSessionConfig(m_lane);
    }
    // Clearing a box that is already empty emits no textChanged, so the full list is restored
    // explicitly below as well.
    m_search->clear();
    m_filtered = m_all;
    fillPlayerResults();
}

// The player is taken by value because the coroutine outlives the dialog's callback, and a
// reference would dangle after the first wait.
QCoro::Task<> LaneSessionSections::addPlayer(players::Player player)
{
    QPointer<LaneSessionSections> self(this);
    std::shared_ptr<players::PlayerRepository> repository = m_players;
    if (!repository) {
        co_return;
    }
    const std::optional<players::Player> stored = co_await repository->createPlayer(player);
    // An empty result means nothing was stored, so the list and the lane stay as they are.
    if (!self || !stored) {
        co_return;
    }
    // The list is reloaded before the pick, so that pickPlayer resets the search to a list read
    // after the player was stored. The stored record is picked, not the one typed in, as the
    // repository's answer is what the lane should refer to.
    co_await loadRecentPlayers();
    // The second wait needs its own check, since the panel can close during the reload too.
    if (self) {
        self->pickPlayer(*stored);
    }
}

// The messenger is looked up from the settings host; if none is found the notice is dropped
// silently.
void LaneSessionSections::notice(const QString& text)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(m_hosts.settings)) {
        messenger->showSnackBar(text, kLockedNoticeOrange, 2000);
    }
}

void LaneSessionSections::clear(QWidget* section)
{
    // A section is often rebuilt from inside one of its own buttons' handlers: the old widgets
    // leave the panel now and are deleted once that handler has returned.
    QLayout* column = section->layout();
    // takeAt passes ownership of the item, which does not own its widget, hence the separate
    // delete below. Detaching the widget also hides it from findChild, so the rebuilt section can
    // reuse the same object names at once.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

// Sections hidden by the mode keep their widgets and keys, and are compared with the lane's state
// again when their mode returns. Scoring is shown in both modes.
void LaneSessionSections::show(const LaneState& lane, bool competition)
{
    m_shooter->setVisible(!competition);
    m_event->setVisible(!competition);
    m_sessionType->setVisible(!competition);
    if (!competition) {
        buildShooterSection(lane);
        buildEventSection(lane);
        buildSessionTypeSection(lane);
    } else {
        buildCompetitorCard(lane);
    }
    buildScoringSection(lane, competition);
}

void LaneSessionSections::buildShooterSection(const LaneState& lane)
{
    const QString key = lane.shooter ? lane.shooter->id + lane.shooter->name : QString();
    // An empty lane gives an empty key, which may equal the stored one before anything was set up.
    // Requiring the card as well lets that case go on to show the search controls; it costs
    // little, as no widget is built.
    if (key == m_shooterKey && m_shooter->findChild<QWidget*>(QStringLiteral("shooterCard")) != nullptr) {
        return;
    }
    m_shooterKey = key;
    // Only the card is replaced. clear() would also take away the heading, the search box with its
    // text and the results, which must survive.
    if (QWidget* old = m_shooter->findChild<QWidget*>(QStringLiteral("shooterCard"))) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    const bool hasShooter = lane.shooter != nullptr;
    // The search controls and the card exclude each other: with a shooter on the lane the search
    // box, the results and the add button are hidden.
    m_search->setVisible(!hasShooter);
    m_results->setVisible(!hasShooter);
    m_shooter->findChild<QPushButton*>(QStringLiteral("addNewShooter"))->setVisible(!hasShooter);
    if (!hasShooter) {
        return;
    }
    auto* card = new QWidget(m_shooter);
    card->setObjectName(QStringLiteral("shooterCard"));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(players::ui::playerAvatar(*lane.shooter, 36, card));
    auto* texts = new QVBoxLayout;
    QLabel* name = valueLabel(QStringLiteral("shooterName"), lane.shooter->name, card);
    name->setStyleSheet(QStringLiteral("color: #E6EDF3; font-weight: bold;"));
    texts->addWidget(name);
    texts->addWidget(
        valueLabel(QStringLiteral("shooterCategory"), players::playerCategoryLabel(*lane.shooter), card));
    line->addLayout(texts, 1);
    auto* change = new QPushButton(QStringLiteral("⇄"), card);
    change->setObjectName(QStringLiteral("changeShooter"));
    change->setToolTip(QStringLiteral("Change shooter"));
    line->addWidget(change);
    m_shooter->layout()->addWidget(card);
    // This only changes the lane's state. The card goes and the search returns when show() is next
    // called with a lane that has no shooter.
    connect(change, &QPushButton::clicked, this, [this] {
        if (m_lanes) {
            m_lanes->updateLane(m_lane, [](const LaneState& state) { return laneWithoutShooter(state); });
        }
    });
}

// Shared by the event and session type sections; the caller has already found that its key
// changed. The texts and choices come in through chipSet, while the lock is applied here alike for
// both.
void LaneSessionSections::buildChipSection(QWidget* section, const ChipSection& chipSet, bool locked)
{
    clear(section);
    section->layout()->addWidget(headingRow(
        chipSet.sign, chipSet.title, locked ? QStringLiteral("LOCKED") : QString(), section, true));
    auto* chips = new QWidget(section);
    auto* grid = new QGridLayout(chips);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < chipSet.chips.size(); ++i) {
        const ChipSection::Chip& entry = chipSet.chips[i];
        QPushButton* button
            = chip(chipSet.objectName, entry.label, entry.subLabel, entry.selected, locked, chips);
        // Chips fill two columns row by row: index 3 goes to row 1, column 1, and with five chips
        // the last one stands alone in row 2.
        grid->addWidget(button, i / 2, i % 2);
        // Copied because chipSet is a local of the calling builder and is gone by the time a chip
        // is pressed.
        const std::function<void()> choose = entry.choose;
        const QString lockedText = chipSet.lockedText;
        connect(button, &QPushButton::clicked, this, [this, choose, lockedText, locked, button] {
            // The lane's state decides the selection, not the press.
            button->setChecked(!button->isChecked());
            // A checkable button has already flipped itself when clicked arrives, so the line
            // above puts it back. setChecked does not emit clicked, so this handler is not entered
            // again.
            if (locked) {
                notice(lockedText);
            } else if (choose) {
                choose();
            }
        });
    }
    section->layout()->addWidget(chips);
}

void LaneSessionSections::buildEventSection(const LaneState& lane)
{
    // Without a controller there is no selected range, and laneEventChoices decides from the
    // device information alone.
    const std::optional<shell::RangeType> range = m_controller ? m_controller->selectedRange() : std::nullopt;
    const QList<training::EventType> choices = laneEventChoices(range, lane.deviceInfo);
    // The key lists everything the chips depend on: the event or -1, the lock and the choices. An
    // event numbered 2 on an idle lane starts it with "2|0|". Since it contains the separators it
    // is never empty, so it cannot match a key that has not been set.
    QString key
        = QStringLiteral("%1|%2|").arg(lane.eventType ? int(*lane.eventType) : -1).arg(lane.isSessionActive);
    for (training::EventType event : choices) {
        key += QString::number(int(event));
    }
    if (key == m_eventKey) {
        return;
    }
    m_eventKey = key;
    ChipSection chipSet { shell::KitIcon::targetCross, QStringLiteral("EVENT"), QStringLiteral("eventChip"),
        QStringLiteral("Cannot change event while session is active"), {} };
    // The press may come after the controller is gone, so the chips hold a guarded pointer to it
    // and the lane number by value.
    QPointer<ControllerService> controller = m_controller;
    const int laneNumber = m_lane;
    for (training::EventType event : choices) {
        // Comparing an unset event with any choice gives false, so a lane without an event shows
        // no selected chip.
        chipSet.chips.append({ training::eventShortName(event), training::eventFullName(event),
            lane.eventType == event, [controller, laneNumber, event] {
                if (controller) {
                    controller->laneCommands().setLaneEvent(laneNumber, event);
                }
            } });
    }
    buildChipSection(m_event, chipSet, lane.isSessionActive);
}

void LaneSessionSections::buildSessionTypeSection(const LaneState& lane)
{
    // The chip list takes no input from the lane, so unlike the event key this one needs only the
    // type and the lock. Starting or ending a session changes it, which rebuilds the chips with or
    // without the lock.
    const QString key = QStringLiteral("%1|%2")
                            .arg(lane.sessionType ? int(*lane.sessionType) : -1)
                            .arg(lane.isSessionActive);
    if (key == m_sessionTypeKey) {
        return;
    }
    m_sessionTypeKey = key;
    ChipSection chipSet { shell::KitIcon::timer, QStringLiteral("SESSION TYPE"),
        QStringLiteral("sessionTypeChip"),
        QStringLiteral("Cannot change session type while session is active"), {} };
    QPointer<ControllerService> controller = m_controller;
    const int laneNumber = m_lane;
    for (const SessionTypeChip& entry : sessionTypeChips()) {
        const SessionType type = entry.type;
        chipSet.chips.append(
            { entry.label, entry.subLabel, lane.sessionType == type, [controller, laneNumber, type] {
                 if (controller) {
                     controller->laneCommands().setLaneSessionType(laneNumber, type);
                 }
             } });
    }
    buildChipSection(m_sessionType, chipSet, lane.isSessionActive);
}

// One key guards both the scoring and the series section, so they are rebuilt together or not at
// all.
void LaneSessionSections::buildScoringSection(const LaneState& lane, bool competition)
{
    const ScoringSummary summary = scoringSummary(lane);
    // The series count and current index are part of the key for the series table below, as the
    // summary texts do not carry them as such.
    QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                      .arg(summary.badge, summary.total, summary.lastShot, summary.shots,
                          summary.sighting.value_or(QString()))
                      .arg(competition)
                      .arg(lane.series.size())
                      .arg(lane.currentSeriesIndex);
    if (key == m_scoringKey) {
        return;
    }
    m_scoringKey = key;
    clear(m_scoring);
    m_scoring->layout()->addWidget(
        headingRow(shell::KitIcon::table, QStringLiteral("SCORING"), summary.badge, m_scoring));
    auto* toggle = new QCheckBox(QStringLiteral("Decimal scoring"), m_scoring);
    toggle->setObjectName(QStringLiteral("decimalScoringSwitch"));
    toggle->setStyleSheet(QStringLiteral("color: #E6EDF3;"));
    // The state is set before the signal is connected. The other way round, building the section
    // for a lane with decimal scoring would itself emit toggled and switch the lane's setting.
    toggle->setChecked(lane.useDecimal);
    toggle->setEnabled(!competition);
    m_scoring->layout()->addWidget(toggle);
    connect(toggle, &QCheckBox::toggled, this, [this] {
        if (m_lanes) {
            m_lanes->toggleDecimalScoring(m_lane);
        }
    });
    auto* box = new QWidget(m_scoring);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, QString> values[] = { { QStringLiteral("Total"), summary.total },
        { QStringLiteral("Last Shot"), summary.lastShot }, { QStringLiteral("Shots"), summary.shots } };
    int column = 0;
    for (const auto& [label, value] : values) {
        grid->addWidget(valueLabel(QString(), label, box), 0, column);
        // The object name is built from the label, so "Last Shot" becomes "scoringLastShot".
        // Rewording a label therefore changes the name, and for this one also stops the green
        // highlight chosen below.
        QLabel* shown
            = valueLabel(QStringLiteral("scoring") + QString(label).remove(QLatin1Char(' ')), value, box);
        shown->setStyleSheet(label == QStringLiteral("Last Shot") && summary.lastShotHighlighted
                ? QStringLiteral("color: #3FB950; font-weight: bold;")
                : QStringLiteral("color: #E6EDF3; font-weight: bold;"));
        grid->addWidget(shown, 1, column++);
    }
    m_scoring->layout()->addWidget(box);
    // No value here means no sighting row at all, rather than a row with an empty figure.
    if (summary.sighting) {
        auto* sighting = new QWidget(m_scoring);
        auto* line = new QHBoxLayout(sighting);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(valueLabel(QString(), QStringLiteral("● Sighting"), sighting), 1);
        line->addWidget(valueLabel(QStringLiteral("scoringSighting"), *summary.sighting, sighting));
        m_scoring->layout()->addWidget(sighting);
    }

    clear(m_series);
    m_series->layout()->addWidget(
        headingRow(shell::KitIcon::rankedList, QStringLiteral("SERIES"), QString(), m_series));
    auto* table = new QFrame(m_series);
    table->setObjectName(QStringLiteral("laneSeriesTable"));
    // The selector by object name keeps the border on the frame itself; a bare rule would be
    // inherited by every label inside.
    table->setStyleSheet(
        QStringLiteral("#laneSeriesTable { border: 1px solid #30363D; border-radius: 6px; }"));
    auto* inside = new QVBoxLayout(table);
    inside->setContentsMargins(6, 6, 6, 6);
    auto* seriesGrid = new LaneSeriesGrid(table);
    seriesGrid->showLane(lane);
    inside->addWidget(seriesGrid);
    m_series->layout()->addWidget(table);
}

void LaneSessionSections::buildCompetitorCard(const LaneState& lane)
{
    if (!m_controller) {
        return;
    }
    // The card is worked out from the lane and the competition together, so a change in either can
    // alter the key.
    const CompetitorCardView card = competitorCard(lane, m_controller->competitionContext());
    // The trailing "t" makes a change in the transfer offer alone enough to rebuild the card,
    // since the button depends on it.
    const QString key = card.bib.value_or(QString()) + card.name + card.region
        + card.chips.join(QLatin1Char(',')) + (card.transferOffered ? QStringLiteral("t") : QString());
    if (key == m_competitorKey) {
        return;
    }
    m_competitorKey = key;
    clear(m_competitor);
    auto* head = new QWidget(m_competitor);
    auto* line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    // The bib and the region are optional and leave no gap when missing; the name and the chips
    // line are added in every case.
    if (card.bib) {
        QLabel* bib = valueLabel(QStringLiteral("competitorBib"), *card.bib, head);
        bib->setStyleSheet(
            QStringLiteral("background: #1F6FEB; color: white; font-weight: bold; padding: 2px 6px;"));
        line->addWidget(bib);
    }
    QLabel* name = valueLabel(QStringLiteral("competitorName"), card.name, head);
    name->setStyleSheet(QStringLiteral("color: #E6EDF3; font-weight: bold; font-size: 15px;"));
    line->addWidget(name, 1);
    m_competitor->layout()->addWidget(head);
    if (!card.region.isEmpty()) {
        m_competitor->layout()->addWidget(
            valueLabel(QStringLiteral("competitorRegion"), card.region, m_competitor));
    }
    m_competitor->layout()->addWidget(valueLabel(
        QStringLiteral("competitorChips"), card.chips.join(QStringLiteral("  ·  ")), m_competitor));
    if (card.transferOffered) {
        auto* transfer = new QPushButton(QStringLiteral("⇄ Transfer to Another Lane"), m_competitor);
        transfer->setObjectName(QStringLiteral("transferLane"));
        m_competitor->layout()->addWidget(transfer);
        connect(transfer, &QPushButton::clicked, this, [this] {
            // Whether anyone listens is checked at the press, not when the card is built, so a
            // connection made later still counts. With no listener a "not available" page is
            // pushed, and without a navigator the press does nothing.
            if (isSignalConnected(QMetaMethod::fromSignal(&LaneSessionSections::transferRequested))) {
                Q_EMIT transferRequested();
            } else if (shell::Navigator* nav = shell::Navigator::of(m_competitor)) {
                nav->push(new shell::NotAvailablePage(QStringLiteral("Lane transfer")));
            }
        });
    }
}

} // namespace tarvex::range

#include "moc_lane_session_sections.cpp"
