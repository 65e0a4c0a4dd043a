/*
 * Drives the final through finalsSchedule() with a one-second timer. Each tick lowers the
 * remaining time or moves on: a break leads through enterLoadGap() and startAfterLoad() into its
 * competition window, while advanceStep() ends sighting and competition windows. State changes
 * after construction go through publish(), which stores the state before it emits, and the
 * engine's callbacks run after that. Callbacks may call back into the clock, so some paths test
 * m_ended again afterwards. Once stop() has set m_ended, the clock does not run again.
 */
#include "modes/range_simulation/finals_clock.h"

#include <algorithm>

namespace tarvex::simulation
{

FinalsClock::FinalsClock(SimTickSource& ticks, Callbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_callbacks(std::move(callbacks))
{
    // Set directly rather than published, so no signal is sent; the window stays closed until the
    // clock is started.
    m_state = stateOfStep(0);
    m_state.windowOpen = false;
    m_timer = ticks.makeTimer(kTickMs, [this] { clockTick(); });
}

FinalsClock::~FinalsClock()
{
    // The timer's callback holds this object, so ticking ends before the members are destroyed.
    m_timer->stop();
}

AcademyFinalsClockState FinalsClock::stateOfStep(int index) const
{
    const FinalsClockStep& step = finalsSchedule().at(index);
    AcademyFinalsClockState state;
    state.window = step.window;
    state.shotNumber = step.shotNumber;
    state.remainingSeconds = step.seconds;
    state.windowOpen = step.open;
    return state;
}

bool FinalsClock::nextStepIsCompetition() const
{
    const int next = m_stepIndex + 1;
    return next < finalsSchedule().size() && finalsSchedule().at(next).competition;
}

bool FinalsClock::inFamiliarisation() const
{
    // There is no flag for this wait: it is step 0 with the window still closed, which
    // startFinalsClock() sets up under manual pacing.
    return m_started && m_stepIndex == 0 && !m_state.windowOpen;
}

void FinalsClock::publish(const AcademyFinalsClockState& state)
{
    // Repeated states are dropped, for example a manual break that stays at 0 seconds tick after
    // tick.
    if (state == m_state) {
        return;
    }
    m_state = state;
    Q_EMIT stateChanged(m_state);
}

void FinalsClock::startFinalsClock()
{
    if (m_started || m_ended) {
        return;
    }
    m_started = true;
    m_stepIndex = 0;
    if (m_pacing == TxFinalsPacing::manual) {
        AcademyFinalsClockState wait = stateOfStep(0);
        wait.windowOpen = false;
        wait.armed = true;
        publish(wait);
    } else {
        openSighting();
    }
    // The sightingOpened callback may already have stopped or paused the clock, so the timer
    // starts only if neither happened.
    if (!m_ended && !m_paused) {
        m_timer->start();
    }
}

void FinalsClock::openSighting()
{
    publish(stateOfStep(0));
    if (m_callbacks.sightingOpened) {
        m_callbacks.sightingOpened();
    }
}

void FinalsClock::next()
{
    if (!m_started || m_ended || m_paused || !m_state.armed) {
        return;
    }
    if (inFamiliarisation()) {
        openSighting();
    } else {
        enterLoadGap();
    }
}

void FinalsClock::setPacing(TxFinalsPacing pacing)
{
    if (m_pacing == pacing) {
        return;
    }
    m_pacing = pacing;
    // During the familiarisation wait, a switch to automatic pacing does what next() would have
    // done and opens sighting at once.
    if (inFamiliarisation() && !m_ended) {
        if (pacing == TxFinalsPacing::autoPacing) {
            openSighting();
        }
        return;
    }
    // Elsewhere the new pacing takes effect at once only in a break that leads to competition and
    // has not reached LOAD. In other steps it is just stored, and advanceStep() or clockTick()
    // reads it later.
    if (!m_started || m_ended || currentStep().window != AcademyFinalsWindow::breakGap
        || m_state.commandPhase != TxFinalsCommandPhase::idle || !nextStepIsCompetition()) {
        return;
    }
    AcademyFinalsClockState state = m_state;
    if (pacing == TxFinalsPacing::manual) {
        state.armed = true;
        // LOAD always gets its full length: switching with 7 seconds left starts a new 10 seconds,
        // while with 25 left the break simply counts on and is no longer armed.
        publish(state);
    } else if (m_state.remainingSeconds <= kLoadSeconds) {
        enterLoadGap();
    } else {
        state.armed = false;
        publish(state);
    }
}

void FinalsClock::endSighting()
{
    if (!m_started || m_ended || m_stepIndex != 0) {
        return;
    }
    advanceStep();
}

void FinalsClock::pause()
{
    if (!m_started || m_ended || m_paused) {
        return;
    }
    m_paused = true;
    m_timer->stop();
}

void FinalsClock::resume()
{
    if (!m_started || m_ended || !m_paused) {
        return;
    }
    m_paused = false;
    // The timer was stopped for good on reaching the done step, so resuming there must not restart
    // it.
    if (currentStep().window != AcademyFinalsWindow::done) {
        m_timer->start();
    }
}

bool FinalsClock::extendHeldWindow(int seconds)
{
    const FinalsClockStep& step = currentStep();
    if (!m_started || m_ended || m_paused || seconds <= 0 || !step.competition || !m_state.windowOpen
        || m_state.commandPhase != TxFinalsCommandPhase::idle) {
        return false;
    }
    AcademyFinalsClockState state = m_state;
    // A window held at 0 and extended by 30 runs 30 more seconds; one with 12 left goes to 42.
    // Clearing held lets clockTick() count again.
    state.remainingSeconds += seconds;
    state.held = false;
    publish(state);
    return true;
}

bool FinalsClock::closeHeldWindow()
{
    if (!m_started || m_ended || m_paused || !m_state.held) {
        return false;
    }
    advanceStep();
    return true;
}

bool FinalsClock::closeWindowEarly()
{
    if (!m_started || m_ended || m_paused || !currentStep().competition
        || m_state.commandPhase != TxFinalsCommandPhase::idle) {
        return false;
    }
    advanceStep();
    return true;
}

void FinalsClock::stop()
{
    m_ended = true;
    m_timer->stop();
}

void FinalsClock::clockTick()
{
    // The timer keeps running during a hold or the familiarisation wait, and its ticks are ignored
    // here, so neither needs a restart to continue.
    if (!m_started || m_ended || m_paused || m_state.held || inFamiliarisation()) {
        return;
    }
    const int remaining = m_state.remainingSeconds - 1;
    AcademyFinalsClockState state = m_state;
    if (m_state.commandPhase == TxFinalsCommandPhase::loadGap) {
        // LOAD shows 10 down to 1 and never 0: the tenth tick opens the window instead.
        if (remaining < 1) {
            startAfterLoad();
        } else {
            state.remainingSeconds = remaining;
            publish(state);
        }
        return;
    }
    const FinalsClockStep& step = currentStep();
    if (step.window == AcademyFinalsWindow::breakGap && nextStepIsCompetition()) {
        // LOAD is taken out of the break, not added to it: a 60 second break counts 50 ticks, then
        // LOAD fills the last 10. Under manual pacing the break runs down to 0 and waits there for
        // next().
        if (m_pacing == TxFinalsPacing::autoPacing && remaining <= kLoadSeconds) {
            enterLoadGap();
        } else {
            state.remainingSeconds = std::max(remaining, 0);
            publish(state);
        }
        return;
    }
    if (remaining >= 1) {
        state.remainingSeconds = remaining;
        publish(state);
        return;
    }
    // Time is up but a real seat still owes shots, so the step stays put with its window open
    // until it is extended or closed.
    if (step.competition && m_callbacks.realLanesOweShots && m_callbacks.realLanesOweShots()) {
        state.remainingSeconds = 0;
        state.held = true;
        publish(state);
        if (m_callbacks.timeExpired) {
            m_callbacks.timeExpired();
        }
        return;
    }
    advanceStep();
}

void FinalsClock::enterLoadGap()
{
    // Built fresh instead of copied from m_state, so an armed flag is not carried into LOAD.
    // m_stepIndex still points at the break, which is why the callback is given the step after it.
    AcademyFinalsClockState state;
    state.window = AcademyFinalsWindow::breakGap;
    state.shotNumber = m_state.shotNumber;
    state.remainingSeconds = kLoadSeconds;
    state.windowOpen = false;
    state.commandPhase = TxFinalsCommandPhase::loadGap;
    publish(state);
    if (m_callbacks.load && m_stepIndex + 1 < finalsSchedule().size()) {
        const FinalsClockStep& next = finalsSchedule().at(m_stepIndex + 1);
        m_callbacks.load(next.window, next.shotNumber);
    }
}

void FinalsClock::startAfterLoad()
{
    // The next step exists, because LOAD is entered only when a competition step follows. A break
    // has no open window, so no windowStop is due.
    ++m_stepIndex;
    publish(stateOfStep(m_stepIndex));
    if (m_callbacks.windowStart) {
        m_callbacks.windowStart(m_state.window, m_state.shotNumber);
    }
}

void FinalsClock::advanceStep()
{
    const FinalsClockStep ending = currentStep();
    // Both flags are needed: the sighting step is marked open, but its window is still closed
    // during the familiarisation wait.
    if (ending.open && m_state.windowOpen && m_callbacks.windowStop) {
        m_callbacks.windowStop(ending.window);
        // The windowStop callback may end the final, and then the clock must stay on the step it
        // has just closed.
        if (m_ended) {
            return;
        }
    }
    if (m_stepIndex + 1 >= finalsSchedule().size()) {
        return;
    }
    ++m_stepIndex;
    const FinalsClockStep& step = currentStep();
    AcademyFinalsClockState state = stateOfStep(m_stepIndex);
    // Arms next() for the coming break, so the operator decides when LOAD begins.
    state.armed = step.window == AcademyFinalsWindow::breakGap && m_pacing == TxFinalsPacing::manual
        && nextStepIsCompetition();
    publish(state);
    if (step.window == AcademyFinalsWindow::done) {
        m_timer->stop();
        if (m_callbacks.finalStepReached) {
            m_callbacks.finalStepReached();
        }
    } else if (step.competition && m_callbacks.windowStart) {
        m_callbacks.windowStart(step.window, step.shotNumber);
    }
}

} // namespace tarvex::simulation

#include "moc_finals_clock.cpp"
