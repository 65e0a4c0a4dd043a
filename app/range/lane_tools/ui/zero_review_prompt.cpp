/*
 * Runs one review card as a dialog: it claims the queue's prompt, builds the card in an overlay
 * with hooks back to the controller, waits for the overlay's result and gives the claim back. The
 * card calls its close hook once the queue is empty.
 */
#include "range/lane_tools/ui/zero_review_prompt.h"

#include "players/ui/player_dialog_frame.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/zero_review_queue.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "shell/ui/modal_overlay.h"

#include <QPointer>
#include <QWidget>

namespace tarvex::range
{

QCoro::Task<bool> runZeroReviewPrompt(QWidget* window, ControllerService& controller)
{
    QPointer<ZeroReviewQueue> queue(&controller.zeroReview());
    // The head is tested first, so an empty queue is never claimed.
    if (!queue->head() || !queue->claimReviewPrompt()) {
        co_return false;
    }
    // The hooks can run long after this point, so they hold a guarded pointer and test it on each
    // call.
    QPointer<ControllerService> service(&controller);
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        window,
        [queue, service](shell::ModalOverlay* where) -> QWidget* {
            ZeroReviewCard::Hooks hooks;
            hooks.decide = [service](int lane, training::ZeroReviewAction decision) {
                if (service) {
                    service->resolveZeroReview(lane, decision);
                }
            };
            hooks.shooterNameFor = [service](int lane) -> std::optional<QString> {
                const LaneState* state = service ? service->lanes().lanePointer(lane) : nullptr;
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
            auto* card = new ZeroReviewCard(*queue, hooks);
            card->setContentsMargins(16, 16, 16, 8);
            return card;
        },
        false);
    // Without an overlay there is nothing to wait for, but the claim must still be released.
    if (overlay != nullptr) {
        co_await overlay->result();
    }
    // The queue may have been destroyed during the wait.
    if (queue) {
        queue->releaseReviewPrompt();
    }
    co_return true;
}

} // namespace tarvex::range
