#pragma once

#include "tests/e2e/solo_road_steps.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/film_probe.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUuid>

namespace tarvex::test::match_video_road
{

// A fresh home, the fake target on loopback, the test driver's name, and the folders the films land in.
struct FilmRoadRig {
    TestHome home;
    FakeTarget target;
    const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString films = home.filePath(QStringLiteral(".cache/tarvex/match_films"));
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
};

// The real executable with the simulated headband, the only band a confined machine has.
inline QProcessEnvironment withSimulatedBand()
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TARVEX_HEADBAND"), QStringLiteral("simulated"));
    return extra;
}

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The frames decoded, not the count the file states.
inline QString probeFrames(const QString& path)
{
    return probe(path,
        { QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=width,height,duration,nb_read_frames") });
}

// The copy in Downloads that the done view names.
inline QString savedFilm(AppProcess& app)
{
    const QString shown = app.text(QStringLiteral("film-saved-path"));
    return shown.startsWith(QStringLiteral("Saved to ")) ? shown.mid(9) : QString();
}

// The frame the progress view counts, 0 before its first record.
inline int framesCounted(AppProcess& app)
{
    const QString text = app.text(QStringLiteral("film-progress-text"));
    return text.startsWith(QStringLiteral("Frame ")) ? text.section(QLatin1Char(' '), 1, 1).toInt() : 0;
}

// Until the done view names the film's copy in Downloads: empty then, else what the screen showed when
// it stopped. A film is painted and encoded frame by frame, which on a starved machine takes as long as the
// machine makes it (a Review film of 690 frames at 1920x1080 took 83 s on two cores shared with six busy
// loops, and more than four minutes on a machine loaded to 70 on 15 cores): the film counts as stuck only
// when its progress shows no new frame for two minutes, far longer than ten frames, the encoder's last
// frames or the copy take. Each shown progress text goes to seen, when given.
inline QString waitFilmSaved(AppProcess& app, QStringList* seen = nullptr)
{
    constexpr int kStalledMs = 120000;
    QString last;
    QString error;
    const bool ended = waitWhileAdvancing(
        [&] {
            if (app.shown(QStringLiteral("film-saved-path"))) {
                return true;
            }
            if (app.shown(QStringLiteral("film-error"))) {
                error = app.text(QStringLiteral("film-error"));
                return true;
            }
            return false;
        },
        [&] {
            const QString shown = app.text(QStringLiteral("film-progress-text"));
            if (shown == last) {
                return false;
            }
            last = shown;
            if (seen && shown.startsWith(QStringLiteral("Frame ")) && !seen->contains(shown)) {
                *seen << shown;
            }
            return true;
        },
        kStalledMs, 100);
    if (ended) {
        return error;
    }
    return QStringLiteral("no new frame for %1 s after \"%2\"; %3")
        .arg(kStalledMs / 1000)
        .arg(last, app.text(QStringLiteral("film-done-summary")));
}

// The profile and event questions come until answered and the Academy's tour once, each only to some
// players; then the solo home.
inline bool passPromptsToSoloHome(AppProcess& app)
{
    const QString practice = QStringLiteral("matchModeCard_practice");
    const QStringList steps { QStringLiteral("completeProfileLater"), QStringLiteral("eventRow0"),
        QStringLiteral("academy_tour_close") };
    const auto stepShown = [&]() -> QString {
        for (const QString& step : steps) {
            if (app.shown(step)) {
                return step;
            }
        }
        return QString();
    };
    QDeadlineTimer deadline(40000);
    while (!deadline.hasExpired()) {
        const QString step = stepShown();
        if (!step.isEmpty()) {
            spinFor(300);
            app.click(step);
        } else if (app.shown(practice)) {
            // The tour comes over the home a moment after it shows.
            spinFor(800);
            if (stepShown().isEmpty()) {
                return !app.shown(QStringLiteral("notAvailablePage"));
            }
        }
        spinFor(200);
    }
    return false;
}

// "Create video" for the Share cut of six shots, until the done view: the progress counts every tenth
// frame of 330, with the time left from frame 60 on, and the done view gives the cut, its length and size.
inline void makeSixShotShareFilm(AppProcess& app)
{
    QVERIFY(app.click(QStringLiteral("film-generate")));
    QStringList counted;
    const QString stopped = waitFilmSaved(app, &counted);
    QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    const QRegularExpression progress(QStringLiteral("^Frame (\\d+)0 of 330( · about \\d+:\\d\\d left)?$"));
    QVERIFY(!counted.isEmpty());
    for (const QString& shown : std::as_const(counted)) {
        const QRegularExpressionMatch match = progress.match(shown);
        QVERIFY2(match.hasMatch(), qPrintable(shown));
        QCOMPARE(match.hasCaptured(2), match.captured(1).toInt() >= 6);
    }
    QVERIFY(QRegularExpression(QStringLiteral("^Share · 0:11 · \\d+\\.\\d MB$"))
                .match(app.text(QStringLiteral("film-done-summary")))
                .hasMatch());
}

// The Downloads copy of a six-shot Share film: the bytes of the film in the films folder, H.264 High in
// yuv420p at 1280x720 and 30/1, and 330 frames decoded over 11 s.
inline void checkShareCopy(const QString& share, const QString& films)
{
    QCOMPARE(digest(share), digest(QDir(films).filePath(QFileInfo(share).fileName())));
    QCOMPARE(probe(share,
                 { QStringLiteral("-show_entries"),
                     QStringLiteral("stream=codec_name,profile,pix_fmt,width,height,r_frame_rate") }),
        QStringLiteral("codec_name=h264\nprofile=High\nwidth=1280\nheight=720\npix_fmt=yuv420p\nr_"
                       "frame_rate=30/1"));
    QCOMPARE(
        probeFrames(share), QStringLiteral("width=1280\nheight=720\nduration=11.000000\nnb_read_frames=330"));
}

// Practice started from the solo home on the fake target, the band connected from the solo screen, and
// six tens, until the band's window of every shot is stored.
inline bool shootSixShotPractice(AppProcess& app, FakeTarget& target, const QString& home)
{
    if (!app.click(QStringLiteral("matchModeCard_practice"))
        || !app.waitShown(QStringLiteral("matchModeDialogStart"))
        || !app.click(QStringLiteral("matchModeDialogStart")) || !solo_road::connectThroughPanel(app, target)
        || !app.click(QStringLiteral("headbandStatusButton"))
        || !app.waitShown(QStringLiteral("headbandConnect_0"))
        || !app.click(QStringLiteral("headbandConnect_0"))
        || !app.waitShown(QStringLiteral("headbandConnectedView"), 20000)) {
        return false;
    }
    for (int shot = 0; shot < 6; ++shot) {
        target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        spinFor(300);
    }
    const QString db = solo_road::databaseIn(home);
    return waitUntil(
        [&] {
            return sqliteRead(db, QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows"))
                == QLatin1String("6");
        },
        30000);
}

// The stored practice from the solo home after a restart: its mode's session browser resumes it (a practice
// stays open until it is ended), and the solo screen's review opens its Match Report.
inline bool openStoredPracticeReport(AppProcess& app)
{
    return app.click(QStringLiteral("matchModeCard_practice"))
        && app.waitShown(QStringLiteral("matchModeDialogLoad"))
        && app.click(QStringLiteral("matchModeDialogLoad"))
        && app.waitShown(QStringLiteral("resumeSession"), 15000) && app.click(QStringLiteral("resumeSession"))
        && app.waitShown(QStringLiteral("reviewButton"), 15000) && app.click(QStringLiteral("reviewButton"))
        && app.waitShown(QStringLiteral("reportAction_matchVideo"));
}

} // namespace tarvex::test::match_video_road
