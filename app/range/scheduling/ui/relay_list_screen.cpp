/*
 * Draws a competition's relays as a column of cards and turns taps on them into run, edit, lock
 * and delete requests. A RelayList holds the rows; its changed signal runs rebuild, which clears
 * the column and makes the cards anew, so what must outlast a redraw belongs in the list and not
 * in a widget. The actions are coroutines: after each co_await they look at a QPointer before
 * touching a member, since the screen may have been destroyed meanwhile. Notices are shown only
 * while the screen is still on a navigator. Closing the run screen or saving in the editor loads
 * the list again.
 */
#include "range/scheduling/ui/relay_list_screen.h"

#include "competition/competition_repository.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/event_chip.h"
#include "range/scheduling/ui/relay_editor_screen.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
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

// One blue for the Assigned figure, the DONE state and the Edit action, which keeps them apart
// from the green of live and locked.
const QColor kListBlue { 0x58, 0xA6, 0xFF };

// Gives a bare declaration without a selector, closed by a semicolon, so callers can append more
// properties: kListBlue gives "color: #58a6ff;", and the status label adds " font-weight: bold;"
// to it.
QString listColour(const QColor& colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

QPushButton* listButton(const QString& text, const QString& name, const QColor& colour, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(listColour(colour));
    return button;
}

// A card's action with the kit's sign in the caption's colour before its caption: the range
// machine's fonts draw the pencil and lock characters in colour or as empty boxes, and the play
// sign stands beside them drawn the same way.
QPushButton* listSignButton(
    shell::KitIcon sign, const QString& text, const QString& name, const QColor& colour, QWidget* parent)
{
    QPushButton* button = listButton(text, name, colour, parent);
    // Drawn at 16 and shown at 16; without the icon size below, the style's own default would
    // decide how large the sign appears.
    button->setIcon(shell::kitIcon(sign, colour, 16));
    button->setIconSize(QSize(16, 16));
    // A QIcon cannot tell which sign it was drawn from, so the sign's number is kept on the button
    // as a dynamic property.
    button->setProperty("sign", static_cast<int>(sign));
    return button;
}

// The live relay's red dot, painted: the red circle character is a colour picture on the range
// machine's fonts.
QLabel* liveDot(QWidget* parent)
{
    constexpr int side = 10;
    QPixmap dot(side, side);
    // A new pixmap's pixels are undefined; without this fill the corners around the circle could
    // show anything.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shell::palette::error);
    painter.drawEllipse(QRectF(0, 0, side, side));
    // Painting ends before the label takes its copy of the pixmap, so that copy holds the finished
    // dot.
    painter.end();
    auto* label = new QLabel(parent);
    // The same name as the check sign of a completed relay: a card carries one or the other, and a
    // pending relay's card carries neither.
    label->setObjectName(QStringLiteral("relayStatusSign"));
    label->setPixmap(dot);
    label->setProperty("dot", shell::palette::error);
    return label;
}

} // namespace

// The overlay closes with a plain yes or no, so the text travels beside the answer in a string
// shared by the dialog's handlers and this coroutine.
QCoro::Task<std::optional<QString>> askRelayDeletionReason(QWidget* context, int relayNumber)
{
    // Shared ownership, because the Delete handler and the waiting coroutine both use the string
    // and neither can count on outliving the other.
    auto reason = std::make_shared<QString>();
    shell::ModalBuilder builder = [relayNumber, reason](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("relayDeleteDialog"), QStringLiteral("Delete Relay %1?").arg(relayNumber), layout);
        layout->addWidget(new QLabel(
            QStringLiteral("Removes the relay and its lane assignments. This cannot be undone."), content));
        auto* hint = new QLabel(QStringLiteral("Type a written reason to enable Delete:"), content);
        hint->setStyleSheet(listColour(shell::palette::textMuted));
        layout->addWidget(hint);
        auto* field = new QLineEdit(content);
        field->setObjectName(QStringLiteral("reasonField"));
        field->setPlaceholderText(QStringLiteral("e.g. duplicate relay, created by mistake"));
        layout->addWidget(field);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("Delete"), QStringLiteral("deleteButton"));
        QPushButton* cancel = buttons.first;
        QPushButton* remove = buttons.second;
        // Trimmed text decides: three spaces leave Delete off, while " duplicate " turns it on and
        // is later returned as "duplicate".
        const auto judge = [remove](const QString& text) {
            const bool ready = !text.trimmed().isEmpty();
            remove->setEnabled(ready);
            remove->setStyleSheet(listColour(ready ? shell::palette::error : shell::palette::textFaint));
        };
        // The field starts empty and textChanged reports only changes, so the first state has to
        // be set by hand.
        judge(QString());
        QObject::connect(field, &QLineEdit::textChanged, remove, judge);
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        // The reason is stored before the overlay closes, since closing answers the dialog and the
        // coroutine then reads the string.
        QObject::connect(remove, &QPushButton::clicked, overlay, [overlay, field, reason] {
            *reason = field->text().trimmed();
            overlay->close(true);
        });
        // The content is still being built and is not on show yet, so the focus waits for the next
        // turn of the event loop. With the field as context, the call is dropped if the field is
        // gone by then.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // No answer at all and a false one both count as cancelled. The last test keeps the promise
    // that a returned reason is never empty.
    if (!answer || !answer->toBool() || reason->isEmpty()) {
        co_return std::nullopt;
    }
    co_return *reason;
}

// The field order in the class matters: m_services is filled before m_list, whose initialiser
// already dereferences the repository, so that pointer must not be null. The competition is moved
// into the list; read it from there afterwards.
RelayListScreen::RelayListScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_list(new RelayList(*m_services.repository, std::move(competition), this))
{
    setObjectName(QStringLiteral("relayListScreen"));
    const ScheduleScreenFrame frame
        = buildScheduleScreenFrame(this, QStringLiteral("Relays"), QStringLiteral("relayListTitle"));
    m_body = frame.body;
    m_column = frame.column;
    m_columnLayout = frame.columnLayout;
    // The frame hands over the bar's layout, not its widget; the button needs the widget that
    // holds that layout as its parent.
    QWidget* bar = frame.bar->parentWidget();
    auto* reload = new QToolButton(bar);
    reload->setObjectName(QStringLiteral("reloadButton"));
    reload->setToolTip(QStringLiteral("Refresh"));
    // The kit's painted refresh in the bar's ink, as the other screens' bars: the style's stock
    // drawing is dark and all but vanishes there.
    reload->setIcon(shell::kitIcon(
        shell::KitIcon::refresh, shell::readableInkOn(shell::palette::text, shell::palette::background), 20));
    reload->setAutoRaise(true);
    connect(reload, &QToolButton::clicked, this, [this] { m_list->loadRelayList(); });
    frame.bar->addWidget(reload);

    // A child of the screen and not of the column, so it survives the clearing in rebuild, which
    // changes just its text and visibility. It stays hidden until a load has finished.
    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("addRelayButton"));
    m_add->setStyleSheet(QStringLiteral("background: %1;").arg(shell::palette::success.name()));
    m_add->hide();
    connect(m_add, &QPushButton::clicked, this, [this] { openRelayEditor(std::nullopt); });
    addScheduleFloatingButton(this, m_add);

    // Connected before the first load, so that no change reported by that load is missed.
    connect(m_list, &RelayList::changed, this, [this] { rebuild(); });
    m_list->loadRelayList();
}

// The row comes by value because the coroutine outlives the click: a reference into the list or a
// card could dangle once the wait for the group begins. The group is read anew from the
// repository.
QCoro::Task<> RelayListScreen::openRelayRun(RelayListRow row)
{
    QPointer<RelayListScreen> self(this);
    const std::optional<competition::RelayGroup> group = co_await m_services.repository->getRelayGroup(row.relayGroupId);
    // A destroyed screen gives a null navigator, and the test for null comes first, so
    // isOnNavigator is not asked about a dead screen. It then stops the run from opening over
    // whatever the user went to during the wait.
    shell::Navigator* nav = self ? shell::Navigator::of(self) : nullptr;
    if (nav == nullptr || !shell::isOnNavigator(self)) {
        co_return;
    }
    // When the repository has no such group, the run screen is still opened, built from the
    // services alone and without a relay.
    QWidget* run
        = group ? buildRelayRunScreen(m_services.screens, m_list->competition(), *group, row.relay()) : buildRelayRunScreen(m_services.screens);
    // Hooked up before the push, so the end of the run cannot be missed. A relay may have changed
    // its state there, which the cards show only after a reload.
    connect(run, &QObject::destroyed, this, [self] {
        if (self) {
            self->m_list->loadRelayList();
        }
    });
    nav->push(run);
}

// Page 0 stands for loading and page 1 for the column. While loading, the method returns before it
// touches the column, so the old cards stay in place behind page 0 until the new rows are in.
void RelayListScreen::rebuild()
{
    m_body->setCurrentIndex(m_list->isLoading() ? 0 : 1);
    m_add->setVisible(!m_list->isLoading());
    m_add->setText(QStringLiteral("+ Add Relay %1").arg(m_list->nextCombinedRelayNumber()));
    if (m_list->isLoading()) {
        return;
    }
    // Without this, each change would add another full set of cards below the last one.
    clearScheduleColumn(m_columnLayout);
    auto* counts = new QFrame(m_column);
    counts->setObjectName(QStringLiteral("countsCard"));
    counts->setFrameShape(QFrame::StyledPanel);
    auto* countsLayout = new QHBoxLayout(counts);
    const QList<std::tuple<QString, int, QColor>> figures {
        { QStringLiteral("Relays"), static_cast<int>(m_list->rows().size()), shell::palette::text },
        { QStringLiteral("Assigned"), m_list->assignedCount(), kListBlue },
        { QStringLiteral("Live"), m_list->liveCount(), shell::palette::success },
    };
    for (const auto& [label, value, colour] : figures) {
        auto* cell = new QVBoxLayout;
        auto* figure = new QLabel(QString::number(value), counts);
        // The caption is part of the object name, giving countRelays, countAssigned and countLive;
        // a new caption therefore also renames its figure.
        figure->setObjectName(QStringLiteral("count") + label);
        figure->setStyleSheet(listColour(colour) + QStringLiteral(" font-weight: bold; font-size: 20px;"));
        cell->addWidget(figure, 0, Qt::AlignCenter);
        cell->addWidget(new QLabel(label, counts), 0, Qt::AlignCenter);
        countsLayout->addLayout(cell);
    }
    m_columnLayout->addWidget(counts);
    // With no rows the counts card above still stands, the hint follows it, and the loop below
    // adds nothing.
    if (m_list->rows().isEmpty()) {
        auto* empty = new QLabel(
            QStringLiteral("No relays yet.\nTap \"Add Relay 1\" to build your first relay (AP + AR can "
                           "share one)."),
            m_column);
        empty->setObjectName(QStringLiteral("noRelays"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(listColour(shell::palette::textMuted));
        m_columnLayout->addWidget(empty);
    }
    for (const RelayListRow& row : m_list->rows()) {
        m_columnLayout->addWidget(relayCard(row));
    }
    // The stretch takes the spare height, so a few cards stay at the top instead of spreading over
    // the page.
    m_columnLayout->addStretch(1);
}

// The lock outranks the state when the actions are chosen: a locked relay offers just Unlock.
// Unlocked, a pending relay offers Start, Edit and Delete, an active one Open live, and any other
// Lock and Delete. The row is a reference into the list, so each click handler takes its own copy.
QWidget* RelayListScreen::relayCard(const RelayListRow& row)
{
    auto* card = new QFrame(m_column);
    card->setObjectName(QStringLiteral("relayCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    auto* name = new QLabel(QStringLiteral("Relay %1").arg(row.relayNumber), card);
    name->setObjectName(QStringLiteral("relayName"));
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    top->addWidget(name);
    if (row.isLocked) {
        top->addWidget(makeSignLabel(
            QStringLiteral("lockIcon"), shell::KitIcon::lock, card, 16, shell::palette::success));
    }
    for (const training::EventType weapon : row.weapons) {
        top->addWidget(new EventChip(weapon, card));
    }
    top->addStretch(1);
    // PENDING stands unless one of the two tests below replaces it, and it has no sign beside it.
    QString statusText = QStringLiteral("PENDING");
    QColor statusColour = shell::palette::textMuted;
    if (row.status == competition::RelayStatus::completed) {
        statusText = QStringLiteral("DONE");
        statusColour = kListBlue;
        top->addWidget(
            makeSignLabel(QStringLiteral("relayStatusSign"), shell::KitIcon::check, card, 16, statusColour));
    } else if (row.status == competition::RelayStatus::active) {
        statusText = QStringLiteral("LIVE");
        statusColour = shell::palette::success;
        top->addWidget(liveDot(card));
    }
    auto* status = new QLabel(statusText, card);
    status->setObjectName(QStringLiteral("relayStatus"));
    status->setStyleSheet(listColour(statusColour) + QStringLiteral(" font-weight: bold;"));
    top->addWidget(status);
    layout->addLayout(top);
    // Only exactly 1 takes the singular: 0 gives "0 shooters" and 1 gives "1 shooter".
    auto* shooters
        = new QLabel(QStringLiteral("%1 %2")
                         .arg(row.laneCount)
                         .arg(row.laneCount == 1 ? QStringLiteral("shooter") : QStringLiteral("shooters")),
            card);
    shooters->setObjectName(QStringLiteral("relayShooters"));
    shooters->setStyleSheet(listColour(shell::palette::textMuted));
    layout->addWidget(shooters);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    auto* actions = new QHBoxLayout;
    // Adds its own stretch first, which pushes the bin to the right edge, so call it after the
    // other actions. It captures by reference and must not be kept beyond this method; the click
    // handler inside copies the row and can outlive it.
    const auto deleteButton = [&] {
        auto* remove = new QToolButton(card);
        remove->setObjectName(QStringLiteral("deleteRelayButton"));
        remove->setToolTip(QStringLiteral("Delete relay"));
        // The kit's red bin, the delete sign of every competition screen.
        remove->setIcon(shell::kitIcon(shell::KitIcon::bin, shell::palette::error, 20));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, row] { deleteRelayWithReason(row); });
        actions->addStretch(1);
        actions->addWidget(remove);
    };
    if (row.isLocked) {
        auto* locked = new QLabel(QStringLiteral("Locked"), card);
        locked->setObjectName(QStringLiteral("lockedText"));
        locked->setStyleSheet(listColour(shell::palette::success) + QStringLiteral(" font-weight: bold;"));
        actions->addWidget(locked);
        actions->addStretch(1);
        QPushButton* unlock = listButton(
            QStringLiteral("Unlock"), QStringLiteral("unlockButton"), shell::palette::textMuted, card);
        connect(unlock, &QPushButton::clicked, this, [this, row] { toggleRelayLock(row, false); });
        actions->addWidget(unlock);
    } else if (row.status == competition::RelayStatus::pending) {
        QPushButton* start = listSignButton(shell::KitIcon::play, QStringLiteral("Start"),
            QStringLiteral("startButton"), shell::palette::success, card);
        connect(start, &QPushButton::clicked, this, [this, row] { openRelayRun(row); });
        actions->addWidget(start);
        QPushButton* edit = listSignButton(
            shell::KitIcon::pencil, QStringLiteral("Edit"), QStringLiteral("editButton"), kListBlue, card);
        connect(edit, &QPushButton::clicked, this, [this, row] { openRelayEditor(row); });
        actions->addWidget(edit);
        deleteButton();
    } else if (row.status == competition::RelayStatus::active) {
        // A running relay gets neither Edit nor Delete here; its one way on is into the run.
        QPushButton* live = listButton(
            QStringLiteral("Open live"), QStringLiteral("openLiveButton"), shell::palette::success, card);
        connect(live, &QPushButton::clicked, this, [this, row] { openRelayRun(row); });
        actions->addWidget(live);
        actions->addStretch(1);
    } else {
        QPushButton* lock = listSignButton(shell::KitIcon::lock, QStringLiteral("Lock"),
            QStringLiteral("lockButton"), shell::palette::success, card);
        connect(lock, &QPushButton::clicked, this, [this, row] { toggleRelayLock(row, true); });
        actions->addWidget(lock);
        deleteButton();
    }
    layout->addLayout(actions);
    return card;
}

// Without a reason nothing is deleted. The last test guards only the notice: the deletion has been
// carried through by then, even if the user has left the screen.
QCoro::Task<> RelayListScreen::deleteRelayWithReason(RelayListRow row)
{
    QPointer<RelayListScreen> self(this);
    const std::optional<QString> reason = co_await askRelayDeletionReason(this, row.relayNumber);
    if (!self || !reason) {
        co_return;
    }
    const ScheduleNotice notice = co_await m_list->deleteRelayWithReason(row, *reason);
    if (self && shell::isOnNavigator(this)) {
        showScheduleNotice(this, notice);
    }
}

// m_editorOpening stops a second tap from stacking two editors. It is held while the group is
// fetched and again while the editor is open. Without a row nothing is awaited before the editor
// is pushed, so no other tap can slip in between.
QCoro::Task<> RelayListScreen::openRelayEditor(std::optional<RelayListRow> row)
{
    QPointer<RelayListScreen> self(this);
    if (m_editorOpening) {
        co_return;
    }
    // A new relay goes into the list's combined group; for an edit this is replaced below by the
    // row's own group as the repository now has it.
    std::optional<competition::RelayGroup> group = m_list->combinedGroup();
    std::optional<competition::Relay> relay;
    if (row) {
        relay = row->relay();
        const QString groupId = row->relayGroupId;
        m_editorOpening = true;
        group = co_await m_services.repository->getRelayGroup(groupId);
        // The flag is left alone here, because it went away with the screen.
        if (!self) {
            co_return;
        }
        // Released before the checks that follow, so that an opening given up there does not block
        // the next tap.
        m_editorOpening = false;
    }
    if (!group || !shell::isOnNavigator(this)) {
        co_return;
    }
    auto* editor = new RelayEditorScreen(m_services, m_list->competition(), *group, relay);
    m_editorOpening = true;
    const bool saved = co_await pushAndWait(this, editor);
    if (!self) {
        co_return;
    }
    m_editorOpening = false;
    // An editor left without saving changed nothing to show, so the list is not loaded again.
    if (saved) {
        m_list->loadRelayList();
    }
}

// Takes the wanted state and does not flip the present one: Lock passes true and Unlock false, so
// a second tap on the same button asks for the same state again and does not undo the first.
QCoro::Task<> RelayListScreen::toggleRelayLock(RelayListRow row, bool locked)
{
    QPointer<RelayListScreen> self(this);
    const ScheduleNotice notice = co_await m_list->setRelayLock(row, locked);
    if (self && shell::isOnNavigator(this)) {
        showScheduleNotice(this, notice);
    }
}

} // namespace tarvex::range::contest

#include "moc_relay_list_screen.cpp"
