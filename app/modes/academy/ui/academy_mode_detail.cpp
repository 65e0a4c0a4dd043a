/*
 * Explains one mode in a dialog over the window and lets the user start that mode from it.
 * showAcademyModeDetail prepares the tour service and the stats, waits until the mode is marked as
 * seen, then has openAcademyModeDetailFrame build the dialog. The player that comes back from the
 * marking is the one returned and the one the mode is opened with.
 */
#include "modes/academy/ui/academy_mode_detail.h"

#include "modes/academy/academy_tour_pages.h"
#include "modes/academy/ui/academy_dialog_frame.h"
#include "modes/academy/ui/academy_tour_dialog.h"
#include "modes/academy/ui/academy_tour_page_card.h"
#include "players/academy_tour_service.h"
#include "shell/ui/navigator.h"

#include <QPointer>
#include <QScrollArea>

namespace tarvex::academy
{

AcademyDialogFrame* openAcademyModeDetailFrame(QWidget* context, const QString& modeKey, AcademyHost host,
    const AcademyStats& stats, const std::optional<QString>& eventGroup,
    std::function<void(QString)> openMode)
{
    const AcademyTourPage& page = academyTourPageFor(modeKey, host);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // openOver takes the scroll area over and deletes it when there is no window, so the null path
    // has nothing to free.
    AcademyDialogFrame* frame
        = AcademyDialogFrame::openOver(context, scroll, QStringLiteral("academy_tour_slide_close"));
    if (frame == nullptr) {
        return nullptr;
    }
    frame->setObjectName(QStringLiteral("academyModeDetail"));
    QPointer<AcademyDialogFrame> guard(frame);
    AcademyTourPageCard::Inputs inputs;
    inputs.page = page;
    inputs.stats = stats;
    inputs.host = host;
    inputs.eventGroup = eventGroup;
    // A page without a mode key gets no primary action.
    if (page.modeKey) {
        inputs.primaryAction = [guard, key = *page.modeKey, openMode] {
            // A closed frame lives on until the event loop deletes it, so the weak pointer alone
            // would let a second click open the mode twice.
            if (!guard || guard->isClosed()) {
                return;
            }
            // Closed first, because the frame lies over the whole window and would cover the page
            // being opened.
            guard->closeFrame();
            if (openMode) {
                openMode(key);
            }
        };
    }
    scroll->setWidget(new AcademyTourPageCard(std::move(inputs)));
    QObject::connect(frame, &AcademyDialogFrame::closeRequested, frame, [guard] {
        if (guard) {
            guard->closeFrame();
        }
    });
    return frame;
}

QCoro::Task<players::Player> showAcademyModeDetail(
    QWidget* hub, AcademyUiServicesPtr services, players::Player player, QString modeKey)
{
    QPointer<QWidget> self(hub);
    const std::shared_ptr<players::AcademyTourService> tour = academyTourOf(services);
    tour->setTourEventGroup(player);
    const AcademyStats stats
        = services && services->stats ? services->stats->fetchLiveStats() : academyStatsFallback();
    const players::Player stored = co_await tour->markModeSeen(player, modeKey);
    // The hub may be gone or off the navigator after the wait; then no dialog appears, but the
    // caller still gets the stored player.
    if (!self || !shell::isOnNavigator(self)) {
        co_return stored;
    }
    // Opening the mode hangs on the navigator, not on the hub, so it still works if the hub is
    // replaced meanwhile.
    QPointer<QWidget> anchor(shell::Navigator::of(self));
    openAcademyModeDetailFrame(self, modeKey, AcademyHost::desktop, stats, tour->eventGroupCode(),
        [anchor, stored, pages = services ? services->pages : nullptr](const QString& key) {
            if (anchor) {
                openAcademyModePage(anchor, pages, key, stored);
            }
        });
    // Returns as soon as the dialog is open, without waiting for it to close.
    co_return stored;
}

} // namespace tarvex::academy
