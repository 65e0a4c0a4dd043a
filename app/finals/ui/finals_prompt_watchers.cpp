/*
 * Turns notices of the finals session and entries of the controller's zero-review queue into
 * dialogs over the screen's window. The constructor connects the change signals, and start() then
 * looks once for whatever was already waiting. Expiry and review each keep a shown flag, set on
 * opening and cleared when the session no longer carries the notice, so repeated change signals do
 * not stack dialogs. The zero review is a coroutine: it claims the queue's prompt, waits for the
 * card to close, gives the claim back and runs again while the queue still has a head.
 */
#include "finals/ui/finals_prompt_watchers.h"

#include "finals/ui/finals_dialogs.h"
#include "players/ui/player_dialog_frame.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/zero_review_queue.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"

#include <QTimer>
#include <QWidget>

namespace tarvex::finals
{

// The watcher is a child of the screen and is deleted with it. Without a controller the finals
// prompts still work, and checkZeroReview() returns at its first check.
FinalsPromptWatchers::FinalsPromptWatchers(
    QWidget* screen, FinalsSessionService& session, range::ControllerService* controller)
    : QObject(screen)
    , m_screen(screen)
    , m_session(&session)
    , m_controller(controller)
{
    connect(&session, &FinalsSessionService::lateShotNoticeChanged, this, &FinalsPromptWatchers::onLateShot);
    connect(&session, &FinalsSessionService::expiryNoticeChanged, this, &FinalsPromptWatchers::onExpiry);
    connect(&session, &FinalsSessionService::pendingReviewChanged, this, &FinalsPromptWatchers::onReview);
    if (controller) {
        connect(&controller->zeroReview(), &range::ZeroReviewQueue::changed, this, [this] { checkZeroReview(); });
    }
}

void FinalsPromptWatchers::start()
{
    // Runs on the next turn of the event loop, so no dialog opens inside the call to start().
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
    if (!m_session->expiryNotice()) {
        m_expiryShown = false;
        // Decided elsewhere (the add-time tool, the pilot): the open prompt has nothing left to ask.
        if (m_expiryDialog && !m_expiryDialog->isFinished()) {
            m_expiryDialog->close(QVariant());
        }
        return;
    }
    // The flag stays set after the dialog is closed, so a notice that is still standing is not
    // asked twice. It has to go away before another expiry can prompt.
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
    QPointer<FinalsPromptWatchers> self(this);
    if (!m_controller || !m_screen || m_zeroReviewOpen || !shell::isOnNavigator(m_screen)) {
        co_return;
    }
    QPointer<range::ZeroReviewQueue> queue(&m_controller->zeroReview());
    // The claim comes last, after every other reason to return, because from here on the code must
    // reach releaseReviewPrompt(). A null overlay does so too: it skips the wait and falls
    // through.
    if (!queue->head() || !queue->claimReviewPrompt()) {
        co_return;
    }
    m_zeroReviewOpen = true;
    QPointer<range::ControllerService> service = m_controller;
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        m_screen->window(),
        [queue, service](shell::ModalOverlay* where) -> QWidget* {
            range::ZeroReviewCard::Hooks hooks;
            hooks.decide = [service](int lane, training::ZeroReviewAction decision) {
                if (service) {
                    service->resolveZeroReview(lane, decision);
                }
            };
            hooks.shooterNameFor = [service](int lane) -> std::optional<QString> {
                const range::LaneState* state = service ? service->lanes().lanePointer(lane) : nullptr;
                if (state == nullptr || !state->shooter || state->shooter->name.isEmpty()) {
                    return std::nullopt;
                }
                return state->shooter->name;
            };
            hooks.heldShotNumberFor = [service](int lane) -> std::optional<int> {
                const Json review = service ? service->activeReview(lane) : Json();
                if (!review.is_object() || !review.contains("shotNum")) {
                    return std::nullopt;
                }
                return review["shotNum"].get<int>();
            };
            hooks.close = [where] { where->close(true); };
            auto* card = new range::ZeroReviewCard(*queue, hooks);
            card->setContentsMargins(16, 16, 16, 8);
            return card;
        },
        false);
    if (overlay != nullptr) {
        co_await overlay->result();
    }
    // The watcher, the queue and the service may each be gone after the wait. The claim is
    // released before the check of self, or a screen closed under the card would leave the queue
    // claimed.
    if (queue) {
        queue->releaseReviewPrompt();
    }
    if (!self) {
        co_return;
    }
    // Cleared before the next check, which would otherwise return at once on this flag.
    self->m_zeroReviewOpen = false;
    if (queue && queue->head()) {
        self->checkZeroReview();
    }
}

} // namespace tarvex::finals
