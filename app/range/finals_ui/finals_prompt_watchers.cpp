/*
 * Listens to the session's notice signals and the zero-review queue and opens one dialog over the
 * screen's window per pending prompt. The session and queue hold the truth; the flags here only
 * remember that a prompt is already up. start() must be called once after construction, because a
 * prompt that was pending before the connections were made sends no further signal.
 */
#include "range/finals_ui/finals_prompt_watchers.h"

#include "range/finals_ui/finals_dialogs.h"
#include "range/controller/controller_service.h"
#include "range/controller/zero_review_queue.h"
#include "range/lane_tools/ui/zero_review_prompt.h"
#include "shell/ui/navigator.h"

#include <QTimer>
#include <QWidget>

namespace tarvex::range::finals_ui
{

FinalsPromptWatchers::FinalsPromptWatchers(
    QWidget* screen, finals::FinalsSessionService& session, range::ControllerService* controller)
    : QObject(screen)
    , m_screen(screen)
    , m_session(&session)
    , m_controller(controller)
{
    connect(&session, &finals::FinalsSessionService::lateShotNoticeChanged, this, &FinalsPromptWatchers::onLateShot);
    connect(&session, &finals::FinalsSessionService::expiryNoticeChanged, this, &FinalsPromptWatchers::onExpiry);
    connect(&session, &finals::FinalsSessionService::pendingReviewChanged, this, &FinalsPromptWatchers::onReview);
    if (controller) {
        connect(&controller->zeroReview(), &range::ZeroReviewQueue::changed, this, [this] { checkZeroReview(); });
    }
}

void FinalsPromptWatchers::start()
{
    // The zero timer runs on the next turn of the event loop. Late shots are left out of this
    // first look on purpose.
    QPointer<FinalsPromptWatchers> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        self->onExpiry();
        self->onReview();
        self->checkZeroReview();
    });
}

void FinalsPromptWatchers::onLateShot()
{
    if (!m_session || !m_screen || !m_session->lateShotNotice()) {
        return;
    }
    // Every report is its own notice, even two in the same millisecond; one shown before the screen
    // opened is not shown again.
    LateShotDialog::open(m_screen->window(), *m_session->lateShotNotice());
}

void FinalsPromptWatchers::onExpiry()
{
    if (!m_session || !m_screen) {
        return;
    }
    // No notice means the question is settled, so the flag is cleared for the next one. While a
    // notice stands, repeated signals stop at m_expiryShown: set, set, cleared, set opens two
    // dialogs, not three.
    if (!m_session->expiryNotice()) {
        m_expiryShown = false;
        // Decided elsewhere (the add-time tool, the pilot): the open prompt has nothing left to ask.
        if (m_expiryDialog && !m_expiryDialog->isFinished()) {
            m_expiryDialog->close(QVariant());
        }
        return;
    }
    if (m_expiryShown) {
        return;
    }
    m_expiryShown = true;
    m_expiryDialog = TimeExpiredDialog::open(m_screen->window(), *m_session, *m_session->expiryNotice());
}

void FinalsPromptWatchers::onReview()
{
    if (!m_session || !m_screen) {
        return;
    }
    // Clearing the flag here lets the next pending review open a dialog of its own.
    if (!m_session->pendingReview()) {
        m_reviewShown = false;
        return;
    }
    if (m_reviewShown) {
        return;
    }
    m_reviewShown = true;
    m_confirmDialog = WindowConfirmDialog::open(m_screen->window(), *m_session);
}

QCoro::Task<> FinalsPromptWatchers::checkZeroReview()
{
    // The coroutine can outlast this object, so members are touched after the wait only through
    // self.
    QPointer<FinalsPromptWatchers> self(this);
    if (!m_controller || !m_screen || m_zeroReviewOpen || !shell::isOnNavigator(m_screen)) {
        co_return;
    }
    QPointer<range::ControllerService> controller = m_controller;
    // Set before the wait: the queue may signal changed while the prompt is up, and that call must
    // return early.
    m_zeroReviewOpen = true;
    const bool shown = co_await range::runZeroReviewPrompt(m_screen->window(), *controller);
    if (!self) {
        co_return;
    }
    self->m_zeroReviewOpen = false;
    // One prompt may leave more entries queued, so the next is taken up at once. Without a shown
    // prompt there is no repeat, which would otherwise spin on the same head.
    if (shown && controller && controller->zeroReview().head()) {
        self->checkZeroReview();
    }
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_prompt_watchers.cpp"
