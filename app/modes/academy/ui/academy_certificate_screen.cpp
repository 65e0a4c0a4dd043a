/*
 * Shows one training certificate over the full page and serves its share, review and close
 * actions. The view reports each of them through a callback; share passes the capture widget on to
 * be turned into a picture, while review turns the session into a match report request and opens
 * it on the Navigator that holds the screen. Without a session that has shots there is no request,
 * and review answers with a short message instead. openAcademyCertificate is the way in without a
 * session: it pushes the screen and gives it a close action that pops it again.
 */
#include "modes/academy/ui/academy_certificate_screen.h"

#include "modes/academy/certificate_texts.h"
#include "modes/academy/ui/certificate_full_view.h"
#include "reports/match_report/ui/academy_certificate_share.h"
#include "players/ui/match_report_slot.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include <memory>

#include <QCoroTask>

namespace tarvex::academy
{

namespace
{

// The report's label prefix and match mode follow the challenge the certificate belongs to.
std::pair<QString, training::MatchMode> certificateReviewMode(modes::TXTrainerCertificateType type)
{
    using modes::TXTrainerCertificateType;
    // A type outside the two challenges takes the default pair, also one added later; because of
    // the default the compiler will not point out a missing case.
    switch (type) {
    case TXTrainerCertificateType::catchMeStageCompletion:
    case TXTrainerCertificateType::catchMeChampionUnlock:
    case TXTrainerCertificateType::catchMeOlympicCompletion:
        return { QStringLiteral("Zirav Ov - "), training::MatchMode::catchMe };
    case TXTrainerCertificateType::txSpreadStageCompletion:
    case TXTrainerCertificateType::txSpreadChampionUnlock:
    case TXTrainerCertificateType::txSpreadOlympicCompletion:
        return { QStringLiteral("DI Vedevu - "), training::MatchMode::txSpread };
    default:
        return { QStringLiteral("VE Divodavodo - "), training::MatchMode::txAcademy };
    }
}

// A list of series is not enough: three series with no shots in them still count as nothing to
// review, just like an empty list.
bool certificateSessionHasShots(const AcademyCertificateSession& session)
{
    for (const training::Series& series : session.series) {
        if (!series.shots.isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

AcademyCertificateScreen::AcademyCertificateScreen(const modes::TXTrainerCertificate& certificate,
    std::function<void()> close, std::optional<AcademyCertificateSession> session,
    std::shared_ptr<shell::SystemActions> actions,
    std::shared_ptr<const players::ui::MatchReportPages> reports, QWidget* parent)
    : QWidget(parent)
    , m_certificate(certificate)
    , m_close(std::move(close))
    , m_session(std::move(session))
    , m_reports(std::move(reports))
{
    setObjectName(QStringLiteral("academyCertificateScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_capture = new QWidget(this);
    m_capture->setObjectName(QStringLiteral("academy_certificate_capture"));
    auto* inner = new QVBoxLayout(m_capture);
    inner->setContentsMargins(0, 0, 0, 0);
    // The view keeps these callbacks, so they hold a weak pointer: one that fires after the screen
    // is gone does nothing.
    QPointer<AcademyCertificateScreen> self(this);
    m_view = new FullCertificateView(
        m_certificate,
        [self] {
            if (self) {
                self->share();
            }
        },
        [self] {
            if (self) {
                self->review();
            }
        },
        [self] {
            // The close action may be an empty function, and calling an empty std::function
            // throws.
            if (self && self->m_close) {
                self->m_close();
            }
        },
        m_capture);
    inner->addWidget(m_view);
    column->addWidget(m_capture);
    m_share = new match_report::AcademyCertificateShare(this, 2, std::move(actions));
}

void AcademyCertificateScreen::share()
{
    match_report::AcademyAchievement achievement;
    achievement.title = certificateTitle(m_certificate);
    achievement.eventType = m_certificate.eventType;
    achievement.achievedAt = m_certificate.achievementDate;
    // The share runs on as a task after this method returns. The weak pointers let it notice that
    // a widget has been destroyed meanwhile, and the result is not used here.
    QCoro::connect(m_share->shareAcademyCertificate(
                       achievement, QPointer<QWidget>(m_capture), QPointer<QWidget>(m_view->shareButton())),
        this, [] {});
}

std::optional<players::ui::MatchReportRequest> AcademyCertificateScreen::reviewRequest() const
{
    if (!m_session || !certificateSessionHasShots(*m_session)) {
        return std::nullopt;
    }
    const auto [prefix, mode] = certificateReviewMode(m_certificate.certificateType);
    players::ui::MatchReportRequest request;
    // A session without an id gets a new one on each call, so two reviews of it carry different
    // ids.
    request.sessionId = m_session->sessionId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                       : m_session->sessionId;
    request.series = m_session->series;
    // Every event other than the 10 m air pistol gets the air rifle target, a 25 m event included.
    request.targetType = m_certificate.eventType == training::EventType::airPistol10m
        ? training::TargetType::airPistol
        : training::TargetType::airRifle;
    // Missing values become plain ones: a total is 0.0, a duration 0 ms and a date the moment of
    // this call. A reader of the request cannot tell these from real values.
    request.totalScore = m_session->total.value_or(0.0);
    request.totalDecimalScore = m_session->decimalTotal.value_or(0.0);
    request.startTime = m_session->sessionDate.value_or(QDateTime::currentDateTime());
    request.player = m_session->player;
    request.modeLabel = prefix + certificateStageName(m_certificate.stage);
    request.duration = m_session->duration.value_or(std::chrono::milliseconds(0));
    request.matchMode = mode;
    request.expectedShots = m_certificate.totalShots;
    // Without a player the request keeps the event type it was created with.
    if (request.player) {
        request.eventType = players::primaryEventType(*request.player);
    }
    return request;
}

void AcademyCertificateScreen::review()
{
    const std::optional<players::ui::MatchReportRequest> request = reviewRequest();
    shell::Navigator* navigator = shell::Navigator::of(this);
    // A missing request and a missing navigator end in the same message; if there is no messenger
    // either, the click has no visible effect.
    if (!request || navigator == nullptr) {
        if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
            messenger->showSnackBar(
                QStringLiteral("Session review data not available"), QColor(QStringLiteral("#374151")), 2000);
        }
        return;
    }
    // The pages are only lent, the screen keeps its share in them; the pointer is null when none
    // were given.
    players::ui::openMatchReport(*navigator, m_reports.get(), *request);
}

AcademyCertificateScreen* openAcademyCertificate(shell::Navigator& navigator,
    const modes::TXTrainerCertificate& certificate, std::shared_ptr<shell::SystemActions> actions)
{
    // The close action has to know the screen, but the screen is built with that action already in
    // hand. The shared holder closes this gap: it is captured empty and filled right after
    // construction. It holds a weak pointer, so the screen and its own callback do not keep each
    // other alive.
    auto holder = std::make_shared<QPointer<QWidget>>();
    QPointer<shell::Navigator> nav(&navigator);
    // Back only closes the certificate.
    auto* screen = new AcademyCertificateScreen(
        certificate,
        [holder, nav] {
            // Pops only while the certificate is the top page; otherwise a late or second click
            // would take away some other page.
            if (nav && *holder && nav->top() == holder->data()) {
                nav->pop();
            }
        },
        std::nullopt, std::move(actions));
    *holder = screen;
    navigator.push(screen);
    return screen;
}

} // namespace tarvex::academy

#include "moc_academy_certificate_screen.cpp"
