/*
 * Covers the shot and crowd sound effects and the stored level settings that govern them. A shot
 * request picks a sound variant and a delay, waits in a pending list if needed, and then becomes a
 * player from the factory, which leaves the list when it finishes, is stopped or is pushed out by
 * newer sounds. Recording players stand in for real ones, so created, alive and listed players can
 * be counted separately. Each test gets a new store and a new ShotFx.
 */
#include "audio/academy_audio.h"
#include "audio/built_in_sounds.h"
#include "audio/crowd_fx.h"
#include "audio/shot_fx.h"
#include "platform/preference_store.h"
#include "recording_sound_player.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

Q_DECLARE_METATYPE(tarvex::audio::ShotFxLevel)
Q_DECLARE_METATYPE(tarvex::audio::AcademyAudioLevel)

using tarvex::PreferenceStore;
using tarvex::audio::AcademyAudio;
using tarvex::audio::AcademyAudioLevel;
using tarvex::audio::CrowdFx;
using tarvex::audio::CrowdFxLevel;
using tarvex::audio::ShotFx;
using tarvex::audio::ShotFxLevel;
using tarvex::audio::test::RecordingPlayerFactory;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;

namespace
{

// Released players go with deleteLater, which a bare event pass does not run.
void flushReleases()
{
    // A null receiver covers objects of the whole thread, and the event type limits the pass to
    // pending deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_ShotFx : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<PreferenceStore> m_store;
    RecordingPlayerFactory m_players;
    std::unique_ptr<ShotFx> m_fx;

private Q_SLOTS:
    void init()
    {
        // With this variable set to 1 ShotFx makes no players, so it is cleared for the test and
        // set again in cleanup.
        qunsetenv("TARVEX_TEST_HARNESS");
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_store = std::make_unique<PreferenceStore>(m_home->filePath("prefs.ini"));
        // A new factory brings the counts back to zero; it has to be in place before ShotFx takes
        // its factory function.
        m_players = RecordingPlayerFactory();
        m_fx = std::make_unique<ShotFx>(*m_store, m_players.factory());
        // A fixed seed repeats the same variants and gaps on each run.
        m_fx->seedRandom(7);
    }

    void cleanup()
    {
        m_fx.reset();
        m_store.reset();
        m_home.reset();
        qputenv("TARVEX_TEST_HARNESS", "1");
    }

    void shotsTogetherAreSpreadOut()
    {
        QSignalSpy scheduled(m_fx.get(), &ShotFx::shotSoundScheduled);
        for (int i = 0; i < 3; ++i) {
            m_fx->playShotSound(QStringLiteral("AP"));
        }
        QCOMPARE(scheduled.count(), 3);
        // Argument 0 of the signal is the sound's name and argument 1 its delay from now. Delays
        // add up: gaps of 50 and 80 ms would give 0, 50 and 130.
        const int first = scheduled.at(0).at(1).toInt();
        const int second = scheduled.at(1).at(1).toInt();
        const int third = scheduled.at(2).at(1).toInt();
        QCOMPARE(first, 0);
        QVERIFY2(second >= 30 && second <= 120, qPrintable(QString::number(second)));
        QVERIFY2(third - second >= 30 && third - second <= 120, qPrintable(QString::number(third)));
        // The first shot has no delay and gets its player inside the call; the other two need the
        // event loop.
        QCOMPARE(m_players.created(), 1);
        QVERIFY(waitUntil([this] { return m_players.created() == 3; }));
        QVERIFY(waitUntil([this] { return m_fx->pendingCount() == 0; }));
        // Once nothing is waiting the added delay is back to 0, so the next shot is not held up by
        // earlier ones.
        QCOMPARE(m_fx->accumulatedDelayMs(), 0);
    }

    void consecutiveSoundsNeverShareAVariant()
    {
        QSignalSpy scheduled(m_fx.get(), &ShotFx::shotSoundScheduled);
        const QRegularExpression pattern(QStringLiteral("^a[pr]_shot(_far)?_v([1-4])$"));
        // Lies outside the variants 1 to 4, so the first sound cannot clash with it.
        int previous = 0;
        for (int i = 0; i < 200; ++i) {
            // The two kinds alternate, so the rule holds across them and not just within one. The
            // kind is accepted in either letter case.
            m_fx->playShotSound(i % 2 ? QStringLiteral("ap") : QStringLiteral("AR"));
            const QString name = scheduled.last().at(0).toString();
            const QRegularExpressionMatch match = pattern.match(name);
            QVERIFY2(match.hasMatch(), qPrintable(name));
            const int variant = match.captured(2).toInt();
            QVERIFY(variant != previous);
            QCOMPARE(m_fx->lastVariant(), variant);
            QCOMPARE(name.startsWith(QLatin1String("ap_")), i % 2 == 1);
            previous = variant;
        }
        // The loop never lets the event loop run, so shots have piled up; this drops them.
        m_fx->cancelAll();
        QCOMPARE(m_fx->pendingCount(), 0);
    }

    void playsTheBuiltInSoundAtItsVolume()
    {
        LogCapture log;
        m_fx->play(QStringLiteral("ar_shot_far_v2"), 0.375);
        QCOMPARE(m_players.created(), 1);
        auto* player = m_players.player(0);
        QCOMPARE(player->source, QUrl("qrc:/sounds/shots/ar_shot_far_v2.wav"));
        // The recorded volume has two decimals, so 0.375 reads as 0.38.
        QCOMPARE(player->calls,
            QStringList({ "setVolume 0.38", "setSource qrc:/sounds/shots/ar_shot_far_v2.wav", "play" }));
        QVERIFY(log.contains("[ShotFx] POP ar_shot_far_v2 vol=0.38"));
        player->finish();
        // The player leaves the list at once, but the object itself lives until the deferred
        // deletion below.
        QCOMPARE(m_fx->playerCount(), 0);
        flushReleases();
        QCOMPARE(m_players.alive(), 0);
    }

    void everyShotAssetIsBuiltIn()
    {
        // Two kinds, two distances and four variants make 16 files, the same names that the
        // pattern above accepts.
        for (const char* kind : { "ap_shot", "ar_shot" }) {
            for (const char* distance : { "", "_far" }) {
                for (int variant = 1; variant <= 4; ++variant) {
                    const QString asset = QStringLiteral("sounds/shots/%1%2_v%3.wav")
                                              .arg(QLatin1String(kind), QLatin1String(distance))
                                              .arg(variant);
                    QVERIFY2(tarvex::audio::BuiltInSounds::exists(asset), qPrintable(asset));
                }
            }
        }
    }

    void eleventhSoundEvictsTheOldest()
    {
        for (int i = 0; i < 10; ++i) {
            m_fx->play(QStringLiteral("ap_shot_v1"), 0.5);
        }
        QCOMPARE(m_fx->playerCount(), 10);
        auto* oldest = m_players.player(0);
        m_fx->play(QStringLiteral("ap_shot_v2"), 0.5);
        QCOMPARE(m_fx->playerCount(), 10);
        // Read before flushReleases, which deletes this player and leaves the pointer dangling.
        QCOMPARE(oldest->calls.last(), QStringLiteral("stop"));
        QVERIFY(!m_fx->players().contains(oldest));
        flushReleases();
        // The factory gives null for a deleted player: 11 were created and 10 are alive.
        QVERIFY(!m_players.player(0));
        QCOMPARE(m_players.alive(), 10);
    }

    void levelOffPlaysNothing()
    {
        m_fx->saveLevel(ShotFxLevel::off);
        QSignalSpy scheduled(m_fx.get(), &ShotFx::shotSoundScheduled);
        m_fx->playShotSound(QStringLiteral("AP"));
        m_fx->playShotSound(QStringLiteral("AR"));
        QCOMPARE(scheduled.count(), 0);
        QCOMPARE(m_fx->pendingCount(), 0);
        QCOMPARE(m_players.created(), 0);
        QCOMPARE(m_store->getString("shot_fx.level"), QStringLiteral("off"));
    }

    void levelTurnedOffWhileWaitingSilencesTheLaterShots()
    {
        m_fx->playShotSound(QStringLiteral("AP"));
        m_fx->playShotSound(QStringLiteral("AP"));
        // The first shot has already played and the second is waiting. The level is looked at
        // again when its turn comes, so it leaves the pending list without a player.
        m_fx->saveLevel(ShotFxLevel::off);
        QVERIFY(waitUntil([this] { return m_fx->pendingCount() == 0; }));
        QCOMPARE(m_players.created(), 1);
    }

    void restoresTheStoredLevel_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ShotFxLevel>("level");
        QTest::newRow("full") << "full" << ShotFxLevel::full;
        QTest::newRow("off") << "off" << ShotFxLevel::off;
        QTest::newRow("unknown name") << "loud" << ShotFxLevel::low;
        // A null string means that no value is written at all, which differs from storing an empty
        // one.
        QTest::newRow("missing keeps low") << QString() << ShotFxLevel::low;
    }

    void restoresTheStoredLevel()
    {
        QFETCH(QString, stored);
        QFETCH(ShotFxLevel, level);
        if (!stored.isNull()) {
            m_store->setString("shot_fx.level", stored);
        }
        m_fx->restoreLevel();
        QCOMPARE(m_fx->level(), level);
        // The stored level is read only once: in the "off" row the store now says full, but the
        // level stays off.
        m_store->setString("shot_fx.level", "full");
        m_fx->restoreLevel();
        QCOMPARE(m_fx->level(), level);
    }

    void firstShotReadsTheStoredLevel()
    {
        m_store->setString("shot_fx.level", "off");
        // No restoreLevel before this: the first shot fetches the stored level by itself.
        m_fx->playShotSound(QStringLiteral("AP"));
        QCOMPARE(m_fx->level(), ShotFxLevel::off);
        QCOMPARE(m_players.created(), 0);
    }

    void noPlayerUnderTheTestHarness()
    {
        // Set after ShotFx was built, so the variable is looked at when a sound is asked for, on
        // both ways of playing.
        qputenv("TARVEX_TEST_HARNESS", "1");
        m_fx->playShotSound(QStringLiteral("AP"));
        m_fx->play(QStringLiteral("ap_shot_v1"), 1.0);
        QCOMPARE(m_players.created(), 0);
    }

    void stopAllReleasesEveryPlayer()
    {
        m_fx->play(QStringLiteral("ap_shot_v1"), 0.5);
        m_fx->play(QStringLiteral("ap_shot_v2"), 0.5);
        m_fx->stopAll();
        QCOMPARE(m_fx->playerCount(), 0);
        flushReleases();
        QCOMPARE(m_players.alive(), 0);
    }

    void missingAssetIsLogged()
    {
        LogCapture log;
        m_fx->play(QStringLiteral("ap_shot_v9"), 0.5);
        QVERIFY(
            log.contains("[ShotFx] play(ap_shot_v9) FAILED: no built-in sound sounds/shots/ap_shot_v9.wav"));
        // The failed sound's player stays in the list, as no finish has come to remove it.
        QCOMPARE(m_fx->playerCount(), 1);
    }

    void crowdPlaysAndKeepsItsLevel()
    {
        LogCapture log;
        RecordingPlayerFactory players;
        // Has its own factory, so its players do not mix with those of m_fx, but shares the store
        // under a key of its own.
        CrowdFx crowd(*m_store, players.factory());
        crowd.play(QStringLiteral("real_cheer_long"), 0.5);
        QCOMPARE(players.player(0)->source, QUrl("qrc:/sounds/crowd/real_cheer_long.wav"));
        QVERIFY(log.contains("[CrowdFx] PLAY real_cheer_long vol=0.50"));
        players.player(0)->finish();
        QCOMPARE(crowd.playerCount(), 0);

        m_store->setString("crowd_fx.level", "whisper");
        crowd.restoreLevel();
        // The unknown name "whisper" falls back to low, as it does for shots.
        QCOMPARE(crowd.level(), CrowdFxLevel::low);
        crowd.saveLevel(CrowdFxLevel::full);
        QCOMPARE(m_store->getString("crowd_fx.level"), QStringLiteral("full"));
        QCOMPARE(tarvex::audio::volumeOf(crowd.level()), 1.0);
    }

    void academyLevel_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<AcademyAudioLevel>("level");
        QTest::newRow("low") << "low" << AcademyAudioLevel::low;
        // Here an unknown name falls back to off, not to low as for shots and crowd.
        QTest::newRow("unknown") << "medium" << AcademyAudioLevel::off;
        QTest::newRow("missing") << QString() << AcademyAudioLevel::off;
    }

    void academyLevel()
    {
        QFETCH(QString, stored);
        QFETCH(AcademyAudioLevel, level);
        if (!stored.isNull()) {
            m_store->setString("solo_academy.audio_level", stored);
        }
        AcademyAudio academy(*m_store);
        QSignalSpy published(&academy, &AcademyAudio::levelChanged);
        QCOMPARE(academy.restoreLevel(), level);
        // The signal comes once even when nothing is stored and the level is off.
        QCOMPARE(published.count(), 1);
    }

    void levelsPrintWithTheirTypeName()
    {
        // This form has the type name in front, while the preference store holds the bare name,
        // such as "off".
        QCOMPARE(tarvex::training::toStoredName(ShotFxLevel::low), QStringLiteral("ShotFxLevel.low"));
        QCOMPARE(tarvex::training::toStoredName(CrowdFxLevel::full), QStringLiteral("CrowdFxLevel.full"));
        QCOMPARE(
            tarvex::training::toStoredName(AcademyAudioLevel::off), QStringLiteral("AcademyAudioLevel.off"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ShotFx)
#include "tst_shot_fx.moc"
