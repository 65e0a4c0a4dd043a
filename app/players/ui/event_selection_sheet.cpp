/*
 * Shows a bottom sheet listing a player's events with their figures, plus a row for merging
 * another profile, and turns the tapped row into a result for the caller. The sheet closes its
 * overlay with an EventChoice packed into a QVariant; showEventSelection waits for that value and
 * unpacks it. A chosen event is returned directly, while a merge request opens the merge screen
 * and returns no event.
 */
#include "players/ui/event_selection_sheet.h"

#include "players/player_labels.h"
#include "players/ui/merge_profiles_screen.h"
#include "players/ui/player_result_screen.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

// The sheet may take up to three quarters of the height of the overlay's parent: 600 of 800
// pixels.
constexpr double kEventSheetHeightShare = 0.75;

// A tappable row of the sheet: its texts stacked on the left, a chevron on the right.
QPushButton* eventSheetRow(const QString& name, const QString& title, const QString& subtitle,
    const QString& leading, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(name);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"
                                      "QPushButton:hover { background: #F3F4F6; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 10, 16, 10);
    // Event rows pass an empty text and get no icon; the merge row passes an arrow sign.
    if (!leading.isEmpty()) {
        auto* icon = new QLabel(leading, row);
        icon->setStyleSheet(QStringLiteral("font-size: 18px; color: #374151;"));
        layout->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setObjectName(QStringLiteral("rowTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #1F2328;"));
    texts->addWidget(titleLabel);
    auto* subtitleLabel = new QLabel(subtitle, row);
    subtitleLabel->setObjectName(QStringLiteral("rowSubtitle"));
    subtitleLabel->setStyleSheet(QStringLiteral("font-size: 12px; color: #6B7280;"));
    texts->addWidget(subtitleLabel);
    layout->addLayout(texts, 1);
    auto* chevron = new QLabel(QStringLiteral("\u203A"), row);
    // The row's subtitle grey: the lighter one read at 2.4 : 1 on the light sheet.
    chevron->setStyleSheet(QStringLiteral("font-size: 20px; color: #6B7280;"));
    layout->addWidget(chevron);
    // The labels cover most of the button, so they let mouse events through; otherwise hover and
    // clicks would land on them instead of the row.
    for (QLabel* label : row->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // QPushButton sizes itself by its own text and icon, not by a layout placed inside it. Without
    // this minimum the row would be too low for its two lines.
    row->setMinimumHeight(layout->sizeHint().height());
    return row;
}

// Packs a choice for the overlay, which carries its result as a QVariant. The event travels as its
// stored name, and its key is left out when there is none. The keys must match those in
// eventChoiceFrom.
QVariant eventChoiceValue(const EventChoice& choice)
{
    QVariantMap map;
    map.insert(QStringLiteral("merge"), choice.mergeRequested);
    if (choice.event) {
        map.insert(QStringLiteral("event"), training::toStoredName(*choice.event));
    }
    return map;
}

// The reverse of eventChoiceValue. A value that holds no map gives an empty choice: no merge and
// no event.
EventChoice eventChoiceFrom(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    EventChoice choice;
    choice.mergeRequested = map.value(QStringLiteral("merge")).toBool();
    if (map.contains(QStringLiteral("event"))) {
        choice.event
            = training::fromStoredName<training::EventType>(map.value(QStringLiteral("event")).toString());
    }
    return choice;
}

} // namespace

// Only an exact zero becomes a dash; other values are rounded to one decimal, so 0.04 reads "0.0".
QString formatStatOrDash(double value)
{
    if (value == 0.0) {
        return QStringLiteral("-");
    }
    return QString::number(value, 'f', 1);
}

// With 12 sessions, a best of 98.5 and an average of 0 this gives "12 sessions | PB: 98.5 | Avg:
// -".
QString eventStatsLine(const PlayerEvent& event)
{
    return QString::number(event.totalSessions) + QStringLiteral(" sessions | PB: ")
        + formatStatOrDash(event.bestScore) + QStringLiteral(" | Avg: ") + formatStatOrDash(event.avgScore);
}

EventSelectionSheet::EventSelectionSheet(shell::ModalOverlay* overlay, const Player& player, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("eventSelectionSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#eventSelectionSheet { background: white; border-top-left-radius: 16px; "
                                 "border-top-right-radius: 16px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(6);
    auto* handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #D1D5DB; border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Select Event for ") + player.name, this);
    title->setObjectName(QStringLiteral("eventSelectionTitle"));
    title->setStyleSheet(
        QStringLiteral("font-size: 17px; font-weight: 700; color: #1F2328; padding: 6px 20px;"));
    column->addWidget(title);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("eventSelectionList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The overlay can be destroyed before the sheet's rows are, so a click checks it first. The
    // row handlers hold their own copy of closeWith and with it this pointer.
    QPointer<shell::ModalOverlay> where(overlay);
    const auto closeWith = [where](const EventChoice& choice) {
        if (where) {
            where->close(eventChoiceValue(choice));
        }
    };
    // Rows follow the order of player.events and are named eventRow0, eventRow1 and so on.
    int index = 0;
    for (const PlayerEvent& event : player.events) {
        QPushButton* row = eventSheetRow(QStringLiteral("eventRow%1").arg(index++),
            eventTypeDisplayName(event.eventType), eventStatsLine(event), {}, list);
        rows->addWidget(row);
        // The type is copied into the handler, because event refers into the caller's player,
        // which the sheet does not keep.
        connect(row, &QPushButton::clicked, this, [closeWith, type = event.eventType] {
            closeWith(EventChoice { type, false });
        });
    }
    auto* divider = new QFrame(list);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E5E7EB;"));
    rows->addWidget(divider);
    QPushButton* merge
        = eventSheetRow(QStringLiteral("mergeAnotherProfile"), QStringLiteral("Merge Another Profile"),
            QStringLiteral("Combine a duplicate profile into this one"), QStringLiteral("\u21C6"), list);
    rows->addWidget(merge);
    connect(merge, &QPushButton::clicked, this, [closeWith] {
        // No event and the merge flag set: this is how showEventSelection tells this row from an
        // event row.
        closeWith(EventChoice { std::nullopt, true });
    });
    rows->addSpacing(24);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    // Measured after all rows are in. A list 180 high asks for 180 and shows whole; one 900 high
    // asks for 420 and scrolls.
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), 420));
    column->addWidget(scroll, 1);
    if (overlay && overlay->parentWidget()) {
        setMaximumHeight(int(overlay->parentWidget()->height() * kEventSheetHeightShare));
    }
}

// Player is taken by value so that it lives in the coroutine frame while the sheet and the merge
// screen are open.
QCoro::Task<std::optional<training::EventType>> showEventSelection(
    QWidget* caller, Player player, std::function<MergeProfilesScreen::Services()> merge)
{
    QPointer<QWidget> screen(caller);
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const shell::ModalBuilder builder = [&player](shell::ModalOverlay* overlay) -> QWidget* {
        return new EventSelectionSheet(overlay, player);
    };
    const std::optional<QVariant> value = co_await shell::showThemedBottomSheet(caller, builder);
    // The sheet was closed without a choice.
    if (!value) {
        co_return std::nullopt;
    }
    const EventChoice choice = eventChoiceFrom(*value);
    if (!choice.mergeRequested) {
        co_return choice.event;
    }
    // The caller may have been destroyed or hidden while the sheet was open; the merge screen is
    // then not opened.
    shell::Navigator* navigator = screen ? shell::Navigator::of(screen) : nullptr;
    if (navigator != nullptr && screen->isVisible()) {
        auto* screenOfMerge
            = new MergeProfilesScreen(player, merge ? merge() : MergeProfilesScreen::Services {});
        // Waits until the merge screen is done and drops its result. The caller gets no event
        // either way, so it can't tell a finished merge from a dismissed sheet by the return
        // value.
        co_await pushForPlayer(*navigator, screenOfMerge);
    }
    co_return std::nullopt;
}

} // namespace tarvex::players

#include "moc_event_selection_sheet.cpp"
