/*
 * Turns one finals engine state into the labels and enabled flags of a row of eight buttons, and
 * turns presses back into calls on the session. The free functions work the view out from the
 * state alone, with no widget involved; setState stores state and view together and pushes the
 * view into the buttons. Press handlers read the stored state and view at the moment of the click,
 * so the wiring made in the constructor stays the same while labels change. Close, abort and
 * transfer are coroutines that wait for an answer, and the bar may be gone when they resume.
 */
#include "range/finals_ui/finals_command_bar.h"

#include "range/competition_ui/competition_ui_support.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_tv_board.h"
#include "range/finals_ui/finals_transfer_dialog.h"
#include "shell/ui/flow_row_layout.h"
#include "shell/ui/readable_text.h"

#include <QPushButton>

namespace tarvex::range::finals_ui
{

namespace
{

const QColor kConfirmRed { 0xD3, 0x2F, 0x2F };
const QColor kTransferGreen { 0x3F, 0xB9, 0x50 };
const QColor kTransferOrange { 0xFF, 0x98, 0x00 };
const QColor kTransferRed { 0xF8, 0x51, 0x49 };
constexpr int kTransferNoticeMs = 4000;

// Without a command the button is either a disabled status text or one whose press is handled by
// its own slot.
FinalsBarButton button(QString label, bool enabled, std::optional<finals::FinalsCommand> command = std::nullopt)
{
    FinalsBarButton b;
    b.label = std::move(label);
    b.enabled = enabled;
    b.command = command;
    return b;
}

// Counts the tied lanes that have a shot recorded in the current shoot-off. With lanes 2 and 5
// tied and a shot from lane 2 alone, 1 >= 2 fails and the round is still waiting.
bool shootOffRoundComplete(const finals::FinalsEngineState& state)
{
    if (!state.shootOff) {
        return false;
    }
    int shot = 0;
    for (int lane : state.shootOff->tiedLanes) {
        shot += state.shootOff->shotOf(lane) != nullptr ? 1 : 0;
    }
    return shot >= state.shootOff->tiedLanes.size();
}

// Picks the one next step for the stage. Armed lanes mean a window is open, so the button then
// turns into a disabled "running" text; a pause overrides every stage.
FinalsBarButton primaryAction(const finals::FinalsEngineState& state, bool due)
{
    const bool open = !state.armedLanes.isEmpty();
    // shotNumber counts the shots already behind us, so the label names the next one: 12 gives
    // "SHOT 13".
    const QString n = QString::number(state.shotNumber + 1);
    if (state.isPaused) {
        return button(QStringLiteral("PAUSED"), false);
    }
    switch (state.stage) {
    case finals::FinalsStage::setup:
        return button(QStringLiteral("START SIGHTING (5:00)"), true, finals::FinalsCommand::start);
    case finals::FinalsStage::presentation:
        // This stage covers two steps: while sighting is still open the press ends it through
        // timeExpired, and once it is closed the press starts the first series.
        return state.sightingClosed
            ? button(QStringLiteral("START SERIES 1 (250s)"), true, finals::FinalsCommand::beginShooting)
            : button(QStringLiteral("END SIGHTING EARLY"), true, finals::FinalsCommand::timeExpired);
    case finals::FinalsStage::series1:
        return open ? button(QStringLiteral("SERIES 1 RUNNING…"), false)
                    : button(QStringLiteral("START SERIES 2 (250s)"), true, finals::FinalsCommand::nextStage);
    case finals::FinalsStage::series2:
        return open ? button(QStringLiteral("SERIES 2 RUNNING…"), false)
                    : button(QStringLiteral("GO TO SINGLE SHOTS"), true, finals::FinalsCommand::nextStage);
    case finals::FinalsStage::singles:
        // Tested before the armed lanes, so a due elimination blocks the next shot here and leaves
        // the operator to the ELIMINATE or SHOOT-OFF button.
        if (due) {
            return button(QStringLiteral("ELIMINATION DUE — see below"), false);
        }
        return open ? button(QStringLiteral("SHOT %1 RUNNING…").arg(n), false)
                    : button(QStringLiteral("START SHOT %1 (50s)").arg(n), true, finals::FinalsCommand::nextStage);
    case finals::FinalsStage::shootOff:
        if (open) {
            return button(QStringLiteral("SHOOT-OFF RUNNING…"), false);
        }
        // No lane is armed at this point. The round can be resolved once each tied lane has its
        // shot; until then the button just shows that it waits.
        return shootOffRoundComplete(state)
            ? button(QStringLiteral("RESOLVE SHOOT-OFF"), true, finals::FinalsCommand::resolveShootOff)
            : button(QStringLiteral("SHOOT-OFF — WAITING…"), false);
    case finals::FinalsStage::medalMatch:
        return open ? button(QStringLiteral("MEDAL SHOT %1 RUNNING…").arg(n), false)
                    : button(QStringLiteral("START MEDAL SHOT %1 (50s)").arg(n), true, finals::FinalsCommand::nextStage);
    case finals::FinalsStage::complete:
    case finals::FinalsStage::aborted:
        break;
    }
    return button(QString(), false);
}

// An elimination is due exactly when the shot number equals the one it was set for; an empty
// optional means none is pending.
bool eliminationDue(const finals::FinalsEngineState& state)
{
    return state.pendingEliminationAfter && *state.pendingEliminationAfter == state.shotNumber;
}

} // namespace

// Decides between the two ways out of a due elimination: false leaves ELIMINATE available, true
// calls for a shoot-off first. Totals of 130.2, 128.7 and 128.7 put two finalists level at the
// bottom, so the result is true; 130.2, 129.0 and 128.7 give false.
bool finalsBottomTie(const finals::FinalsEngineState& state)
{
    if (!eliminationDue(state)) {
        return false;
    }
    // Relies on the order putting the lowest total at the back. The size check below also keeps
    // back() off an empty list.
    const std::vector<const finals::FinalsLaneState*> standing = finals::finalsStandingsOrder(state);
    if (standing.size() < 2) {
        return false;
    }
    // Totals are compared as tenths, because sums of decimal scores held as floating point can
    // differ in their last bits and miss a real tie.
    const qint64 last = finals::scoreTenths(standing.back()->cumulative);
    int level = 0;
    for (const finals::FinalsLaneState* entry : standing) {
        level += finals::scoreTenths(entry->cumulative) == last ? 1 : 0;
    }
    return level > 1;
}

// The open window is the shot not yet counted, hence the + 1, the same numbering as on the primary
// button.
QString finalsWindowName(const finals::FinalsEngineState& state)
{
    const QString n = QString::number(state.shotNumber + 1);
    switch (state.stage) {
    case finals::FinalsStage::series1:
        return QStringLiteral("Series 1");
    case finals::FinalsStage::series2:
        return QStringLiteral("Series 2");
    case finals::FinalsStage::singles:
        return QStringLiteral("Shot ") + n;
    case finals::FinalsStage::medalMatch:
        return QStringLiteral("Medal Shot ") + n;
    case finals::FinalsStage::shootOff:
        return QStringLiteral("the shoot-off round");
    default:
        return QStringLiteral("the current window");
    }
}

// Builds all eight buttons from the state without side effects. The finished case comes last, so
// it overrides whatever the earlier lines set, including the "PAUSED" primary.
FinalsCommandBarView finalsCommandBarView(const finals::FinalsEngineState& state)
{
    FinalsCommandBarView view;
    const bool finished = state.stage == finals::FinalsStage::complete || state.stage == finals::FinalsStage::aborted;
    const bool running = !state.isPaused && !finished;
    const bool due = eliminationDue(state);
    const bool tie = finalsBottomTie(state);
    view.primary = primaryAction(state, due);
    // primaryAction gives an empty label when the stage offers no step, and an empty button is
    // hidden rather than shown blank.
    view.primary.shown = !view.primary.label.isEmpty();
    // ELIMINATE and SHOOT-OFF exclude each other: both need a due elimination, and the tie decides
    // which one is enabled.
    view.eliminate = button(QStringLiteral("ELIMINATE"), running && due && !tie, finals::FinalsCommand::eliminate);
    view.shootOff = button(QStringLiteral("SHOOT-OFF"), running && tie, finals::FinalsCommand::startShootOff);
    view.pause = state.isPaused ? button(QStringLiteral("RESUME"), true, finals::FinalsCommand::resume)
                                : button(QStringLiteral("PAUSE"), true, finals::FinalsCommand::pause);
    // The label names the mode a press switches to, not the current one. Going to full auto needs
    // a paused final, while going back to RO assist is open at any time before the end.
    view.mode = state.mode == finals::FinalsMode::roAssist ? button(QStringLiteral("FULL AUTO"), state.isPaused)
                                                   : button(QStringLiteral("RO ASSIST"), true);
    // A paused final counts as having no open window, so the close button then offers to end the
    // final instead of the series.
    view.closesWindow = !state.armedLanes.isEmpty() && !state.isPaused;
    view.close = button(view.closesWindow ? QStringLiteral("STOP SERIES") : QStringLiteral("END FINAL"), true);
    view.transfer = button(QStringLiteral("TRANSFER"), state.isPaused);
    view.abort = button(QStringLiteral("ABORT"), true);
    if (finished) {
        for (FinalsBarButton* each : { &view.primary, &view.eliminate, &view.shootOff, &view.pause, &view.mode,
                 &view.close, &view.transfer, &view.abort }) {
            each->shown = false;
            each->enabled = false;
        }
    }
    return view;
}

FinalsCommandBar::FinalsCommandBar(
    std::shared_ptr<finals::FinalsSessionService> session, std::function<QList<int>()> connectedLanes, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_connectedLanes(std::move(connectedLanes))
{
    setObjectName(QStringLiteral("finalsCommandBar"));
    // The buttons go on in a second row where the console is narrow (side columns open), rather
    // than widening the window.
    auto* row = new shell::FlowRowLayout(this);
    m_primary = makeButton("primaryAction", QStringLiteral("#2E7D32"));
    m_eliminate = makeButton("eliminateButton", QStringLiteral("#EF6C00"));
    m_shootOff = makeButton("shootOffButton", QStringLiteral("#7B1FA2"));
    m_pause = makeButton("pauseButton", QStringLiteral("#FFA000"));
    m_mode = makeButton("modeButton", QStringLiteral("#1565C0"));
    m_close = makeButton("closeButton", QStringLiteral("#C62828"));
    m_transfer = makeButton("transferButton", QStringLiteral("#1565C0"));
    m_abort = makeButton("abortButton", QStringLiteral("#C62828"));
    for (QPushButton* each : { m_primary, m_eliminate, m_shootOff, m_pause, m_mode, m_close, m_transfer, m_abort }) {
        row->addWidget(each);
    }
    // The command is looked up on each press, since the same button starts, advances or resolves
    // depending on the stage.
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (m_view.primary.command) {
            send(*m_view.primary.command);
        }
    });
    connect(m_eliminate, &QPushButton::clicked, this, [this] { send(finals::FinalsCommand::eliminate); });
    connect(m_shootOff, &QPushButton::clicked, this, [this] { send(finals::FinalsCommand::startShootOff); });
    connect(m_pause, &QPushButton::clicked, this, [this] {
        if (m_view.pause.command) {
            send(*m_view.pause.command);
        }
    });
    // The mode is no FinalsCommand, so it goes to the session directly. The target is worked out
    // from m_state in the same way as the label.
    connect(m_mode, &QPushButton::clicked, this, [this] {
        if (m_session) {
            m_session->setFinalsMode(
                m_state.mode == finals::FinalsMode::roAssist ? finals::FinalsMode::fullAuto : finals::FinalsMode::roAssist);
        }
    });
    connect(m_close, &QPushButton::clicked, this, [this] { closePressed(); });
    connect(m_transfer, &QPushButton::clicked, this, [this] { transferPressed(); });
    connect(m_abort, &QPushButton::clicked, this, [this] { abortPressed(); });
    // Fills the buttons from the default state, so they have labels and flags before the first
    // real state arrives.
    setState(m_state);
}

QPushButton* FinalsCommandBar::makeButton(const char* name, const QString& colour)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    // White reads at 2 : 1 on the amber of PAUSE: each face takes the text colour that reads on it.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold;"
                                    " padding: 8px 14px; border-radius: 6px; }")
                         .arg(colour, shell::readableTextOn(QColor(colour)).name())
        + shell::disabledButtonStyle(QColor(0x30, 0x36, 0x3D)));
    return b;
}

void FinalsCommandBar::fill(QPushButton* b, const FinalsBarButton& view)
{
    b->setText(view.label);
    b->setEnabled(view.enabled);
    b->setVisible(view.shown);
}

// m_state and m_view must change together: the mode and close handlers read the state, the primary
// and pause handlers the view, and a mismatch would send something other than what the label says.
void FinalsCommandBar::setState(const finals::FinalsEngineState& state)
{
    m_state = state;
    m_view = finalsCommandBarView(state);
    fill(m_primary, m_view.primary);
    fill(m_eliminate, m_view.eliminate);
    fill(m_shootOff, m_view.shootOff);
    fill(m_pause, m_view.pause);
    fill(m_mode, m_view.mode);
    fill(m_close, m_view.close);
    fill(m_transfer, m_view.transfer);
    fill(m_abort, m_view.abort);
    // A press may open a question over the bar in the same turn: the new labels get their width
    // now, not on the next pass of the event loop.
    layout()->activate();
}

void FinalsCommandBar::send(finals::FinalsCommand command)
{
    if (m_session) {
        m_session->sendFinalsCommand(command);
    }
}

// Asks first, then either closes the open window or ends the whole final. QCoro starts the task at
// once and lets it run on when the caller drops it, so the QPointer is what tells after the wait
// whether the bar still exists.
QCoro::Task<> FinalsCommandBar::closePressed()
{
    QPointer<FinalsCommandBar> self(this);
    range::contest::ConfirmQuestion question;
    question.yesColour = kConfirmRed;
    // The command is settled together with the wording, before the question opens. A new state
    // arriving while it is open therefore doesn't turn a "yes" to closing a series into ending the
    // final.
    finals::FinalsCommand command = finals::FinalsCommand::timeExpired;
    if (m_view.closesWindow) {
        const QString window = m_state.stage == finals::FinalsStage::shootOff ? QStringLiteral("Shoot-off")
                                                                      : finalsWindowName(m_state);
        question.title = m_state.stage == finals::FinalsStage::shootOff ? QStringLiteral("Close the shoot-off round now?")
                                                                : QStringLiteral("Close %1 now?").arg(window);
        question.text = QStringLiteral("Unfired shots score 0.0 (DNF).");
        question.yesLabel = QStringLiteral("Close ") + window;
    } else {
        question.title = QStringLiteral("End the final?");
        question.text = QStringLiteral("End the final now at the current standings? This cannot be undone.");
        question.yesLabel = QStringLiteral("End Final");
        command = finals::FinalsCommand::stop;
    }
    const bool yes = co_await range::contest::askQuestion(this, std::move(question));
    if (self && yes) {
        self->send(command);
    }
}

// Sends abort after a "yes" alone; a "no", or a bar destroyed while the question was open, ends it
// without any call.
QCoro::Task<> FinalsCommandBar::abortPressed()
{
    QPointer<FinalsCommandBar> self(this);
    range::contest::ConfirmQuestion question;
    question.title = QStringLiteral("Abort final?");
    question.text = QStringLiteral("This stops the final by Jury decision and cannot be undone.");
    question.yesLabel = QStringLiteral("Abort");
    question.yesColour = kConfirmRed;
    const bool yes = co_await range::contest::askQuestion(this, std::move(question));
    if (self && yes) {
        self->send(finals::FinalsCommand::abort);
    }
}

// Goes through two waits, the dialog and the transfer itself, and checks the bar again after each
// before touching a member.
QCoro::Task<> FinalsCommandBar::transferPressed()
{
    QPointer<FinalsCommandBar> self(this);
    // Repeated here although the button is disabled without a pause, because the method is public
    // and can be called directly.
    if (!m_session || !m_state.isPaused) {
        co_return;
    }
    // Calling an empty std::function throws, so a bar built without the callback passes on an
    // empty list of connected lanes.
    const QList<int> connected = m_connectedLanes ? m_connectedLanes() : QList<int>();
    const std::optional<FinalsTransferChoice> choice
        = co_await FinalsTransferDialog::ask(this, m_state, finalsSpareLanes(m_state, connected));
    if (!self || !choice || !self->m_session) {
        co_return;
    }
    // The local shared_ptr keeps the session alive through the transfer, even if the bar and its
    // own reference go away meanwhile.
    const std::shared_ptr<finals::FinalsSessionService> session = self->m_session;
    const finals::FinalsSessionService::Transfer done = co_await session->transferLane(choice->fromLane, choice->toLane);
    if (!self) {
        co_return;
    }
    const QString from = QString::number(choice->fromLane);
    const QString to = QString::number(choice->toLane);
    // A refused move is reported first, as restoreFailed matters just when the lane did move. Each
    // outcome has its own colour: red for refused, orange for moved without the shots, green for
    // done.
    if (!done.moved) {
        range::contest::showSnack(self,
            QStringLiteral("Transfer refused — final must be paused and lane %1 must be free.").arg(to),
            kTransferRed, kTransferNoticeMs);
    } else if (done.restoreFailed) {
        range::contest::showSnack(self,
            QStringLiteral("Transferred L%1 → L%2, but target L%2 did not take the shots back — check it "
                           "before RESUME.")
                .arg(from, to),
            kTransferOrange, kTransferNoticeMs);
    } else {
        range::contest::showSnack(self,
            QStringLiteral("Transferred L%1 → L%2. RESUME re-arms the new lane.").arg(from, to), kTransferGreen,
            kTransferNoticeMs);
    }
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_command_bar.cpp"
