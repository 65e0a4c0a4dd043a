/*
 * Adds the film action to the report screens the pages build and runs what follows a click on it.
 * Registration wraps the existing report builder; a click gathers the services and starts a
 * coroutine that turns the report's request into film data and pushes the film screen. The report
 * may close while that coroutine waits, so it is held by a QPointer, and problems are told in a
 * snack bar on it as long as it exists.
 */
#include "reports/match_film/ui/match_video_opener.h"

#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/film_biometrics.h"
#include "reports/match_film/frame_encoder_client.h"
#include "reports/match_film/ui/match_video_screen.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "players/ui/match_report_slot.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"

#include <QCoroTimer>

#include <cmath>

namespace tarvex::reports
{

namespace
{

// Does nothing for a null widget, so a caller can pass a QPointer whose screen may have closed
// during a wait.
void tell(QWidget* widget, const QString& text, int durationMs)
{
    if (widget) {
        shell::SnackBarMessenger::of(widget)->showSnackBar(text, QColor(0x32, 0x32, 0x32), durationMs);
    }
}

} // namespace

MatchVideoServices matchVideoServices(shell::ServiceLocator& locator)
{
    MatchVideoServices services;
    services.helper = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    services.encoder = shell::lookupIfRegistered<FrameEncoderClient>(locator);
    services.actions = shell::registeredSystemActions(locator);
    return services;
}

void registerMatchVideo(shell::ServiceLocator& locator, players::ui::MatchReportPages& pages)
{
    // The film screen's factory reads the registry when the film is asked for: the frame encoder is
    // registered when the root view comes.
    auto report = pages.report;
    // The previous builder is held by value and still runs first. The locator is held by
    // reference, so it has to outlive the pages.
    pages.report = [report, &locator](const players::ui::MatchReportRequest& request) -> QWidget* {
        QWidget* page = report ? report(request) : nullptr;
        // The cast gives null for a null page or another kind of widget; such a page is returned
        // unchanged.
        if (auto* screen = qobject_cast<match_report::MatchReportScreen*>(page)) {
            screen->action(QStringLiteral("matchVideo"))
                = [&locator](match_report::MatchReportScreen& shown) {
                      QCoro::connect(openMatchVideo(QPointer<match_report::MatchReportScreen>(&shown),
                                         matchVideoServices(locator)),
                          &shown, [] {});
                  };
        }
        return page;
    };
}

QCoro::Task<void> openMatchVideo(
    QPointer<match_report::MatchReportScreen> report, MatchVideoServices services)
{
    if (!report) {
        co_return;
    }
    // Copied before the first wait, since the report itself may be gone afterwards; the steps
    // below read this copy.
    const players::ui::MatchReportRequest request = report->request();
    if (!request.eventType) {
        tell(report, QStringLiteral("No event type for this session."), 4000);
        co_return;
    }
    tell(report, QStringLiteral("Preparing match video…"), 1000);
    try {
        const auto helper = services.helper;
        const QString playerId = request.player ? request.player->id : QString();
        // The reader gets only a QPointer to the database; the shared pointer held by this
        // coroutine keeps the helper alive through both waits.
        auto reader = std::make_shared<biometrics::SessionBiometricsReader>(
            QPointer<storage::DatabaseHelper>(helper.get()), playerId);
        QString recording = request.sessionId;
        try {
            recording = co_await reader->resolveSessionId(request.sessionId);
        } catch (const std::exception&) {
            // No recording found: the film reads the session's own id.
        }
        biometrics::FilmRequest film;
        film.event = *request.eventType;
        film.shooterName = request.player && !request.player->name.isEmpty() ? request.player->name
                                                                             : QStringLiteral("Shooter");
        film.series = request.series;
        film.sessionId = recording;
        // Rounds to the nearest whole point, halves away from zero: 587.5 gives 588.
        film.totalScore = int(std::lround(request.totalScore));
        film.totalDecimalScore = request.totalDecimalScore;
        film.showDecimal = request.decimalScoring;
        if (request.player) {
            film.caption = request.player->club;
            film.coachName = request.player->coachName;
        }
        auto data = std::make_shared<const biometrics::FilmData>(
            co_await biometrics::assembleFilmBiometrics(reader->reader(), std::move(film)));
        // Checked again because the user may have left the report during the waits above.
        if (!report) {
            co_return;
        }
        if (data->shots().isEmpty()) {
            tell(report, QStringLiteral("This session has no shots to film."), 4000);
            co_return;
        }
        const auto encoder = services.encoder;
        // Thrown rather than told here, so that the handler below reports it like other failures
        // to prepare the film.
        if (!encoder) {
            throw std::runtime_error("No implementation found for the channel tarvex/frame_encoder");
        }
        if (shell::Navigator* nav = shell::Navigator::of(report)) {
            nav->push(new MatchVideoScreen(std::move(data), request.startTime.date(), *encoder, services.actions));
        }
    } catch (const std::exception& error) {
        tell(report, QStringLiteral("Could not prepare the video: ") + QString::fromUtf8(error.what()), 4000);
    }
}

} // namespace tarvex::reports
