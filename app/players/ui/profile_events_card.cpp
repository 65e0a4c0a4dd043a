/*
 * Shows a player's event records as rows and runs the dialog that adds another one. The
 * constructor lays out the rows from its own copy of the player; addEvent() offers what
 * addableEvents() leaves over. Confirming starts a separate coroutine that inserts the record,
 * reads the list again, emits eventsChanged and closes the dialog, in that order. The card, the
 * overlay and the save can end at different times, so the save holds the two widgets weakly and
 * owns copies of everything else.
 */
#include "players/ui/profile_events_card.h"

#include "platform/error_text.h"
#include "players/player_labels.h"
#include "players/player_saves.h"
#include "players/ui/event_chip.h"
#include "players/ui/event_selection_sheet.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

// A null event selects the legacy row, which has the chip and a fixed text but no statistics. The
// index only goes into the object name of a real row: index 2 gives "eventsCardRow2", while the
// legacy row ignores it.
QWidget* eventsCardRow(const PlayerEvent* event, training::EventType type, QWidget* parent, int index)
{
    auto* row = new QWidget(parent);
    row->setObjectName(
        event ? QStringLiteral("eventsCardRow%1").arg(index) : QStringLiteral("eventsCardLegacy"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(new EventChip(type, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    if (event != nullptr) {
        auto* name = new QLabel(eventTypeDisplayName(type), row);
        name->setObjectName(QStringLiteral("eventName"));
        name->setStyleSheet(QStringLiteral("font-weight: 600;"));
        texts->addWidget(name);
        auto* stats = new QLabel(eventStatsLine(*event), row);
        stats->setObjectName(QStringLiteral("eventStats"));
        stats->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 12px;"));
        texts->addWidget(stats);
    } else {
        auto* legacy = new QLabel(QStringLiteral("Current event (legacy)"), row);
        legacy->setObjectName(QStringLiteral("eventStats"));
        legacy->setStyleSheet(QStringLiteral("color: #6B7280;"));
        texts->addWidget(legacy);
    }
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

// Walks all event types and keeps those without a record, so the result follows the order of
// allValues, not that of the records. With types A, B, C and records C and A, it returns just B.
// Two records of one type count the same as one, and an empty result means nothing can be added.
QList<training::EventType> addableEvents(const Player& player)
{
    QList<training::EventType> available;
    for (training::EventType type : training::allValues<training::EventType>()) {
        const bool held = std::any_of(player.events.cbegin(), player.events.cend(),
            [type](const PlayerEvent& event) { return event.eventType == type; });
        if (!held) {
            available << type;
        }
    }
    return available;
}

ProfileEventsCard::ProfileEventsCard(const Player& player, ProfileServices services, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("profileEventsCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#profileEventsCard { background: white; border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    addProfileCardHeading(header, shell::KitIcon::ball, QStringLiteral("Events"),
        QStringLiteral("eventsHeading"), QStringLiteral("eventsSign"), this);
    auto* add = new QPushButton(QStringLiteral("+ Add"), this);
    add->setObjectName(QStringLiteral("addEventButton"));
    add->setFlat(true);
    header->addWidget(add);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // A player without records still gets one row, made from its primary event. The loop below
    // then adds nothing, so the two kinds of row never mix.
    if (m_player.events.isEmpty()) {
        column->addWidget(eventsCardRow(nullptr, primaryEventType(m_player), this, 0));
    }
    for (int i = 0; i < m_player.events.size(); ++i) {
        // The row reads the record only while it is being built and keeps no pointer to it, so it
        // does not depend on the list staying in place.
        column->addWidget(eventsCardRow(&m_player.events[i], m_player.events[i].eventType, this, i));
    }
    QPointer<ProfileEventsCard> self(this);
    connect(add, &QPushButton::clicked, this, [self] {
        if (self) {
            self->addEvent();
        }
    });
}

// The click handler starts this task without awaiting it; a QCoro task runs on by itself after its
// handle is dropped.
QCoro::Task<> ProfileEventsCard::addEvent()
{
    const QList<training::EventType> available = addableEvents(m_player);
    if (available.isEmpty()) {
        showProfileNotice(this, QStringLiteral("All events already added"));
        co_return;
    }
    QPointer<ProfileEventsCard> self(this);
    // Id and services are copied out of the card because the save may still be running when the
    // card is gone. The copied services also keep the database helper alive that long.
    const QString playerId = m_player.id;
    ProfileServices services = m_services;
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const shell::ModalBuilder builder
        = [self, available, playerId, services](shell::ModalOverlay* overlay) -> QWidget* {
        overlay->setObjectName(QStringLiteral("addEventDialog"));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(20, 18, 20, 12);
        auto* title = new QLabel(QStringLiteral("Add Event"), content);
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
        column->addWidget(title);
        auto* choice = new QComboBox(content);
        choice->setObjectName(QStringLiteral("addEventChoice"));
        for (training::EventType type : available) {
            // The stored name travels as item data, so the confirm handler can turn it back into
            // the type without parsing the displayed text.
            choice->addItem(eventTypeDisplayName(type), training::toStoredName(type));
        }
        choice->setCurrentIndex(0);
        column->addWidget(choice);
        QPushButton* addButton = addProfileDialogButtons(column, overlay, QStringLiteral("addEventCancel"),
            QStringLiteral("addEventConfirm"), QStringLiteral("Add"), content);
        QPointer<shell::ModalOverlay> where(overlay);
        QObject::connect(
            addButton, &QPushButton::clicked, content, [self, where, choice, playerId, services] {
                const training::EventType type
                    = training::fromStoredName<training::EventType>(choice->currentData().toString());
                // addSelectedEvent: the insert, the fresh list, then the dialog closes.
                [](QPointer<ProfileEventsCard> card, QPointer<shell::ModalOverlay> dialog, QString id,
                    training::EventType event, ProfileServices s) -> QCoro::Task<> {
                    try {
                        if (!s.helper || !s.players) {
                            throw std::runtime_error("the player records are not available");
                        }
                        const PlayerEvent row { .playerId = id, .eventType = event };
                        // The insert has to finish before the list is read, or the new record
                        // would be missing from it. If either step throws, neither the signal nor
                        // the close is reached.
                        co_await insertPlayerEvent(*s.helper, row);
                        const QList<PlayerEvent> events = co_await s.players->getPlayerEvents(id);
                        // The card may have been destroyed during the awaits. Its rows and
                        // m_player are not changed here; the fresh list leaves through the signal
                        // alone.
                        if (card) {
                            Q_EMIT card->eventsChanged(events);
                        }
                        if (dialog) {
                            dialog->close(true);
                        }
                    } catch (const std::exception& e) {
                        // On failure the dialog stays open with its choice, so the user can press
                        // Add again or cancel.
                        if (dialog) {
                            showProfileNotice(dialog, QStringLiteral("Error: ") + errorText(e));
                        }
                    }
                }(self, where, playerId, type, services);
            });
        return content;
    };
    // The dialog's answer is ignored, since a successful addition has already been announced by
    // eventsChanged.
    co_await shell::showAppDialog(this, builder);
}

} // namespace tarvex::players

#include "moc_profile_events_card.cpp"
