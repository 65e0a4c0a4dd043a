/*
 * Pushes a certificate over the shooting screen and, once it is closed, swaps that screen for the
 * challenge's own page. The session is gathered from the screen's state, the page is built and the
 * navigator's topChanged is connected, all before the push. The later steps hold the navigator and
 * both widgets through guarded pointers, because any of them may be gone by then.
 */
#include "modes/ui/challenge_certificate_page.h"

#include "modes/academy/ui/academy_certificate_screen.h"
#include "modes/academy/ui/academy_mode_pages.h"
#include "shell/ui/navigator.h"
#include "solo/screen/home_screen_controller.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace tarvex::modes
{

void openChallengeCertificatePage(solo::HomeScreenController& screen, const TXTrainerCertificate& certificate,
    const QString& moduleKey, std::shared_ptr<shell::SystemActions> actions,
    const players::PlayerPages* pages, std::shared_ptr<const players::ui::MatchReportPages> reports)
{
    QWidget* shooting = qobject_cast<QWidget*>(screen.parent());
    shell::Navigator* navigator = shooting ? shell::Navigator::of(shooting) : nullptr;
    if (navigator == nullptr) {
        return;
    }
    const std::optional<players::Player> player = screen.presetPlayer();
    const solo::HomeScreenState& state = screen.state;
    academy::AcademyCertificateSession session;
    session.sessionId = state.sessionId;
    session.series = state.series;
    session.total = state.totalScore;
    session.decimalTotal = state.totalDecimalScore;
    // Without a valid start the session keeps its default date and duration; otherwise the
    // duration runs up to this moment.
    if (state.startTime.isValid()) {
        session.sessionDate = state.startTime;
        session.duration = std::chrono::milliseconds(state.startTime.msecsTo(QDateTime::currentDateTime()));
    }
    session.player = state.selectedPlayer ? state.selectedPlayer : player;
    QPointer<shell::Navigator> nav(navigator);
    // The close callback has to exist before the page it closes, so it reads the page from this
    // holder, filled right after construction. It pops only while the certificate is on top, so a
    // repeated close cannot remove the screen beneath.
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto* page = new academy::AcademyCertificateScreen(
        certificate,
        [nav, holder] {
            if (nav && *holder && nav->top() == holder->data()) {
                nav->pop();
            }
        },
        session, std::move(actions), std::move(reports));
    *holder = page;
    QPointer<QWidget> under(shooting);
    QPointer<QWidget> shown(page);
    // The certificate's close (the navigator back at the shooting screen) leads to the challenge's
    // own page in place of the shooting screen, once the navigator has finished its own change.
    QObject::connect(navigator, &shell::Navigator::topChanged, page,
        [nav, under, player, shown, moduleKey, pages](QWidget* top) {
            // Skips the push itself and changes higher up the stack. Only a return to the shooting
            // screen with the certificate off the stack goes on.
            if (!nav || !under || top != under || (shown && nav->indexOf(shown) >= 0)) {
                return;
            }
            if (shown) {
                // The swap is armed once: a later return to the shooting screen must not trigger
                // it again.
                QObject::disconnect(nav, &shell::Navigator::topChanged, shown, nullptr);
            }
            QTimer::singleShot(0, nav.data(), [nav, under, player, moduleKey, pages] {
                // The event loop has turned since the check above, so the stack is tested again.
                // Without a preset player the shooting screen simply stays.
                if (!nav || !under || !player || nav->top() != under) {
                    return;
                }
                if (QWidget* modulePage = academy::academyModePageFor(pages, moduleKey, *player)) {
                    nav->replace(modulePage);
                }
            });
        });
    navigator->push(page);
}

} // namespace tarvex::modes
