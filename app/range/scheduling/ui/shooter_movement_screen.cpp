/*
 * Lets an official look up a shooter by BIB and then move, swap or mark that shooter's assignment.
 * A lookup fills the found shooter, and a redraw rebuilds the card and its action buttons from it.
 * Each action runs as a coroutine: it copies the assignment, gathers a lane or relay where it
 * needs one, then hands over to one shared step that asks the reason, calls the movement service
 * and reports the outcome. A single acting flag, set before an action's first wait and cleared
 * when the action ends or is cancelled, keeps two actions from overlapping. Because widgets can be
 * destroyed during a wait, the coroutines check a guarded pointer before touching members again.
 */
#include "range/scheduling/ui/shooter_movement_screen.h"

#include "competition/competition_labels.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "training/stored_names.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::range::contest
{

namespace
{

// Colour of the card's line that tells where the shooter is placed, or that no relay is assigned.
const QColor kMovementBlue { 0x58, 0xA6, 0xFF };

// The switch has no default, so a compiler with switch warnings on can point out a status added
// later. The return after it covers a value outside the enumeration.
QString movementStatusLabel(competition::AssignmentStatus status)
{
    switch (status) {
    case competition::AssignmentStatus::assigned:
        return QStringLiteral("Assigned");
    case competition::AssignmentStatus::shooting:
        return QStringLiteral("Shooting");
    case competition::AssignmentStatus::completed:
        return QStringLiteral("Completed");
    case competition::AssignmentStatus::dns:
        return QStringLiteral("DNS");
    case competition::AssignmentStatus::dnf:
        return QStringLiteral("DNF");
    }
    return QStringLiteral("Assigned");
}

// Gives the action's name in capitals for the reason dialog's title: a name "dns" would read
// "Reason for DNS (optional)".
QString movementActionCapitals(ShooterMovementAction action)
{
    return movementActionName(action).toUpper();
}

// The sheet in which the destination relay is tapped; closes with the chosen lane and relay.
class DestinationRelaySheet : public QWidget
{
public:
    // The spinner must be in the layout before loading starts: a QCoro task runs at once up to its
    // first wait, and the load later empties this same layout to make room for the rows.
    DestinationRelaySheet(
        QWidget* screen, ShooterMovementService& service, QString competitionId, shell::ModalOverlay* overlay)
        : m_screen(screen)
        , m_service(&service)
        , m_competitionId(std::move(competitionId))
        , m_overlay(overlay)
    {
        setObjectName(QStringLiteral("destinationRelaySheet"));
        m_layout = new QVBoxLayout(this);
        auto* spinner = new QProgressBar(this);
        spinner->setObjectName(QStringLiteral("loadingSpinner"));
        // An equal minimum and maximum of 0 turns the bar into a busy indicator with no
        // percentage.
        spinner->setRange(0, 0);
        spinner->setFixedHeight(200);
        m_layout->addWidget(spinner);
        loadDestinationRelays();
    }

    // Empty until a lane has been picked. It is filled just before the overlay closes, and
    // pickDestinationRelay copies it out when the overlay reports that it has finished.
    std::optional<std::pair<int, competition::Relay>> chosen;

private:
    // Fetches the competition's relays, then replaces the spinner with a heading and one row per
    // relay. With no relays only the heading appears.
    QCoro::Task<> loadDestinationRelays()
    {
        // The sheet can be dismissed and deleted while the list is being fetched; the guarded
        // pointer turns null then, and the coroutine leaves without touching members.
        QPointer<DestinationRelaySheet> self(this);
        if (!m_service) {
            co_return;
        }
        const QList<competition::RelayEntry> relays
            = co_await m_service->listMovementTargets(m_competitionId);
        if (!self) {
            co_return;
        }
        // takeAt hands over the layout item but leaves its widget a child of the sheet, so both
        // need disposing of. Hiding first takes the spinner off the screen at once, as deleteLater
        // acts only when control is back in the event loop.
        while (QLayoutItem* item = m_layout->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        auto* heading = new QLabel(QStringLiteral("Pick destination relay"), this);
        heading->setObjectName(QStringLiteral("destinationHeading"));
        heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
        m_layout->addWidget(heading);
        for (const competition::RelayEntry& entry : relays) {
            // Only a pending relay can be a destination. Others stay in the list, disabled and
            // greyed with their status added, so the user sees why they cannot be tapped.
            const bool pending = entry.relay.status == competition::RelayStatus::pending;
            auto* row = new QPushButton(this);
            row->setObjectName(QStringLiteral("destinationRow"));
            row->setFlat(true);
            row->setEnabled(pending);
            auto* rowLayout = new QVBoxLayout(row);
            auto* title = new QLabel(QStringLiteral("Relay %1 \u00B7 %2")
                                         .arg(entry.relay.relayNumber)
                                         .arg(competition::relayGroupDisplayName(entry.group)),
                row);
            title->setObjectName(QStringLiteral("destinationTitle"));
            // Quiet words that read on the sheet's face, light or dark: the plain grey read at 3.8 : 1
            // on the light one.
            const QString quiet = shell::quietLabelStyle();
            title->setStyleSheet(pending ? QString() : quiet);
            // A relay on "Day 1" with 7 assignments reads "Day 1 · 7 lanes used"; when it is not
            // pending, its status name follows after another dot.
            QString subtitleText = QStringLiteral("%1 \u00B7 %2 lanes used")
                                       .arg(entry.relay.dayLabel.value_or(QString()))
                                       .arg(entry.assignmentCount);
            if (!pending) {
                subtitleText += QStringLiteral(" \u00B7 ") + training::valueName(entry.relay.status);
            }
            auto* subtitle = new QLabel(subtitleText, row);
            subtitle->setObjectName(QStringLiteral("destinationSubtitle"));
            subtitle->setStyleSheet(quiet);
            rowLayout->addWidget(title);
            rowLayout->addWidget(subtitle);
            // A push button takes its size hint from its own text and icon, which are empty here,
            // and not from the layout inside it. Without this height the two labels would be
            // squeezed.
            row->setMinimumHeight(52);
            // A copy for the click handler, which outlives the fetched list: that list is local to
            // this coroutine and goes when it ends.
            const competition::Relay relay = entry.relay;
            connect(row, &QPushButton::clicked, this, [this, relay] { pickDestinationLane(relay); });
            m_layout->addWidget(row);
        }
        m_layout->addStretch(1);
    }

    // Asks for a free lane on the tapped relay and closes the sheet with the pair. The relay is
    // taken by value because the coroutine goes on after the click handler has returned.
    QCoro::Task<> pickDestinationLane(competition::Relay relay)
    {
        QPointer<DestinationRelaySheet> self(this);
        if (m_busy || !m_service) {
            co_return;
        }
        // Set before the first wait, so a second tap on a row cannot start another lane query or
        // stack a second lane dialog. It is released when the relay is full or the lane dialog is
        // cancelled, so another relay can be tried.
        m_busy = true;
        const QString relayId = relay.id;
        const QList<int> lanes = co_await m_service->freeLanes(relayId);
        // Besides being deleted, the sheet can be dismissed while its widget still exists. A
        // finished overlay must not get a lane dialog or a second close.
        if (!self || !m_overlay || m_overlay->isFinished()) {
            co_return;
        }
        if (lanes.isEmpty()) {
            m_busy = false;
            showSnack(m_screen, QStringLiteral("Relay full \u2014 no empty lanes"), snackColours::notice);
            co_return;
        }
        const QString title = QStringLiteral("Pick lane");
        const std::optional<int> lane = co_await askMovementLane(this, title, lanes);
        if (!self || !m_overlay || m_overlay->isFinished()) {
            co_return;
        }
        m_busy = false;
        if (lane) {
            // The choice has to be stored before the close, because the handler for the overlay's
            // finished signal reads it. The value true only tells that something was chosen.
            chosen = std::pair<int, competition::Relay>(*lane, relay);
            m_overlay->close(true);
        }
    }

    // The screen under the sheet, used to show the "Relay full" notice there.
    QPointer<QWidget> m_screen;
    QPointer<ShooterMovementService> m_service;
    QString m_competitionId;
    QPointer<shell::ModalOverlay> m_overlay;
    QVBoxLayout* m_layout = nullptr;
    // True from a tap on a row until its lane question is settled.
    bool m_busy = false;
};

} // namespace

QCoro::Task<std::optional<QString>> askMovementReason(QWidget* context, QString title)
{
    // Shared between this coroutine and the OK handler, so the text can still be read here whether
    // or not the dialog's widgets exist by then.
    auto typed = std::make_shared<QString>();
    shell::ModalBuilder builder = [title, typed](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(QStringLiteral("movementReasonDialog"), title, layout);
        auto* field = new QLineEdit(content);
        field->setObjectName(QStringLiteral("reasonField"));
        field->setPlaceholderText(QStringLiteral("e.g. weapon sharing with BIB 478"));
        layout->addWidget(field);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("OK"), QStringLiteral("okButton"));
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        // The text is stored before the close, since the close is what lets the waiting coroutine
        // go on and read it. Blanks alone give an empty reason, which still counts as OK.
        QObject::connect(buttons.second, &QPushButton::clicked, overlay, [overlay, field, typed] {
            *typed = field->text().trimmed();
            overlay->close(true);
        });
        // Focus is asked for on the next turn of the event loop, after the builder has returned
        // the content. With the field as context, the call is dropped if the field is deleted
        // first.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Cancel answers false and a dismissal may give no answer; both end as no value. That differs
    // from an empty string, which callers take as leave to go on without a reason.
    if (!answer || !answer->toBool()) {
        co_return std::nullopt;
    }
    co_return *typed;
}

QCoro::Task<std::optional<int>> askMovementLane(QWidget* context, QString title, QList<int> lanes)
{
    shell::ModalBuilder builder = [title, lanes](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(QStringLiteral("movementLaneDialog"), title, layout);
        auto* scroll = new QScrollArea(content);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMinimumHeight(240);
        // Made without a parent because setWidget below gives it to the scroll area, which then
        // owns it.
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        for (const int lane : lanes) {
            auto* option = new QPushButton(QStringLiteral("Lane %1").arg(lane), list);
            option->setObjectName(QStringLiteral("laneOption"));
            option->setFlat(true);
            // The lane number itself is the dialog's answer: tapping "Lane 12" closes with 12,
            // which toInt reads back below. A dismissal without a value gives none.
            QObject::connect(
                option, &QPushButton::clicked, overlay, [overlay, lane] { overlay->close(lane); });
            column->addWidget(option);
        }
        scroll->setWidget(list);
        layout->addWidget(scroll);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toInt();
}

QCoro::Task<std::optional<std::pair<int, competition::Relay>>> pickDestinationRelay(
    QWidget* context, ShooterMovementService& service, QString competitionId)
{
    // Holds the result outside the sheet, so the coroutine does not depend on the sheet's
    // lifetime. It starts empty and stays so unless the overlay finishes with a value.
    auto chosen = std::make_shared<std::optional<std::pair<int, competition::Relay>>>();
    QPointer<ShooterMovementService> guard(&service);
    shell::ModalBuilder builder
        = [context, guard, competitionId, chosen](shell::ModalOverlay* overlay) -> QWidget* {
        auto* sheet = new DestinationRelaySheet(context, *guard, competitionId, overlay);
        // Connected with the sheet as context, so the handler runs only while the sheet it reads
        // from exists.
        QObject::connect(overlay, &shell::ModalOverlay::finished, sheet,
            [sheet, chosen](const std::optional<QVariant>& value) {
                if (value) {
                    *chosen = sheet->chosen;
                }
            });
        return sheet;
    };
    const std::optional<QVariant> answer = co_await shell::showThemedBottomSheet(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

// The service is built from the repository in m_services, so m_services must stay declared before
// m_service in the class, and the repository must not be null. The service is a child of the
// screen and is deleted with it.
ShooterMovementScreen::ShooterMovementScreen(
    CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_service(new ShooterMovementService(*m_services.repository, this))
{
    setObjectName(QStringLiteral("shooterMovementScreen"));
    const ScheduleScreenFrame frame = buildScheduleScreenFrame(
        this, QStringLiteral("Shooter Movement"), QStringLiteral("shooterMovementTitle"));
    // Shows the column straight away instead of the spinner page, as nothing is loaded before the
    // first lookup.
    frame.body->setCurrentIndex(1);
    m_layout = frame.columnLayout;
    auto* search = new QHBoxLayout;
    m_bib = new QLineEdit(frame.column);
    m_bib->setObjectName(QStringLiteral("bibField"));
    m_bib->setPlaceholderText(QStringLiteral("BIB number"));
    // Only a hint to on-screen keyboards: letters can still be typed or pasted, so lookUpBib
    // checks the text itself.
    m_bib->setInputMethodHints(Qt::ImhDigitsOnly);
    search->addWidget(m_bib, 1);
    m_find = new QPushButton(QStringLiteral("Find"), frame.column);
    m_find->setObjectName(QStringLiteral("findButton"));
    search->addWidget(m_find);
    m_layout->addLayout(search);
    m_error = new QLabel(frame.column);
    m_error->setObjectName(QStringLiteral("lookupError"));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(snackColours::failure.name()));
    m_layout->addWidget(m_error);
    // Keeps the rows at the top. The card is later inserted above this stretch, right after the
    // error label.
    m_layout->addStretch(1);
    connect(m_find, &QPushButton::clicked, this, [this] { lookUpBib(); });
    connect(m_bib, &QLineEdit::returnPressed, this, [this] { lookUpBib(); });
    // With no shooter and no error yet, this first pass just hides the error label.
    redraw();
}

// Looks up the number in the BIB field and ends with settled, except when the field is blank: then
// nothing changes and nothing is signalled.
QCoro::Task<> ShooterMovementScreen::lookUpBib()
{
    QPointer<ShooterMovementScreen> self(this);
    const QString text = m_bib->text().trimmed();
    if (text.isEmpty()) {
        co_return;
    }
    bool ok = false;
    // "478" becomes 478, while "47a" or a number too large for an int clears ok. Both get the
    // numeric error and drop the shooter shown before.
    const int bib = text.toInt(&ok);
    if (!ok) {
        m_errorText = QStringLiteral("Enter a numeric BIB number");
        m_found.reset();
        redraw();
        Q_EMIT settled();
        co_return;
    }
    // Only the error text is cleared before the wait, so the former shooter's card stays up until
    // the answer arrives, with Find disabled meanwhile.
    m_searching = true;
    m_errorText.clear();
    redraw();
    const QString competitionId = m_competition.id;
    const std::optional<FoundShooter> found = co_await m_service->findShooterByBib(bib, competitionId);
    if (!self) {
        co_return;
    }
    m_searching = false;
    // No match empties m_found as well, so the redraw takes the former card away and shows the
    // error instead.
    m_found = found;
    if (!found) {
        m_errorText = QStringLiteral("BIB %1 not found in this competition").arg(bib);
    }
    redraw();
    Q_EMIT settled();
}

// Brings the widgets in line with m_searching, m_errorText and m_found. The card is rebuilt each
// time rather than updated, so changes to those three need a call to this to become visible.
void ShooterMovementScreen::redraw()
{
    m_find->setEnabled(!m_searching);
    m_error->setText(m_errorText);
    m_error->setVisible(!m_errorText.isEmpty());
    if (m_card) {
        retire(m_card);
        m_card = nullptr;
    }
    if (!m_found) {
        return;
    }
    const competition::CompPlayer& player = m_found->player;
    m_card = new QFrame(m_error->parentWidget());
    m_card->setObjectName(QStringLiteral("shooterCard"));
    static_cast<QFrame*>(m_card)->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(m_card);
    // The two-argument form of arg fills both places in one pass, so a percent sign and digit in a
    // shooter's name is not taken for a placeholder.
    auto* title
        = new QLabel(QStringLiteral("BIB %1 \u00B7 %2")
                         .arg(player.bibNumber ? QString::number(*player.bibNumber) : QString(), player.name),
            m_card);
    title->setObjectName(QStringLiteral("shooterTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    column->addWidget(title);
    auto* origin = new QLabel(QStringLiteral("%1 \u00B7 %2")
                                  .arg(player.district.value_or(QStringLiteral("\u2014")),
                                      player.isMale ? QStringLiteral("M") : QStringLiteral("F")),
        m_card);
    origin->setObjectName(QStringLiteral("shooterOrigin"));
    origin->setStyleSheet(QStringLiteral("color: grey;"));
    column->addWidget(origin);
    QString placeText = QStringLiteral("NOT ASSIGNED to any relay");
    // Both parts are needed, as the line takes the lane and status from the assignment and the
    // number and day from the relay. Relay 3, lane 12 on "Day 1" reads "Relay 3 · Lane 12 · Day 1
    // · Assigned".
    if (m_found->assignment && m_found->relay) {
        placeText = QStringLiteral("Relay %1 \u00B7 Lane %2 \u00B7 %3 \u00B7 %4")
                        .arg(m_found->relay->relayNumber)
                        .arg(m_found->assignment->laneNumber)
                        .arg(m_found->relay->dayLabel.value_or(QString()),
                            movementStatusLabel(m_found->assignment->status));
    }
    auto* place = new QLabel(placeText, m_card);
    place->setObjectName(QStringLiteral("shooterPlace"));
    place->setStyleSheet(QStringLiteral("color: %1;").arg(kMovementBlue.name()));
    column->addWidget(place);
    // Each action changes an existing assignment, so a shooter without one gets a card with no
    // buttons.
    if (m_found->assignment) {
        auto* actions = new QHBoxLayout;
        // Adds one button to the row. An invalid colour, such as the default QColor(), leaves the
        // theme's own look; a valid one fills both the text and the border, as arg replaces every
        // %1.
        const auto action = [&](const QString& name, const QString& text, const QColor& colour, auto run) {
            auto* button = new QPushButton(text, m_card);
            button->setObjectName(name);
            if (colour.isValid()) {
                // Outlined on the card: the colour's words on the theme's orange button face did not read.
                button->setStyleSheet(QStringLiteral(
                    "QPushButton { background: transparent; color: %1; border: 1px solid %1; }")
                                          .arg(colour.name()));
            }
            connect(button, &QPushButton::clicked, this, run);
            actions->addWidget(button);
        };
        action(QStringLiteral("moveRelayButton"), QStringLiteral("Move relay"), QColor(),
            [this] { moveShooterToRelay(); });
        action(QStringLiteral("swapLaneButton"), QStringLiteral("Swap lane"), QColor(),
            [this] { swapShooterLane(); });
        action(QStringLiteral("markDnsButton"), QStringLiteral("Mark DNS"), snackColours::notice,
            [this] { markShooterStatus(ShooterMovementAction::dns); });
        action(QStringLiteral("markDnfButton"), QStringLiteral("Mark DNF"), snackColours::notice,
            [this] { markShooterStatus(ShooterMovementAction::dnf); });
        action(QStringLiteral("withdrawButton"), QStringLiteral("Withdraw"), snackColours::failure,
            [this] { markShooterStatus(ShooterMovementAction::withdraw); });
        column->addLayout(actions);
    }
    // The place is found from the error label, which keeps its index even while hidden, so the
    // card lands right under it whatever follows.
    m_layout->insertWidget(m_layout->indexOf(m_error) + 1, m_card);
}

// On success the BIB field is looked up again so the card shows the stored state, and settled
// comes from that lookup. On failure the card stays as it is and settled is sent from here.
void ShooterMovementScreen::showMovementResult(const MovementResult& result)
{
    if (result.ok) {
        showSnack(this, QStringLiteral("Done"), snackColours::success);
        lookUpBib();
        return;
    }
    showSnack(
        this, result.message.isEmpty() ? QStringLiteral("Failed") : result.message, snackColours::failure);
    Q_EMIT settled();
}

// The last step of the three actions. Callers must have set m_acting; it is cleared here on cancel
// and once the service has answered. Parameters are taken by value because they have to last
// through the waits.
QCoro::Task<> ShooterMovementScreen::moveWithReason(QString reasonTitle, ShooterMovementAction action,
    competition::Assignment assignment, int lane, QString relayId)
{
    QPointer<ShooterMovementScreen> self(this);
    const std::optional<QString> reason = co_await askMovementReason(this, reasonTitle);
    if (!self) {
        co_return;
    }
    if (!reason) {
        m_acting = false;
        co_return;
    }
    const QString competitionId = m_competition.id;
    const QString why = *reason;
    MovementResult result;
    switch (action) {
    case ShooterMovementAction::swapLane:
        result = co_await m_service->swapLane(assignment, competitionId, lane, why);
        break;
    case ShooterMovementAction::moveRelay:
        result = co_await m_service->moveToRelay(assignment, competitionId, why, lane, relayId);
        break;
    // Every action other than a lane swap or relay move is sent on as a status, so a new kind of
    // movement needs its own case above.
    default:
        result = co_await m_service->markStatus(action, assignment, competitionId, why);
        break;
    }
    if (!self) {
        co_return;
    }
    // Cleared before the result is shown, so the next action can start. If the user has left the
    // screen, the outcome is neither announced nor looked up again.
    m_acting = false;
    if (isStillShown(self.data())) {
        showMovementResult(result);
    }
}

// Used for DNS, DNF and withdrawal. A call without an assignment, or while another action is
// running, is ignored.
QCoro::Task<> ShooterMovementScreen::markShooterStatus(ShooterMovementAction action)
{
    if (m_acting || !m_found || !m_found->assignment) {
        co_return;
    }
    m_acting = true;
    const QString title = QStringLiteral("Reason for %1 (optional)").arg(movementActionCapitals(action));
    // A copy, because a lookup during the reason dialog can replace m_found; the change still
    // applies to the shooter for whom the action was started.
    const competition::Assignment assignment = *m_found->assignment;
    // Fillers for the shared step, which passes no lane or relay on when it marks a status.
    const QString noRelay;
    const int noLane = 0;
    co_await moveWithReason(title, action, assignment, noLane, noRelay);
}

// Offers the free lanes of the shooter's present relay, so the relay must be known as well as the
// assignment.
QCoro::Task<> ShooterMovementScreen::swapShooterLane()
{
    QPointer<ShooterMovementScreen> self(this);
    if (m_acting || !m_found || !m_found->assignment || !m_found->relay) {
        co_return;
    }
    // Taken before the free lanes are fetched and held through both dialogs. The exits for no free
    // lane and no choice must release it, or later actions would be ignored.
    m_acting = true;
    const competition::Assignment assignment = *m_found->assignment;
    const QString relayId = m_found->relay->id;
    const QList<int> lanes = co_await m_service->freeLanes(relayId);
    if (!self) {
        co_return;
    }
    if (lanes.isEmpty()) {
        m_acting = false;
        showSnack(this, QStringLiteral("No empty lanes available in this relay"), snackColours::notice);
        co_return;
    }
    const QString laneTitle = QStringLiteral("Pick new lane");
    const std::optional<int> lane = co_await askMovementLane(this, laneTitle, lanes);
    if (!self) {
        co_return;
    }
    if (!lane) {
        m_acting = false;
        co_return;
    }
    const QString reasonTitle = QStringLiteral("Reason for lane swap");
    const int newLane = *lane;
    // Left empty because a swap stays on the same relay and the service's swapLane takes no relay
    // id.
    const QString sameRelay;
    co_await moveWithReason(reasonTitle, ShooterMovementAction::swapLane, assignment, newLane, sameRelay);
}

// Needs the assignment but not the present relay, since the destination and its lane both come
// from the sheet.
QCoro::Task<> ShooterMovementScreen::moveShooterToRelay()
{
    QPointer<ShooterMovementScreen> self(this);
    if (m_acting || !m_found || !m_found->assignment) {
        co_return;
    }
    m_acting = true;
    const competition::Assignment assignment = *m_found->assignment;
    const QString competitionId = m_competition.id;
    const std::optional<std::pair<int, competition::Relay>> destination
        = co_await pickDestinationRelay(this, *m_service, competitionId);
    if (!self) {
        co_return;
    }
    // Stops as well when the screen is no longer the one shown, so the reason dialog does not open
    // over another screen.
    if (!destination || !isStillShown(self.data())) {
        m_acting = false;
        co_return;
    }
    const QString reasonTitle = QStringLiteral("Reason for moving relay");
    // The pair holds the lane first and the relay second.
    const int lane = destination->first;
    const QString relayId = destination->second.id;
    co_await moveWithReason(reasonTitle, ShooterMovementAction::moveRelay, assignment, lane, relayId);
}

} // namespace tarvex::range::contest

#include "moc_shooter_movement_screen.cpp"
