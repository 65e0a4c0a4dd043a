/*
 * Collects one player, one event and one session type, then starts the given lanes with them. The
 * dialog keeps the selection in its members; each change goes through a select method and ends in
 * redraw(), which derives chips, texts and enabled states from those members. Players are loaded
 * in the background after the dialog is built. Pressing start only closes the overlay with the
 * choice; runQuickStartAll() waits for that, starts the lanes and shows the outcome on the snack
 * bar.
 */
#include "range/lanes/ui/quick_start_all_dialog.h"

#include "platform/debug_log.h"
#include "players/player_repository.h"
#include "range/lanes/range_type_events.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

constexpr const char* kQuickStartTag = "Dashboard";

// The chips are created in this order and redraw() matches them to it by index, so chip 2 stands
// for match60.
const QList<SessionType> kQuickStartSessionTypes { SessionType::unlimited, SessionType::match40,
    SessionType::match60, SessionType::finals };

QLabel* quickStartHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    shell::setOwnFont(label, font);
    return label;
}

QPushButton* quickStartChip(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(objectName);
    // A checkable button toggles itself on a click, so clicking the chosen chip would switch it
    // off. The select methods call redraw() afterwards, which sets it back to the real selection.
    chip->setCheckable(true);
    chip->setMinimumHeight(32);
    // Outlined until chosen, filled when chosen: the application's filled button look would show
    // every chip as chosen, and its wide padding cuts the labels short.
    chip->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; color: #E6EDF3; border: 1px solid #3A414C;"
        " border-radius: 14px; padding: 4px 10px; font-size: 13px; font-weight: 600; }"
        " QPushButton:checked { background-color: #FF6B35; color: #0D1117; border-color: #FF6B35; }"));
    return chip;
}

} // namespace

QuickStartAllDialog::QuickStartAllDialog(int laneCount, shell::RangeType range,
    players::PlayerRepository* players, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_laneCount(laneCount)
    , m_overlay(overlay)
    , m_playerList(new QComboBox(this))
    , m_noPlayers(new QLabel(QStringLiteral("No players found. Add a player first."), this))
    , m_cancel(new QPushButton(QStringLiteral("CANCEL"), this))
    , m_start(new QPushButton(this))
{
    setObjectName(QStringLiteral("quickStartAllDialog"));
    // At least this wide; wider when the chips of a range need it.
    setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(10);

    auto* title = new QLabel(laneCount == 1 ? QStringLiteral("▶  Quick Start All (1 lane)")
                                            : QStringLiteral("▶  Quick Start All (%1 lanes)").arg(laneCount),
        this);
    title->setObjectName(QStringLiteral("quickStartTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(15);
    titleFont.setBold(true);
    shell::setOwnFont(title, titleFont);
    layout->addWidget(title);

    layout->addWidget(quickStartHeading(QStringLiteral("Player"), this));
    m_playerList->setObjectName(QStringLiteral("quickStartPlayer"));
    m_playerList->setPlaceholderText(QStringLiteral("Select player"));
    m_playerList->setVisible(false);
    // activated comes from a choice by the user, not from setCurrentIndex(), so the call in
    // selectPlayer() does not lead back here.
    connect(m_playerList, &QComboBox::activated, this, [this](int index) { selectPlayer(index); });
    layout->addWidget(m_playerList);
    m_noPlayers->setObjectName(QStringLiteral("quickStartNoPlayers"));
    // The dialog's quiet words: its sheet gives every label the light text, which a palette colour
    // does not outweigh, so the line came out as bright as the headings.
    m_noPlayers->setProperty("muted", true);
    layout->addWidget(m_noPlayers);

    layout->addWidget(quickStartHeading(QStringLiteral("Event"), this));
    auto* events = new QHBoxLayout;
    for (training::EventType event : eventsForRangeType(range)) {
        auto* chip = quickStartChip(training::eventShortName(event),
            QStringLiteral("quickStartEvent_") + training::toStoredName(event), this);
        // Kept on the chip for redraw(): the events depend on the range, so there is no fixed list
        // to compare by index.
        chip->setProperty("eventIndex", int(event));
        connect(chip, &QPushButton::clicked, this, [this, event] { selectEvent(event); });
        m_eventChips.append(chip);
        events->addWidget(chip);
    }
    events->addStretch(1);
    layout->addLayout(events);

    layout->addWidget(quickStartHeading(QStringLiteral("Match Mode"), this));
    auto* modes = new QHBoxLayout;
    for (SessionType type : kQuickStartSessionTypes) {
        auto* chip = quickStartChip(sessionTypeLabel(type),
            QStringLiteral("quickStartMode_")
                + QString::fromLatin1(training::StoredNames<SessionType>::names[size_t(type)]),
            this);
        connect(chip, &QPushButton::clicked, this, [this, type] { selectSessionType(type); });
        m_sessionChips.append(chip);
        modes->addWidget(chip);
    }
    modes->addStretch(1);
    layout->addLayout(modes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setObjectName(QStringLiteral("quickStartCancel"));
    m_cancel->setFlat(true);
    m_start->setObjectName(QStringLiteral("quickStartStart"));
    m_start->setMinimumHeight(40);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_start);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->dismiss();
        }
    });
    connect(m_start, &QPushButton::clicked, this, &QuickStartAllDialog::start);

    // Drawn before loading, so the dialog is complete without players: the "No players found" line
    // shows and the start button is disabled. The task of loadPlayers() is not awaited, as a
    // constructor cannot wait; QCoro lets the coroutine run on by itself.
    redraw();
    loadPlayers(players);
}

shell::ModalOverlay* QuickStartAllDialog::open(
    QWidget* context, int laneCount, shell::RangeType range, players::PlayerRepository* players)
{
    return shell::openAppDialog(
        context,
        [laneCount, range, players](
            shell::ModalOverlay* where) { return new QuickStartAllDialog(laneCount, range, players, where); },
        true);
}

QCoro::Task<std::optional<QuickStartChoice>> QuickStartAllDialog::ask(
    QWidget* context, int laneCount, shell::RangeType range, players::PlayerRepository* players)
{
    shell::ModalOverlay* overlay = open(context, laneCount, range, players);
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> value = co_await overlay->result();
    // Checked before the conversion, as value() would give a default-constructed choice for a
    // result of another type.
    if (!value || !value->canConvert<QuickStartChoice>()) {
        co_return std::nullopt;
    }
    co_return value->value<QuickStartChoice>();
}

QCoro::Task<void> QuickStartAllDialog::loadPlayers(players::PlayerRepository* players)
{
    if (players == nullptr) {
        co_return;
    }
    // The dialog can be closed and deleted while the players load. The coroutine still resumes
    // then, and must not touch a member before this pointer has been checked.
    QPointer<QuickStartAllDialog> self(this);
    QList<players::Player> loaded = co_await players->getRecentPlayers();
    if (!self) {
        co_return;
    }
    m_players = std::move(loaded);
    showPlayers();
}

void QuickStartAllDialog::showPlayers()
{
    m_playerList->clear();
    for (const players::Player& player : m_players) {
        m_playerList->addItem(player.name);
    }
    // Index -1 shows the placeholder, so no player is chosen by default. The selection is reset
    // with it, since an old index could mean another player in the new list.
    m_playerList->setCurrentIndex(-1);
    m_player.reset();
    redraw();
}

// start() uses the index on m_players without a further check, so the range is enforced here: with
// three players 0 to 2 are accepted. Any other index leaves the earlier selection as it was.
void QuickStartAllDialog::selectPlayer(int index)
{
    if (index < 0 || index >= m_players.size()) {
        return;
    }
    m_player = index;
    m_playerList->setCurrentIndex(index);
    redraw();
}

void QuickStartAllDialog::selectEvent(training::EventType event)
{
    m_event = event;
    redraw();
}

void QuickStartAllDialog::selectSessionType(SessionType type)
{
    m_sessionType = type;
    redraw();
}

void QuickStartAllDialog::redraw()
{
    const bool hasPlayers = !m_players.isEmpty();
    m_playerList->setVisible(hasPlayers);
    m_noPlayers->setVisible(!hasPlayers);
    for (QPushButton* chip : m_eventChips) {
        // With no event chosen the left side is false, so each chip is cleared and the empty
        // optional is not read.
        chip->setChecked(m_event && chip->property("eventIndex").toInt() == int(*m_event));
    }
    for (qsizetype i = 0; i < m_sessionChips.size(); ++i) {
        m_sessionChips[i]->setChecked(kQuickStartSessionTypes[i] == m_sessionType);
    }
    if (m_starting) {
        m_start->setText(QStringLiteral("Starting..."));
    } else {
        m_start->setText(QStringLiteral("▶  Start %1 Lanes").arg(m_laneCount));
    }
    // The session type is not part of the condition because it has a default; player and event
    // have to be picked.
    m_start->setEnabled(!m_starting && m_player.has_value() && m_event.has_value());
    m_cancel->setEnabled(!m_starting);
}

// Repeats the button's conditions because it is public and can be called without a click.
// m_starting is set before the overlay closes and is not reset, so a dialog hands over its choice
// at most once.
void QuickStartAllDialog::start()
{
    if (m_starting || !m_player || !m_event) {
        return;
    }
    m_starting = true;
    redraw();
    // Holds a copy of the player, so the choice does not depend on the dialog once the overlay has
    // closed.
    QuickStartChoice choice { m_players[*m_player], *m_event, m_sessionType };
    if (m_overlay) {
        m_overlay->close(QVariant::fromValue(choice));
    }
}

// The lanes and steps are taken by value, so they live in the coroutine while it waits for the
// dialog and the starts.
QCoro::Task<int> runQuickStartAll(QWidget* context, QList<int> lanes, shell::RangeType range,
    players::PlayerRepository* players, QuickStartLaneSteps steps)
{
    if (lanes.isEmpty() || context == nullptr) {
        co_return 0;
    }
    // Both widgets can be destroyed while the dialog is open, so they are held by QPointer and
    // tested again after each wait that precedes their use.
    QPointer<QWidget> where(context);
    // The notice goes to the window the dialog was opened over, also when the dashboard has gone.
    QPointer<shell::SnackBarMessenger> messenger(shell::SnackBarMessenger::of(context));
    const std::optional<QuickStartChoice> choice
        = co_await QuickStartAllDialog::ask(context, int(lanes.size()), range, players);
    // A choice made after the context widget has gone is dropped, and no lane is started.
    if (!choice || !where) {
        co_return 0;
    }
    int started = 0;
    // A throw leaves started unassigned, so the result is 0 whatever the steps had done by then.
    // Only exceptions derived from std::exception end here; others pass on to the awaiting caller.
    try {
        started = co_await startLanesFromQuickStartAll(lanes, *choice, std::move(steps));
    } catch (const std::exception& e) {
        debugLog(kQuickStartTag, QStringLiteral("Quick Start failed: ") + QString::fromUtf8(e.what()));
        if (messenger) {
            messenger->showSnackBar(
                QStringLiteral("Quick Start failed: ") + QString::fromUtf8(e.what()), shell::palette::error);
        }
        co_return 0;
    }
    // With 0 lanes started and no exception, no notice is shown; the caller sees it from the
    // returned count.
    if (messenger && started > 0) {
        messenger->showSnackBar(quickStartNotice(started, *choice), shell::palette::success, 4000);
    }
    co_return started;
}

} // namespace tarvex::range

#include "moc_quick_start_all_dialog.cpp"
