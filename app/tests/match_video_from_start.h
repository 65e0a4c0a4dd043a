/*
 * Drives the application from its start screen through a practice session with a headband to the
 * Match video screen, and reads what that screen shows. The session helper connects the band,
 * sends the shots, waits until the database holds their biometric windows and only then opens the
 * review. Each step waits for its result, and a step that fails ends the path with a null screen.
 */
#pragma once

#include "biometrics/band/velorin_band_service.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "headband_from_start.h"
#include "host/frame_encoder_channel.h"
#include "platform/download_files.h"
#include "reports/match_film/match_film_store.h"
#include "reports/match_film/ui/match_video_opener.h"
#include "reports/match_film/ui/match_video_screen.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/support_contact.h"
#include "players/ui/match_report_slot.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/film_probe.h"
#include "tests/support/picture_compare.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>


namespace tarvex::test::match_video
{

using tarvex::test::digest;
using tarvex::test::probe;
using tarvex::test::SoloTrainerApp;

inline QString labelText(QWidget* root, const QString& name)
{
    // A missing label and an empty one both give an empty string, so a caller cannot tell them
    // apart.
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

inline reports::MatchVideoScreen* openMatchVideoFrom(SoloTrainerApp& app, match_report::MatchReportScreen* report)
{
    QTest::mouseClick(
        report->findChild<QToolButton*>(QStringLiteral("reportAction_matchVideo")), Qt::LeftButton);
    // The wait's own result is not needed: the last cast leaves the pointer null if another screen
    // is still on top after 20 seconds.
    reports::MatchVideoScreen* screen = nullptr;
    tarvex::test::waitUntil(
        [&] { return (screen = qobject_cast<reports::MatchVideoScreen*>(app.nav->top())) != nullptr; }, 20000);
    return screen;
}

// The frame the progress view counts, 0 before its first record.
inline int framesCounted(QWidget* screen)
{
    // The second word is the number: "Frame 12 of 40" gives 12, and a text with another beginning
    // gives 0.
    const QString text = labelText(screen, QStringLiteral("film-progress-text"));
    return text.startsWith(QStringLiteral("Frame ")) ? text.section(QLatin1Char(' '), 1, 1).toInt() : 0;
}

inline QStringList filesIn(const QString& folder)
{
    // Bare file names sorted by name, hidden files included and subfolders left out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A session of that many shots with the band, shot from the start screen, and its Match video screen
// opened from the Match Report; none when a step does not come.
inline reports::MatchVideoScreen* shootAndOpenMatchVideo(SoloTrainerApp& app, int shots)
{
    solo::HomeScreen* solo = app.startConnectedPractice();
    auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
    if (solo == nullptr || !tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band)) {
        return nullptr;
    }
    const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
    for (int shot = 0; shot < shots; ++shot) {
        // The shots step sideways by 0.5 at a fixed height, so three shots land at x 0, 0.5 and
        // 1.0. All carry the same score.
        app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        QTest::qWait(300);
    }
    // The count covers the whole table and must equal the number of shots exactly, so the run
    // needs a database with no earlier windows. The review button is pressed only after this
    // holds, so the report opens on stored data.
    if (!tarvex::test::waitUntil(
            [&] {
                return tarvex::test::sqliteRead(db, QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows"))
                    == QString::number(shots);
            },
            20000)
        || !app.clickWhenShown(QStringLiteral("reviewButton"))) {
        return nullptr;
    }
    match_report::MatchReportScreen* report = nullptr;
    // The cast fails for any other screen, so the wait lasts until the report itself is on top.
    if (!tarvex::test::waitUntil(
            [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(app.nav->top())) != nullptr; })) {
        return nullptr;
    }
    return openMatchVideoFrom(app, report);
}

} // namespace tarvex::test::match_video
