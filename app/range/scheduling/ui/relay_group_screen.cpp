/*
 * Shows the relays of one group as cards and turns clicks, menu choices and drags into calls on a
 * RelayGroupBoard. The board holds the data; on its changed signal rebuild picks one of three
 * pages and makes the cards, chips and counts anew. User actions run as coroutines that ask in a
 * dialog, await the board or the repository and then show a notice. The screen may be closed
 * during any await, so a coroutine tests its QPointer before it touches members again. Which cards
 * are open is remembered by relay id, since the cards themselves do not outlive a rebuild.
 */
#include "range/scheduling/ui/relay_group_screen.h"

#include "analysis/sessions/stored_session_dialogs.h"
#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "platform/error_text.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/relay_results_share.h"
#include "range/scheduling/ui/relay_group_dialogs.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/stored_names.h"

#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

const QColor kGroupOrange { 0xF0, 0x88, 0x3E };
const QColor kGroupAmber { 0xF5, 0xB0, 0x41 };
const QColor kGroupBlue { 0x58, 0xA6, 0xFF };
const QColor kGroupGrey { 0x8B, 0x94, 0x9E };

// Used for the badge and the status sign of a card. The switch has no default, so a compiler can
// warn when a status is added; a value outside the named ones turns grey.
QColor relayStatusColour(competition::RelayStatus status)
{
    switch (status) {
    case competition::RelayStatus::pending:
        return kGroupGrey;
    case competition::RelayStatus::active:
        return kGroupOrange;
    case competition::RelayStatus::completed:
        return shell::palette::success;
    }
    return kGroupGrey;
}

QColor fairnessColour(FairnessScore score)
{
    switch (score) {
    case FairnessScore::good:
        return shell::palette::success;
    case FairnessScore::fair:
        return kGroupAmber;
    case FairnessScore::poor:
        return shell::palette::error;
    }
    return shell::palette::success;
}

// Gives the text stored in the "fairness" property of the dot on the card. Like the colour, it
// treats an unknown score as good, so the two stay in step.
QString fairnessName(FairnessScore score)
{
    switch (score) {
    case FairnessScore::good:
        return QStringLiteral("good");
    case FairnessScore::fair:
        return QStringLiteral("fair");
    case FairnessScore::poor:
        return QStringLiteral("poor");
    }
    return QStringLiteral("good");
}

QLabel* groupLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Joins day, time, shooter count and status into one line. Day 2 at "09:30" with one shooter gives
// "Day 2, 09:30  —  1 shooter  —  Pending"; without a day the line starts with "No day", and a
// stored time still follows.
QString relaySubtitle(const competition::Relay& relay, int shooters)
{
    QString text
        = relay.scheduledDay ? QStringLiteral("Day %1").arg(*relay.scheduledDay) : QStringLiteral("No day");
    if (relay.scheduledTime) {
        text += QStringLiteral(", ") + *relay.scheduledTime;
    }
    text += QStringLiteral("  \u2014  %1 shooter%2")
                .arg(shooters)
                .arg(shooters == 1 ? QString() : QStringLiteral("s"));
    text += QStringLiteral("  \u2014  ");
    switch (relay.status) {
    case competition::RelayStatus::completed:
        return text + QStringLiteral("Completed");
    case competition::RelayStatus::active:
        return text + QStringLiteral("Shooting");
    // Pending leaves the switch and shares the last return with any value that is not named.
    case competition::RelayStatus::pending:
        break;
    }
    return text + QStringLiteral("Pending");
}

} // namespace

// InternalMove allows rows to be dragged within the list, while dropEvent decides what a drop
// does. Scrolling goes by pixel because an opened card can be tall, and scrolling by item would
// jump over it whole.
RelayCardList::RelayCardList(QWidget* parent)
    : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSpacing(4);
}

// Turns a drop into a pair of row numbers and leaves the rows where they are. The base class is
// deliberately not called: it would move the item itself, and widgets set with setItemWidget do
// not follow a moved item.
void RelayCardList::dropEvent(QDropEvent* event)
{
    // Pressing a row makes it the current one, so this is the row being dragged, or -1 if there is
    // none.
    const int from = currentRow();
    QListWidgetItem* target = itemAt(event->position().toPoint());
    // A drop that hits no row counts as a drop on the last one: with four rows, dragging row 1
    // into the free space below gives 1 and 3. In an empty list this is -1, which the test below
    // rejects.
    const int to = target ? row(target) : count() - 1;
    // The list keeps its rows; the stored order comes back with the reload.
    event->setDropAction(Qt::IgnoreAction);
    // The drop is accepted as handled, but reported as no move. After a drag that ends as a move,
    // the view would remove the dragged row itself.
    event->accept();
    if (from >= 0 && to >= 0 && from != to) {
        dropRelay(from, to);
    }
}

// Members are initialised in the order of their declaration, so m_services must be declared before
// m_board, whose initialiser reads the repository from it. The competition is moved into the board
// and must not be read from the parameter afterwards; the group is copied and still used for the
// title.
RelayGroupScreen::RelayGroupScreen(
    CompetitionUiServices services, competition::Competition competition, competition::RelayGroup group, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_board(new RelayGroupBoard(*m_services.repository, std::move(competition), group, this))
{
    // Set before the first load below, so the board has its publishing targets before it starts
    // any work.
    m_board->publishing = SchedulePublishing { m_services.publisher, m_services.usbBackup };
    setObjectName(QStringLiteral("relayGroupScreen"));
    const ScheduleScreenFrame frame
        = buildScheduleScreenFrame(this, competition::relayGroupDisplayName(group), QStringLiteral("relayGroupTitle"));
    m_body = frame.body;
    m_column = frame.column;
    m_columnLayout = frame.columnLayout;

    // Adds one button to the bar, so the order of the calls is the order on screen. The lambda
    // refers to the local frame and must not be kept beyond the constructor.
    const auto barButton
        = [this, &frame](const QString& tip, const QString& name, shell::KitIcon icon, const QColor& ink) {
              // The kit's signs in the bar's ink: the stock drawings were dark on the dark bar, and
              // shuffling and refreshing shared one.
              auto* button = new QToolButton(this);
              button->setObjectName(name);
              button->setToolTip(tip);
              button->setIcon(shell::kitIcon(icon, ink, 20));
              button->setAutoRaise(true);
              frame.bar->addWidget(button);
              return button;
          };
    const QColor ink = shell::palette::text;
    // The way out of a swap is red.
    m_cancelSwap = barButton(QStringLiteral("Cancel swap"), QStringLiteral("cancelSwapButton"),
        shell::KitIcon::close, shell::palette::error);
    // rebuild shows the button while the board has a swap source.
    m_cancelSwap->hide();
    connect(m_cancelSwap, &QToolButton::clicked, this, [this] { m_board->cancelSwap(); });
    // The handlers drop the returned task. A QCoro task starts at once and runs on without its
    // Task object, which is why the coroutines guard themselves against a closed screen.
    connect(barButton(QStringLiteral("Renumber all relays"), QStringLiteral("renumberButton"),
                shell::KitIcon::rankedList, ink),
        &QToolButton::clicked, this, [this] { renumberRelays(); });
    connect(barButton(QStringLiteral("Shuffle players (fair distribution)"), QStringLiteral("shuffleButton"),
                shell::KitIcon::compareArrows, ink),
        &QToolButton::clicked, this, [this] { shuffleRelayPlayers(); });
    connect(barButton(QStringLiteral("Add relay"), QStringLiteral("addRelayButton"),
                shell::KitIcon::addCircle, ink),
        &QToolButton::clicked, this, [this] { addRelay(); });
    connect(barButton(QStringLiteral("Auto-assign players"), QStringLiteral("autoAssignButton"),
                shell::KitIcon::checklist, ink),
        &QToolButton::clicked, this, [this] { autoAssignPlayers(); });
    connect(barButton(QStringLiteral("Print combined PDF (all relays ranked together)"),
                QStringLiteral("combinedPdfButton"), shell::KitIcon::page, ink),
        &QToolButton::clicked, this, [this] { printCombinedPdf(); });
    connect(
        barButton(QStringLiteral("Refresh"), QStringLiteral("refreshButton"), shell::KitIcon::refresh, ink),
        &QToolButton::clicked, this, [this] { m_board->loadRelayGroupData(); });

    // This page must come third in the stack: rebuild selects by index, 0 while loading, 1 for the
    // column with the empty state and 2 for this page.
    m_relaysPage = new QWidget(m_body);
    m_relaysLayout = new QVBoxLayout(m_relaysPage);
    m_relaysLayout->setContentsMargins(16, 8, 16, 8);
    // The list is created once and kept through every rebuild, so the connection made below stays
    // valid. Only its rows are replaced.
    m_list = new RelayCardList(m_relaysPage);
    m_list->setObjectName(QStringLiteral("relayList"));
    connect(
        m_list, &RelayCardList::relayDropped, this, [this](int from, int to) { reorderRelays(from, to); });
    m_body->addWidget(m_relaysPage);

    // Connected before the first load, so that a change signalled during that load already reaches
    // rebuild.
    connect(m_board, &RelayGroupBoard::changed, this, [this] { rebuild(); });
    m_board->loadRelayGroupData();
}

// Does nothing for an empty text or when the screen is not on a navigator, so callers need not
// test either.
void RelayGroupScreen::showScreenMessage(const QString& text)
{
    if (!text.isEmpty() && shell::isOnNavigator(this)) {
        shell::SnackBarMessenger::of(this)->showSnackBar(text, QColor(0x32, 0x32, 0x32), 2000);
    }
}

// A notice with an empty text means there is nothing to tell, so callers can pass on the board's
// result as it is. Neutral notices use the plain dark bar; the other tones go to the schedule
// notice.
void RelayGroupScreen::notify(const ScheduleNotice& notice)
{
    if (!shell::isOnNavigator(this) || notice.text.isEmpty()) {
        return;
    }
    if (notice.tone == ScheduleNotice::Tone::neutral) {
        showScreenMessage(notice.text);
    } else {
        showScheduleNotice(this, notice);
    }
}

// Runs at each change of the board and is called directly when a reorder was not stored. It reads
// all its state from the board, so calling it again is harmless.
void RelayGroupScreen::rebuild()
{
    // Done before the early returns, so the button follows the swap state on all three pages.
    m_cancelSwap->setVisible(m_board->swapSource().has_value());
    if (m_board->isLoading()) {
        m_body->setCurrentIndex(0);
        return;
    }
    // Asks for all relays, not just the visible ones. A day filter that matches no relay therefore
    // still leads to the relay page, where the chips to change the filter are.
    if (m_board->relays().isEmpty()) {
        clearScheduleColumn(m_columnLayout);
        m_columnLayout->addStretch(1);
        m_columnLayout->addWidget(emptyState(), 0, Qt::AlignCenter);
        m_columnLayout->addStretch(1);
        m_body->setCurrentIndex(1);
        return;
    }
    rebuildRelays();
    // Switched last, when the page has been filled.
    m_body->setCurrentIndex(2);
}

// Shown in place of the cards when the group has no relays. It offers the same auto-assign step as
// the bar, and with no players the button is disabled and a hint says why.
QWidget* RelayGroupScreen::emptyState()
{
    auto* box = new QWidget(m_column);
    box->setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(
        makeSignLabel(QStringLiteral("emptyIcon"), shell::KitIcon::timer, box, 56, shell::palette::textMuted),
        0, Qt::AlignCenter);
    layout->addWidget(groupLabel(QStringLiteral("No relays created yet"), QStringLiteral("emptyTitle"), box),
        0, Qt::AlignCenter);
    // The group keeps its event type as a stored name. A name that cannot be read falls back to
    // airRifle10m, which here affects only the wording of the line below.
    const training::EventType type
        = training::tryFromValueName<training::EventType>(m_board->group().eventType)
              .value_or(training::EventType::airRifle10m);
    QLabel* line = groupLabel(QStringLiteral("%1 players available for %2")
                                  .arg(m_board->players().size())
                                  .arg(competition::eventTypeDisplayName(type)),
        QStringLiteral("emptyLine"), box);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::textMuted.name()));
    layout->addWidget(line, 0, Qt::AlignCenter);
    auto* create = new QPushButton(QStringLiteral("Auto-Create Relays"), box);
    create->setObjectName(QStringLiteral("autoCreateButton"));
    // The kit's stars on the theme's orange face, in the ink of the words there or the closed grey.
    showScheduleButtonSign(create, shell::KitIcon::stars, shell::readableTextOn(shell::palette::primary),
        shell::disabledTextOn(shell::palette::border));
    create->setEnabled(!m_board->players().isEmpty());
    connect(create, &QPushButton::clicked, this, [this] { autoAssignPlayers(); });
    layout->addWidget(create, 0, Qt::AlignCenter);
    if (m_board->players().isEmpty()) {
        QLabel* hint = groupLabel(
            QStringLiteral("Register players to this event type first"), QStringLiteral("emptyHint"), box);
        hint->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::error.name()));
        layout->addWidget(hint, 0, Qt::AlignCenter);
    }
    return box;
}

// Empties the page layout and fills it again in the order chips, counts, list. The list widget
// survives, while the chips, the counts card and the relay cards are made anew.
void RelayGroupScreen::rebuildRelays()
{
    while (m_relaysLayout->count() > 0) {
        QLayoutItem* item = m_relaysLayout->takeAt(0);
        // The list is spared, as it is reused below. The others are deleted later and not at once,
        // because a click on a day chip can lead here while that chip is still handling it; hiding
        // keeps the old ones from showing until then.
        if (QWidget* widget = item->widget(); widget && widget != m_list) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item but does not delete the widget in it, so the two are
        // freed separately.
        delete item;
    }
    m_relaysLayout->addWidget(dayChips());
    m_relaysLayout->addWidget(countsCard());
    // Removes the rows together with the cards set on them, so pointers to old cards must not be
    // kept.
    m_list->clear();
    for (const competition::Relay& relay : m_board->visibleRelays()) {
        // Created with the list as parent, the item appends itself, so the rows follow the order
        // of visibleRelays. The row numbers of a later drop refer to that order.
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, relay.id);
        QWidget* card = relayCard(relay);
        // The list takes a row's height from the item, not from the widget on it. Without this
        // hint the card would be cut to the height of an empty text row.
        item->setSizeHint(card->sizeHint());
        // From here on the list owns the card, which was created without a parent.
        m_list->setItemWidget(item, card);
    }
    m_relaysLayout->addWidget(m_list, 1);
}

// Builds the row of day filters inside a scroll area, so many days scroll sideways instead of
// widening the page. A click only sets the filter on the board.
QWidget* RelayGroupScreen::dayChips()
{
    auto* scroll = new QScrollArea(m_relaysPage);
    scroll->setObjectName(QStringLiteral("dayChipRow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget(scroll);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const RelayDayChip& chip : m_board->dayChips()) {
        auto* button = new QPushButton(chip.label, row);
        button->setObjectName(QStringLiteral("dayChip"));
        button->setCheckable(true);
        const bool selected = chip.day == m_board->dayFilter();
        button->setChecked(selected);
        // The style string names %2 before %1, but the values are assigned by number: %1 is the
        // orange of face and border, %2 the readable ink on it.
        button->setStyleSheet(selected
                ? QStringLiteral("QPushButton { color: %2; font-weight: bold; background: %1;"
                                 " border: 1px solid %1; border-radius: 12px; padding: 4px 10px; }")
                      .arg(kGroupOrange.name(), shell::readableTextOn(kGroupOrange).name())
                : QStringLiteral("QPushButton { color: %1; border-radius: 12px; padding: 4px 10px; }")
                      .arg(kGroupGrey.name()));
        // The day is copied out, since the chip belongs to the loop and is gone when the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, day = chip.day] { m_board->setDayFilter(day); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    scroll->setWidget(row);
    // Taken after the chips are in place, because the row's size hint depends on them.
    scroll->setFixedHeight(row->sizeHint().height() + 4);
    return scroll;
}

// Relays counts what the day filter shows, while Players counts the whole group, so the figures
// need not change together. The unassigned figure is red until it reaches 0, then grey.
QWidget* RelayGroupScreen::countsCard()
{
    auto* card = new QFrame(m_relaysPage);
    card->setObjectName(QStringLiteral("countsCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(card);
    const auto unassigned = m_board->unassignedPlayers().size();
    const QList<std::tuple<QString, qsizetype, QColor>> figures {
        { QStringLiteral("Players"), m_board->players().size(), kGroupBlue },
        { QStringLiteral("Relays"), m_board->visibleRelays().size(), kGroupOrange },
        { QStringLiteral("Assigned"), m_board->assignedCount(), shell::palette::success },
        { QStringLiteral("Unassigned"), unassigned, unassigned == 0 ? kGroupGrey : shell::palette::error },
    };
    for (const auto& [label, value, colour] : figures) {
        auto* cell = new QVBoxLayout;
        // The object name is made from the caption, for example "countPlayers". Changing a caption
        // therefore also changes the name by which the figure is found.
        QLabel* figure = groupLabel(QString::number(value), QStringLiteral("count") + label, card);
        figure->setStyleSheet(
            QStringLiteral("color: %1; font-weight: bold; font-size: 20px;").arg(colour.name()));
        cell->addWidget(figure, 0, Qt::AlignCenter);
        cell->addWidget(new QLabel(label, card), 0, Qt::AlignCenter);
        layout->addLayout(cell);
    }
    return card;
}

// Returns null for a completed relay, so the caller has to test the result. An active relay gets
// RESUME, a pending one START, and both open the same run screen.
QWidget* RelayGroupScreen::startButton(const competition::Relay& relay, QWidget* parent)
{
    if (relay.status == competition::RelayStatus::completed) {
        return nullptr;
    }
    const bool active = relay.status == competition::RelayStatus::active;
    auto* button = new QPushButton(active ? QStringLiteral("RESUME") : QStringLiteral("START"), parent);
    button->setObjectName(active ? QStringLiteral("resumeButton") : QStringLiteral("startButton"));
    // The state's colour on the card, outlined: on the theme's orange face green read at 1.6 : 1. The
    // kit's play sign in the same colour leads both.
    const QColor ink = active ? kGroupOrange : shell::palette::success;
    const QString colour = ink.name();
    button->setIcon(shell::kitIcon(shell::KitIcon::play, ink, 16));
    button->setIconSize(QSize(16, 16));
    button->setProperty("sign", static_cast<int>(shell::KitIcon::play));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; }").arg(colour));
    // A pending relay without shooters can still be started; the tooltip just says that lanes may
    // be assigned later.
    if (!active && m_board->assignmentsOf(relay.id).isEmpty()) {
        button->setToolTip(QStringLiteral("No shooters yet \u2014 assign lanes after connecting targets"));
    }
    // Captures a copy of the relay, as the reference may not outlive the next reload of the board.
    connect(button, &QPushButton::clicked, this, [this, relay] { openRelayRun(relay); });
    return button;
}

// Builds one card: a head with badge, title, status, menu and arrow, and below it a body with the
// lanes that can be folded away. The handlers capture the relay by value, so they act on the relay
// as it was when the card was built.
QWidget* RelayGroupScreen::relayCard(const competition::Relay& relay)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("relayCard"));
    card->setProperty("relayId", relay.id);
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    const QList<competition::Assignment> lanes = m_board->assignmentsOf(relay.id);
    const QColor status = relayStatusColour(relay.status);

    auto* head = new QHBoxLayout;
    auto* badge = new QToolButton(card);
    badge->setObjectName(QStringLiteral("relayBadge"));
    badge->setText(QString::number(relay.relayNumber));
    badge->setFixedSize(36, 36);
    QColor tint = status;
    tint.setAlpha(50);
    // The badge shows the number in the status colour on a faint tint of it: an active relay gets
    // #f0883e on rgba(240, 136, 62, 50). The radius is half the fixed size of 36, which makes the
    // badge round.
    badge->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: rgba(%2, %3, %4, 50);"
                                        " border-radius: 18px; font-weight: bold; }")
                             .arg(status.name())
                             .arg(tint.red())
                             .arg(tint.green())
                             .arg(tint.blue()));
    connect(badge, &QToolButton::clicked, this, [this, relay] { changeRelayNumber(relay); });
    head->addWidget(badge);

    auto* texts = new QVBoxLayout;
    auto* titleLine = new QHBoxLayout;
    titleLine->addWidget(
        groupLabel(QStringLiteral("Relay %1").arg(relay.relayNumber), QStringLiteral("relayTitle"), card));
    // Fairness is rated only for a relay with shooters; an empty one shows no dot.
    if (!lanes.isEmpty()) {
        const FairnessScore score = m_board->relayFairness(relay);
        QLabel* dot = groupLabel(QStringLiteral("\u25CF"), QStringLiteral("fairnessDot"), card);
        dot->setProperty("fairness", fairnessName(score));
        dot->setStyleSheet(QStringLiteral("color: %1;").arg(fairnessColour(score).name()));
        dot->setToolTip(m_board->relayFairnessSummary(relay));
        titleLine->addWidget(dot);
    }
    titleLine->addStretch(1);
    if (QWidget* start = startButton(relay, card)) {
        titleLine->addWidget(start);
    }
    texts->addLayout(titleLine);
    auto* subtitleLine = new QHBoxLayout;
    const shell::KitIcon icon = relay.status == competition::RelayStatus::completed ? shell::KitIcon::check
        : relay.status == competition::RelayStatus::active                          ? shell::KitIcon::play
                                                                                    : shell::KitIcon::timer;
    subtitleLine->addWidget(makeSignLabel(QStringLiteral("relayStatusIcon"), icon, card, 14, status));
    QLabel* subtitle = groupLabel(
        relaySubtitle(relay, static_cast<int>(lanes.size())), QStringLiteral("relaySubtitle"), card);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(kGroupGrey.name()));
    subtitleLine->addWidget(subtitle, 1);
    texts->addLayout(subtitleLine);
    head->addLayout(texts, 1);

    auto* menuButton = new QToolButton(card);
    menuButton->setObjectName(QStringLiteral("relayMenuButton"));
    menuButton->setText(QStringLiteral("\u22EE"));
    menuButton->setAutoRaise(true);
    // Opens the menu at the press, as the button has no action of its own.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("relayMenu"));
    // Each entry shows the kit's painted sign: the range machine's fonts draw the calendar, clock,
    // plus, list, chart and ticked box characters in colour or as empty boxes.
    struct MenuEntry {
        QString key;
        QString label;
        shell::KitIcon sign = shell::KitIcon::plus;
    };
    // The keys must match the ones onRelayMenuSelected compares with; a key it does not know does
    // nothing. The entry left empty becomes the separator between the editing entries and the
    // PDFs.
    const QList<MenuEntry> entries { { QStringLiteral("day"), QStringLiteral("Change day"),
                                         shell::KitIcon::calendar },
        { QStringLiteral("time"), QStringLiteral("Set time"), shell::KitIcon::history },
        { QStringLiteral("add_player"), QStringLiteral("Add player"), shell::KitIcon::plus }, {},
        { QStringLiteral("assigned_players"), QStringLiteral("Assigned Players PDF"), shell::KitIcon::menu },
        { QStringLiteral("relay_summary"), QStringLiteral("Relay Summary PDF"), shell::KitIcon::chart },
        { QStringLiteral("scoresheets"), QStringLiteral("Sign Sheets (Safety Record)"),
            shell::KitIcon::checkBox } };
    for (const auto& [key, label, sign] : entries) {
        if (key.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(shell::kitIcon(sign, shell::palette::text, 18), label);
        action->setObjectName(key);
        action->setProperty("sign", static_cast<int>(sign));
        // key is a structured binding and is copied into the lambda under its own name.
        connect(
            action, &QAction::triggered, this, [this, relay, key = key] { onRelayMenuSelected(relay, key); });
    }
    menuButton->setMenu(menu);
    head->addWidget(menuButton);

    auto* expand = new QToolButton(card);
    expand->setObjectName(QStringLiteral("expandButton"));
    expand->setAutoRaise(true);
    expand->setCheckable(true);
    head->addWidget(expand);
    layout->addLayout(head);

    auto* body = new QWidget(card);
    body->setObjectName(QStringLiteral("relayBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 4, 0, 0);
    // Without lanes the body offers a button that does the same as "Add player" in the menu.
    if (lanes.isEmpty()) {
        bodyLayout->addWidget(
            groupLabel(QStringLiteral("No players assigned"), QStringLiteral("noPlayersAssigned"), body));
        auto* add = new QPushButton(QStringLiteral("Add Player"), body);
        add->setObjectName(QStringLiteral("addPlayerButton"));
        showScheduleButtonSign(add, shell::KitIcon::personAdd, shell::readableTextOn(shell::palette::primary),
            shell::disabledTextOn(shell::palette::border));
        connect(add, &QPushButton::clicked, this, [this, relay] { addPlayerToRelay(relay); });
        bodyLayout->addWidget(add, 0, Qt::AlignLeft);
    } else {
        auto* header = new QHBoxLayout;
        // A stretch of 0 stands for a column of fixed width. The 56 pixels match the lane and BIB
        // labels in laneRow, and the stretch of 1 matches name and club, so headings and rows line
        // up.
        const QList<std::pair<QString, int>> columns { { QStringLiteral("Lane"), 0 },
            { QStringLiteral("BIB"), 0 }, { QStringLiteral("Name"), 1 }, { QStringLiteral("Club"), 1 } };
        for (const auto& [text, stretch] : columns) {
            QLabel* heading = groupLabel(text, QStringLiteral("laneHeader"), body);
            heading->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kGroupGrey.name()));
            if (stretch == 0) {
                heading->setFixedWidth(56);
            }
            header->addWidget(heading, stretch);
        }
        // Leaves room at the right end, where the rows have their remove button or swap mark.
        header->addSpacing(28);
        bodyLayout->addLayout(header);
        auto* divider = new QFrame(body);
        divider->setFrameShape(QFrame::HLine);
        bodyLayout->addWidget(divider);
        for (const competition::Assignment& assignment : lanes) {
            bodyLayout->addWidget(laneRow(relay, assignment, body));
        }
    }
    layout->addWidget(body);
    // Restores the state from before the rebuild: a card the user had opened comes back open.
    const bool opened = m_opened.contains(relay.id);
    body->setVisible(opened);
    // Checked before the handler is connected, so restoring the state does not run it while the
    // card is not yet in the list.
    expand->setChecked(opened);
    expand->setArrowType(opened ? Qt::UpArrow : Qt::DownArrow);
    connect(expand, &QToolButton::toggled, this, [this, card, body, expand, id = relay.id](bool on) {
        if (on) {
            m_opened.insert(id);
        } else {
            m_opened.remove(id);
        }
        body->setVisible(on);
        expand->setArrowType(on ? Qt::UpArrow : Qt::DownArrow);
        // The row keeps its old height until its item gets a new hint, so the item is searched by
        // its card. It cannot be captured here, because the card is set on its item only after
        // this method has returned.
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->itemWidget(m_list->item(i)) == card) {
                // Lets the card take its new size with the body shown or hidden before the hint is
                // read.
                card->adjustSize();
                m_list->item(i)->setSizeHint(card->sizeHint());
            }
        }
    });
    return card;
}

// Builds one tappable line of the lane table. A tap goes to onAssignmentTap; the row of the
// current swap source is tinted blue and has a mark in place of its remove button.
QWidget* RelayGroupScreen::laneRow(const competition::Relay& relay, const competition::Assignment& assignment, QWidget* parent)
{
    auto* row = new ScheduleTappableFrame(parent);
    row->setObjectName(QStringLiteral("laneRow"));
    // The source is tested for presence first, then compared by id, since the assignments may be
    // different copies of the same record.
    const bool isSource = m_board->swapSource() && m_board->swapSource()->id == assignment.id;
    row->setProperty("swapSource", isSource);
    if (isSource) {
        // The selector names the row itself. QLabel is a QFrame too, so a rule for plain QFrame
        // would draw the border around each label as well.
        row->setStyleSheet(
            QStringLiteral("QFrame#laneRow { background: rgba(88, 166, 255, 40); border: 1px solid %1;"
                           " border-radius: 4px; }")
                .arg(kGroupBlue.name()));
    }
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 2, 2, 2);
    QLabel* lane = groupLabel(QString::number(assignment.laneNumber), QStringLiteral("laneNumber"), row);
    lane->setAlignment(Qt::AlignCenter);
    lane->setFixedWidth(56);
    lane->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 4px;").arg(kGroupGrey.name()));
    layout->addWidget(lane);
    // An assignment may name a player the board does not have. The row is shown all the same, with
    // "Unknown" and an empty club, so it can still be removed.
    const auto found = m_board->playersById().constFind(assignment.playerId);
    const bool known = found != m_board->playersById().constEnd();
    // The BIB stored with the assignment comes before the player's own. If neither exists,
    // relayBibText gets an empty optional.
    const std::optional<int> bib = assignment.bibNumber ? assignment.bibNumber
        : known                                         ? found->bibNumber
                                                        : std::nullopt;
    QLabel* bibLabel = groupLabel(relayBibText(bib), QStringLiteral("laneBib"), row);
    bibLabel->setFixedWidth(56);
    layout->addWidget(bibLabel);
    // Cuts long names and clubs at 220 pixels and keeps the full text in the tooltip. The ignored
    // size policy stops the text from dictating the column width, so columns stay aligned between
    // rows.
    const auto elided = [row](const QString& text, const QString& name) {
        QLabel* label = groupLabel(text, name, row);
        label->setMinimumWidth(20);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setToolTip(text);
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, 220));
        return label;
    };
    layout->addWidget(elided(known ? found->name : QStringLiteral("Unknown"), QStringLiteral("laneName")), 1);
    layout->addWidget(
        elided(known ? found->club.value_or(QString()) : QString(), QStringLiteral("laneClub")), 1);
    if (isSource) {
        layout->addWidget(groupLabel(QStringLiteral("\u21C5"), QStringLiteral("swapMark"), row));
    } else {
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeLaneButton"));
        // The kit's painted cross in the quiet grey as it reads on the card's dark face: the style's
        // stock drawing is dark grey and only its outline showed there.
        remove->setIcon(shell::kitIcon(shell::KitIcon::close,
            shell::readableInkOn(shell::palette::textMuted, shell::palette::background), 20));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this,
            [this, relay, assignment] { removeAssignmentFromRelay(relay, assignment); });
        layout->addWidget(remove);
    }
    // The assignment is copied into the callback, as the list it comes from does not outlive
    // relayCard.
    row->tapped = [this, assignment] { onAssignmentTap(assignment); };
    return row;
}

// Looks for the navigator before building the run screen, so no screen is left without an owner
// when there is none.
void RelayGroupScreen::openRelayRun(const competition::Relay& relay)
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (!nav) {
        return;
    }
    QWidget* run = buildRelayRunScreen(m_services.screens, m_board->competition(), m_board->group(), relay);
    // The board is reloaded once the run screen is destroyed, as the relay may have changed
    // meanwhile. The connection is made before the push, so it is in place however soon that
    // happens.
    connect(run, &QObject::destroyed, this, [self = QPointer<RelayGroupScreen>(this)] {
        if (self) {
            self->m_board->loadRelayGroupData();
        }
    });
    nav->push(run);
}

// Asks for the first number, lets the board renumber and shows its notice. The same three steps,
// with a test of self after each await, recur in shuffleRelayPlayers, autoAssignPlayers and
// changeRelayNumber.
QCoro::Task<> RelayGroupScreen::renumberRelays()
{
    QPointer<RelayGroupScreen> self(this);
    const std::optional<int> start
        = co_await askRenumberRelays(this, static_cast<int>(m_board->relays().size()));
    // self is tested first: it is null when the screen was closed under the dialog. An empty start
    // means the user gave no answer.
    if (!self || !start) {
        co_return;
    }
    const ScheduleNotice notice = co_await m_board->renumberRelays(*start);
    if (self) {
        notify(notice);
    }
}

// The dialog only picks the criterion; the board does the redistribution.
QCoro::Task<> RelayGroupScreen::shuffleRelayPlayers()
{
    QPointer<RelayGroupScreen> self(this);
    const std::optional<DistributeBy> by = co_await askShufflePlayers(this);
    if (!self || !by) {
        co_return;
    }
    const ScheduleNotice notice = co_await m_board->shuffleRelayPlayers(*by);
    if (self) {
        notify(notice);
    }
}

// Shows no notice of its own. No member is touched after the last await, so self is not tested
// again.
QCoro::Task<> RelayGroupScreen::addRelay()
{
    QPointer<RelayGroupScreen> self(this);
    const std::optional<AddRelayChoice> choice = co_await askAddRelay(this, m_board->dayCount());
    if (!self || !choice) {
        co_return;
    }
    co_await m_board->addRelay(choice->targetCount, choice->day);
}

// Reached from the bar and from the empty state. The bar button stays enabled without players, so
// that case is answered here with a message before any dialog opens.
QCoro::Task<> RelayGroupScreen::autoAssignPlayers()
{
    QPointer<RelayGroupScreen> self(this);
    if (m_board->players().isEmpty()) {
        showScreenMessage(QStringLiteral("No players registered for this event type"));
        co_return;
    }
    // The last argument makes the dialog warn that existing relays will be replaced.
    const std::optional<int> lanes
        = co_await askAutoAssignPlayers(this, static_cast<int>(m_board->players().size()),
            competition::relayGroupDisplayName(m_board->group()), !m_board->relays().isEmpty());
    if (!self || !lanes) {
        co_return;
    }
    const ScheduleNotice notice = co_await m_board->autoAssignPlayers(*lanes);
    if (self) {
        notify(notice);
    }
}

// Finds the event whose type matches the group and otherwise takes the first event of the
// competition. With no events at all it shows the error itself, so callers simply return on an
// empty result.
QCoro::Task<std::optional<competition::CompEvent>> RelayGroupScreen::groupEvent()
{
    QPointer<RelayGroupScreen> self(this);
    const QList<competition::CompEvent> events = co_await m_services.repository->getCompEvents(m_board->competition().id);
    if (!self) {
        co_return std::nullopt;
    }
    for (const competition::CompEvent& event : events) {
        // The group stores its event type as a name, so the enum is turned into its stored name
        // for the comparison.
        if (training::valueName(event.eventType) == m_board->group().eventType) {
            co_return event;
        }
    }
    if (events.isEmpty()) {
        notify({ QStringLiteral("No events configured for this competition"), ScheduleNotice::Tone::error });
        co_return std::nullopt;
    }
    co_return events.first();
}

// Collects the scoreboards of all relays, ranks them as one list and shares the PDF. Closing the
// screen stops the work at the next test of self, so nothing is shared afterwards.
QCoro::Task<> RelayGroupScreen::printCombinedPdf()
{
    QPointer<RelayGroupScreen> self(this);
    const std::optional<competition::CompEvent> event = co_await groupEvent();
    if (!self || !event) {
        co_return;
    }
    QList<Json> rows;
    for (const competition::Relay& relay : m_board->relays()) {
        QList<Json> board = co_await m_services.repository->getScoreboard(relay.id);
        if (!self) {
            co_return;
        }
        // Each row is marked with its relay before the lists are joined; after that its origin
        // could no longer be told.
        for (Json& row : board) {
            row["relayNumber"] = relay.relayNumber;
        }
        rows.append(board);
    }
    // Ranking has to wait until all relays are in, since shooters of different relays are compared
    // with each other under the event's rule set.
    rows = combinedRankingOrder(rows, event->ruleSet);
    const int relayCount = static_cast<int>(m_board->relays().size());
    try {
        // This copy of the pointer, like the copy of the competition below, keeps the objects
        // alive while the PDF is made, even if the screen is closed meanwhile.
        std::shared_ptr<competition::CompetitionDocuments> documents = m_services.documents;
        const competition::Competition competition = m_board->competition();
        const QByteArray bytes = co_await documents->combinedResultsBytes(*event, competition, rows, relayCount);
        if (!self) {
            co_return;
        }
        shareDocumentBytes(*m_services.actions, bytes,
            competition::sanitizeFileName(competition.name) + QLatin1Char('_') + competition::eventTypeShortCode(event->eventType)
                + QStringLiteral("_Combined_Results.pdf"));
        notify({ QStringLiteral("Combined PDF for %1 relays shared").arg(relayCount), ScheduleNotice::Tone::success });
    } catch (const competition::DocumentsUnavailableError&) {
        // This case has its own fixed text instead of the error's message. Its handler must stay
        // ahead of the general one, since handlers are tried in order.
        if (self) {
            notify({ competition::documentsUnavailableText(), ScheduleNotice::Tone::error });
        }
    } catch (const std::exception& error) {
        if (self) {
            notify({ QStringLiteral("Combined export failed: ") + errorText(error), ScheduleNotice::Tone::error });
        }
    }
}

// The relay is taken by value: the coroutine outlives the call that started it, and the card with
// its captured copy may be gone after a reload.
QCoro::Task<> RelayGroupScreen::changeRelayNumber(competition::Relay relay)
{
    QPointer<RelayGroupScreen> self(this);
    const std::optional<int> number = co_await askRelayNumber(this, relay.relayNumber);
    if (!self || !number) {
        co_return;
    }
    const ScheduleNotice notice = co_await m_board->changeRelayNumber(relay, *number);
    if (self) {
        notify(notice);
    }
}

// Runs the action behind a menu entry of relayCard, chosen by its key. Relay and key are taken by
// value because both are needed after an await.
QCoro::Task<> RelayGroupScreen::onRelayMenuSelected(competition::Relay relay, QString key)
{
    QPointer<RelayGroupScreen> self(this);
    if (key == QStringLiteral("day")) {
        const std::optional<int> day
            = co_await askRelayScheduleDay(this, relay.relayNumber, relay.scheduledDay, m_board->dayCount());
        if (self && day) {
            // The dialog answers 0 for "No day assigned", which becomes an empty optional and
            // clears the day. A dialog closed without an answer never gets here, so the day stays.
            co_await m_board->changeRelayDay(relay, *day >= 1 ? std::optional<int>(*day) : std::nullopt);
        }
    } else if (key == QStringLiteral("time")) {
        const std::optional<QTime> time
            = m_services.actions->pickTime(QString(), relayTimePickerStart(relay.scheduledTime));
        if (self && time) {
            co_await m_board->setRelayTime(relay, *time);
        }
    } else if (key == QStringLiteral("add_player")) {
        co_await addPlayerToRelay(relay);
    } else if (key == QStringLiteral("scoresheets")) {
        try {
            std::shared_ptr<competition::CompetitionDocuments> documents = m_services.documents;
            const QString path = co_await documents->relayScoresheets(m_board->competition(), relay, m_board->group());
            // The message needs a screen that is still open and on the navigator. The file has
            // been written by then, so a closed screen loses only the message and its Share
            // button.
            if (self && shell::isOnNavigator(this)) {
                // The Share callback holds its own copies and not the screen, so it still works if
                // it is pressed after the screen has closed.
                std::shared_ptr<shell::SystemActions> actions = m_services.actions;
                const int number = relay.relayNumber;
                shell::SnackBarMessenger::of(this)->showSnackBarWithAction(
                    QStringLiteral("Relay %1 scoresheets saved").arg(number), shell::palette::success, 4000,
                    QStringLiteral("Share"),
                    [actions, path, number] { actions->share(path, QStringLiteral("Relay %1 Scoresheets").arg(number)); });
            }
        } catch (const competition::DocumentsUnavailableError&) {
            if (self) {
                notify({ competition::documentsUnavailableText(), ScheduleNotice::Tone::error });
            }
        } catch (const std::exception& error) {
            if (self) {
                notify({ QStringLiteral("Export failed: ") + errorText(error), ScheduleNotice::Tone::error });
            }
        }
    } else if (key == QStringLiteral("relay_summary")) {
        co_await shareRelaySummary(relay);
    } else if (key == QStringLiteral("assigned_players")) {
        // Follows the same course as the score sheets above, with its own document, texts and
        // error wording.
        try {
            std::shared_ptr<competition::CompetitionDocuments> documents = m_services.documents;
            const QString path = co_await documents->assignedPlayers(m_board->competition(), relay, m_board->group());
            if (self && shell::isOnNavigator(this)) {
                std::shared_ptr<shell::SystemActions> actions = m_services.actions;
                const int number = relay.relayNumber;
                shell::SnackBarMessenger::of(this)->showSnackBarWithAction(
                    QStringLiteral("Relay %1 assigned players saved").arg(number), shell::palette::success, 4000,
                    QStringLiteral("Share"), [actions, path, number] {
                        actions->share(path, QStringLiteral("Relay %1 Assigned Players").arg(number));
                    });
            }
        } catch (const competition::DocumentsUnavailableError&) {
            if (self) {
                notify({ competition::documentsUnavailableText(), ScheduleNotice::Tone::error });
            }
        } catch (const std::exception& error) {
            if (self) {
                notify({ QStringLiteral("Assigned Players export failed: ") + errorText(error),
                    ScheduleNotice::Tone::error });
            }
        }
    }
}

// Gathers the event, the rows of this relay and the number of relays in the group for the PDF.
// self is tested after each repository call, because the next step reads members again.
QCoro::Task<> RelayGroupScreen::shareRelaySummary(competition::Relay relay)
{
    QPointer<RelayGroupScreen> self(this);
    const std::optional<competition::CompEvent> event = co_await groupEvent();
    if (!self || !event) {
        co_return;
    }
    try {
        const QList<Json> rows = co_await m_services.repository->getScoreboard(relay.id);
        if (!self) {
            co_return;
        }
        // The relays are read from the repository just for their number, so the count is the
        // stored one and not the board's last loaded state.
        const QList<competition::Relay> relays = co_await m_services.repository->getRelaysForGroup(m_board->group().id);
        if (!self) {
            co_return;
        }
        // Both are copied into the coroutine frame, as references to them are used during the
        // await below.
        std::shared_ptr<competition::CompetitionDocuments> documents = m_services.documents;
        std::shared_ptr<shell::SystemActions> actions = m_services.actions;
        co_await shareRelayResultsPdf(*documents, *actions, *event, m_board->competition(), relay, rows,
            static_cast<int>(relays.size()));
        if (self) {
            notify({ QStringLiteral("Relay %1 summary shared").arg(relay.relayNumber), ScheduleNotice::Tone::success });
        }
    } catch (const competition::DocumentsUnavailableError&) {
        if (self) {
            notify({ competition::documentsUnavailableText(), ScheduleNotice::Tone::error });
        }
    } catch (const std::exception& error) {
        if (self) {
            notify({ QStringLiteral("Relay Summary failed: ") + errorText(error), ScheduleNotice::Tone::error });
        }
    }
}

// Looks for free players and a free lane first, so the user is not asked to choose when nothing
// can be added. Only then come the player dialog, the lookup of registrations and, if needed, the
// event dialog.
QCoro::Task<> RelayGroupScreen::addPlayerToRelay(competition::Relay relay)
{
    QPointer<RelayGroupScreen> self(this);
    const QList<competition::CompPlayer> candidates = m_board->unassignedPlayers();
    if (candidates.isEmpty()) {
        showScreenMessage(QStringLiteral("All players are already assigned"));
        co_return;
    }
    // The lane is settled before the dialogs and passed on unchanged, so the player goes to the
    // lane found here.
    const std::optional<int> lane = m_board->nextFreeLane(relay);
    if (!lane) {
        showScreenMessage(QStringLiteral("All lanes are full in this relay"));
        co_return;
    }
    const std::optional<competition::CompPlayer> player = co_await askSelectPlayer(this, candidates);
    if (!self || !player) {
        co_return;
    }
    const QHash<QString, QList<training::EventType>> registered
        = co_await m_services.repository->getRegisteredEventTypesByPlayer(m_board->competition().id);
    if (!self) {
        co_return;
    }
    std::optional<training::EventType> eventType;
    // A player without a registration gives an empty list, not an error.
    const QList<training::EventType> types = registered.value(player->id);
    // The question makes sense only with two or more event types. With none or one, eventType
    // stays empty and the board is called without a choice.
    if (types.size() >= 2) {
        eventType = co_await askWhichEvent(this, player->name, types);
        if (!self || !eventType) {
            co_return;
        }
    }
    co_await m_board->addPlayerToRelay(relay, *player, *lane, eventType);
}

// Removes the assignment only after the user has confirmed. Relay and assignment are copies, as
// the row that started this may be rebuilt while the question is open.
QCoro::Task<> RelayGroupScreen::removeAssignmentFromRelay(competition::Relay relay, competition::Assignment assignment)
{
    QPointer<RelayGroupScreen> self(this);
    // The name is looked up before the question and copied, so no iterator into the board's
    // players is held across the await.
    const auto found = m_board->playersById().constFind(assignment.playerId);
    const QString name = found != m_board->playersById().constEnd() ? found->name : QStringLiteral("Unknown");
    const analysis::ConfirmTexts texts { QStringLiteral("Remove Player"),
        QStringLiteral("Remove %1 from Relay %2, Lane %3?")
            .arg(name)
            .arg(relay.relayNumber)
            .arg(assignment.laneNumber),
        QStringLiteral("Cancel"), QStringLiteral("Remove"), true };
    const bool go = co_await analysis::askToConfirm(this, texts);
    if (self && go) {
        co_await m_board->removeAssignment(assignment);
    }
}

// The board decides what the tap means and which assignment is the swap source. The screen just
// shows the notice, if it has a text, and the marked row comes with the next rebuild.
QCoro::Task<> RelayGroupScreen::onAssignmentTap(competition::Assignment assignment)
{
    QPointer<RelayGroupScreen> self(this);
    const ScheduleNotice notice = co_await m_board->onAssignmentTap(assignment);
    if (self) {
        notify(notice);
    }
}

// The numbers are rows of the list as shown, that is positions among the visible relays. Only a
// reorder that was not stored needs a rebuild from here.
QCoro::Task<> RelayGroupScreen::reorderRelays(int from, int to)
{
    QPointer<RelayGroupScreen> self(this);
    const bool stored = co_await m_board->reorderRelays(from, to);
    if (self && !stored) {
        // The list shows the stored order again.
        QTimer::singleShot(0, this, [this] { rebuild(); });
    }
}

} // namespace tarvex::range::contest

#include "moc_relay_group_screen.cpp"
