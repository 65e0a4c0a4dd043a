#pragma once

#include "modes/challenges/trainer_certificate.h"
#include "players/player.h"
#include "training/series.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell
{
class Navigator;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::players::ui
{
struct MatchReportPages;
struct MatchReportRequest;
} // namespace tarvex::players::ui

namespace tarvex::match_report
{
class AcademyCertificateShare;
}

namespace tarvex::academy
{

class FullCertificateView;

// The session that earned a certificate, as the shooting screen hands it over right after the run.
struct AcademyCertificateSession {
    // The stored session's id; empty: the report gets a fresh one.
    QString sessionId {};
    QList<training::Series> series {};
    std::optional<double> total {};
    std::optional<double> decimalTotal {};
    std::optional<QDateTime> sessionDate {};
    std::optional<std::chrono::milliseconds> duration {};
    std::optional<players::Player> player {};
};

// One training-module certificate full page: share it as a picture, review the session that earned
// it, go back. Nothing is written; the opener's close action decides where back leads.
class AcademyCertificateScreen : public QWidget
{
    Q_OBJECT

public:
    // The share goes to the actions' share sheet (none: the desktop's own); the session's review opens
    // the report the pages build (none: the "not available" page).
    AcademyCertificateScreen(const modes::TXTrainerCertificate& certificate, std::function<void()> close,
        std::optional<AcademyCertificateSession> session = std::nullopt,
        std::shared_ptr<shell::SystemActions> actions = nullptr,
        std::shared_ptr<const players::ui::MatchReportPages> reports = nullptr, QWidget* parent = nullptr);

    // The region the share turns into the picture.
    QWidget* captureArea() const { return m_capture; }
    const modes::TXTrainerCertificate& certificate() const { return m_certificate; }
    // What "Review Session" hands the match report; none without shots.
    std::optional<players::ui::MatchReportRequest> reviewRequest() const;

private:
    void share();
    void review();

    modes::TXTrainerCertificate m_certificate;
    std::function<void()> m_close;
    std::optional<AcademyCertificateSession> m_session;
    std::shared_ptr<const players::ui::MatchReportPages> m_reports;
    QWidget* m_capture = nullptr;
    FullCertificateView* m_view = nullptr;
    match_report::AcademyCertificateShare* m_share = nullptr;
};

// The certificate opened from a module page: no session to review, back closes the screen.
AcademyCertificateScreen* openAcademyCertificate(shell::Navigator& navigator,
    const modes::TXTrainerCertificate& certificate, std::shared_ptr<shell::SystemActions> actions = nullptr);

} // namespace tarvex::academy
