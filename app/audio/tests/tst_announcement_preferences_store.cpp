/*
 * Checks how a player's announcement preferences travel between the JSON text held for that
 * player, the store and the live speech service. Before each test or data row, init() builds a new
 * home directory, database, recording engine, service and store on top of one another. The reading
 * tests put JSON text straight into a Player and look at the service after the load. The saving
 * tests insert a real row, change settings through the service or store, and then read the column
 * back with the sqlite3 program, which bypasses the database helper. A player has to be set on the
 * store first, because without one a save ends without writing or reporting.
 */
#include "audio/announcement_preferences_store.h"
#include "audio/announcement_service.h"
#include "players/player_repository.h"
#include "recording_speech_engine.h"
#include "run_task.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::audio::AnnouncementPreferencesStore;
using tarvex::audio::AnnouncementService;
using tarvex::audio::test::RecordingSpeechEngine;
using tarvex::audio::test::runTask;
using tarvex::players::Player;
using tarvex::shell::TrainingAppAnnouncementPreferences;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;

class tst_AnnouncementPreferencesStore : public QObject
{
    Q_OBJECT

private:
    // Holds the directory with the database file, so it has to outlive m_helper.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<tarvex::storage::DatabaseHelper> m_helper;
    // Borrowed: m_service owns the engine, so this pointer dangles once m_service is reset.
    RecordingSpeechEngine* m_engine = nullptr;
    std::unique_ptr<AnnouncementService> m_service;
    std::unique_ptr<AnnouncementPreferencesStore> m_store;
    // Lines the store hands to its callback, in order of arrival; init() empties it for each test.
    QStringList m_targetLog;

    QString databasePath() const { return m_home->filePath("tarvex.db"); }

    // Inserts a row and returns the Player it was made from. Callers use the id in that Player to
    // find the row again, and the text the insert yields is ignored.
    Player storedPlayer(const QString& announcementPreferences)
    {
        Player player;
        player.name = QStringLiteral("Asha");
        player.pin = QStringLiteral("1234");
        player.announcementPreferences = announcementPreferences;
        tarvex::players::PlayerRepository repository(*m_helper);
        // QVERIFY returns without a value when it fails, which would not compile in a function
        // returning Player, so the check sits in a void lambda. A failure leaves only the lambda:
        // the test is marked failed, but the player is still returned.
        [&]() -> void {
            // Shared with the callback, so an insert that ends after the wait has timed out still
            // writes to live memory.
            auto done = std::make_shared<bool>(false);
            QCoro::connect(
                repository.insertPlayerRow(player), this, [done](const QString&) { *done = true; });
            QVERIFY(waitUntil([done] { return *done; }));
        }();
        return player;
    }

    // The column as the sqlite3 command line tool reads it.
    Json storedColumn(const QString& id)
    {
        // Without the tool the result is a null Json, so the tests that read the column need
        // sqlite3 on the PATH.
        const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite.isEmpty()) {
            qWarning("sqlite3 is not installed");
            return {};
        }
        QProcess process;
        process.start(sqlite,
            { databasePath(),
                QStringLiteral("SELECT announcementPreferences FROM players WHERE id = '%1';").arg(id) });
        // The state is also NotRunning when the program could not be started, so passing this wait
        // does not prove that the query ran.
        if (!waitUntil([&process] { return process.state() == QProcess::NotRunning; }, 10000)) {
            process.kill();
            return {};
        }
        return tarvex::parseJson(process.readAllStandardOutput().trimmed());
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_helper = std::make_unique<tarvex::storage::DatabaseHelper>(
            tarvex::storage::StorageSettings { databasePath() });
        auto engine = std::make_unique<RecordingSpeechEngine>();
        // The list is filled before the engine moves into the service, which asks for the voices
        // while it initialises.
        engine->voiceList = Json::array({ { { "name", "Rishi" }, { "locale", "en-IN" } },
            { { "name", "Kate" }, { "locale", "en-GB" } } });
        // Taken before the move below, which leaves the local unique_ptr empty.
        m_engine = engine.get();
        m_service = std::make_unique<AnnouncementService>(std::move(engine));
        m_targetLog.clear();
        m_store = std::make_unique<AnnouncementPreferencesStore>(
            *m_service, *m_helper, [this](const QString& line) { m_targetLog.append(line); });
    }

    void cleanup()
    {
        // Reset in the reverse order of init(): the store uses the service and the helper, and the
        // helper has its database inside the home directory.
        m_store.reset();
        m_service.reset();
        m_helper.reset();
        m_home.reset();
    }

    // Each row gives the stored text and the settings expected after a load. An empty debugLine
    // means that the log is not checked for that row.
    void readsStoredRecords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("stages");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("debugLine");
        QTest::newRow("empty object") << "{}" << true << true << 1.0 << "male" << QString();
        // The JSON integer 1 has to be accepted where a fraction is usual and read as 1.0.
        QTest::newRow("integer volume")
            << R"({"isEnabled":true,"volume":1,"rate":0.5})" << true << true << 1.0 << "male" << QString();
        // One wrong type discards the whole record: the text says announceStages false and volume
        // 0.2, yet true and 1.0 are expected.
        QTest::newRow("text for isEnabled")
            << R"({"isEnabled":"yes","announceStages":false,"volume":0.2})" << true << true << 1.0 << "male"
            << "Error parsing TrainingAppAnnouncementPreferences: ";
        // A bad voice value costs only the voice: announceStages false and volume 0.3 survive,
        // while the gender falls back to male.
        QTest::newRow("list for the voice")
            << R"({"announceStages":false,"volume":0.3,"voicePreferences":["uk"]})" << true << false << 0.3
            << "male"
            << "Error parsing voice preferences, using defaults: ";
        // Only the training section counts here: pro has enabled true, but the expected state is
        // the false from training.
        QTest::newRow("envelope")
            << R"({"v":2,"pro":{"enabled":true},"training":{"isEnabled":false,"announceScores":true,)"
               R"("announceClockPosition":true,"announceStages":true,"volume":0.7,"rate":0.5,)"
               R"("voicePreferences":{"gender":"female","accent":"uk"}}})"
            << false << true << 0.7 << "female" << QString();
        QTest::newRow("no column") << QString() << true << true << 1.0 << "male" << QString();
    }

    void readsStoredRecords()
    {
        QFETCH(QString, stored);
        QFETCH(bool, enabled);
        QFETCH(bool, stages);
        QFETCH(double, volume);
        QFETCH(QString, gender);
        QFETCH(QString, debugLine);
        LogCapture log;
        Player player;
        player.announcementPreferences = stored;
        // No row is inserted for this player, so the preferences come from the Player object and
        // not from the table.
        m_store->setPlayer(player);
        QVERIFY(runTask(m_store->loadAnnouncementPreferences()));
        QCOMPARE(m_service->enabled(), enabled);
        QCOMPARE(m_service->announceStages(), stages);
        QCOMPARE(m_service->volume(), volume);
        QCOMPARE(m_service->voicePreferences().gender, gender);
        if (!debugLine.isEmpty()) {
            QVERIFY2(log.contains(debugLine), qPrintable(log.lines().join('\n')));
        }
        // One summary line is expected per load, even for text that could not be parsed.
        QCOMPARE(m_targetLog.size(), 1);
        QVERIFY(m_targetLog.first().startsWith(QLatin1String(">> Audio settings loaded: ")));
    }

    // A save replaces the training section and has to leave the rest alone: v, pro and the key
    // under raw come back as they were stored.
    void saveWritesThePlayersEnvelope()
    {
        const Player player = storedPlayer(R"({"v":2,"pro":{"enabled":true},"raw":{"keptKey":7}})");
        m_store->setPlayer(player);
        // Created after setPlayer(), so the count of 1 below belongs to the save alone.
        QSignalSpy changed(m_store.get(), &AnnouncementPreferencesStore::playerChanged);
        m_service->setAnnounceScores(false);
        QVERIFY(runTask(m_service->setVolume(0.4)));
        QVERIFY(runTask(m_store->saveAnnouncementPreferences()));

        const Json column = storedColumn(player.id);
        QVERIFY2(column.is_object(), column.dump().c_str());
        QCOMPARE(column["v"].get<int>(), 2);
        QVERIFY(column["pro"].is_object());
        QCOMPARE(column["training"]["announceScores"].get<bool>(), false);
        QCOMPARE(column["training"]["volume"].get<double>(), 0.4);
        // Nothing in this test set an accent, so the save writes the service's current values and
        // not just the changed ones.
        QCOMPARE(column["training"]["voicePreferences"]["accent"].get<std::string>(), std::string("indian"));
        QCOMPARE(column["raw"]["keptKey"].get<int>(), 7);
        QCOMPARE(m_targetLog.last(), QStringLiteral(">> Audio settings saved: Stages (Indian Male)"));
        QCOMPARE(changed.count(), 1);
        // The player held in memory has to match the column as text, key order included, or a
        // later load would start from old preferences.
        QCOMPARE(m_store->player()->announcementPreferences, QString::fromStdString(column.dump()));
    }

    // Starts from a row with no preferences, so the save also has to create the training section.
    void voiceChangeIsStoredAndApplied()
    {
        const Player player = storedPlayer(QString());
        m_store->setPlayer(player);
        QVERIFY(runTask(m_store->saveVoicePreferences({ "female", "uk" })));
        const Json column = storedColumn(player.id);
        QCOMPARE(column["training"]["voicePreferences"].dump(),
            std::string(R"({"gender":"female","accent":"uk"})"));
        QCOMPARE(m_service->voicePreferences(), (tarvex::shell::VoicePreferences { "female", "uk" }));
        // Kate is the only en-GB voice in the list from init(), so uk has to lead to her. This
        // shows that the choice reached the engine as well as the database.
        QCOMPARE(m_engine->chosenVoice->dump(), std::string(R"({"name":"Kate","locale":"en-GB"})"));
        QCOMPARE(m_targetLog.last(), QStringLiteral(">> Voice changed to: UK Female"));
    }

    void switchStoresTheNewState()
    {
        const Player player = storedPlayer(QString());
        m_store->setPlayer(player);
        QVERIFY(runTask(m_store->onAnnouncerSwitch(false)));
        QVERIFY(!m_service->enabled());
        QCOMPARE(storedColumn(player.id)["training"]["isEnabled"].get<bool>(), false);
    }

    // setPlayer() is not called. Both saves still run to their end, but they report nothing, and
    // the voice keeps its default instead of changing for this session only.
    void withoutAPlayerNothingIsStored()
    {
        QVERIFY(runTask(m_store->saveAnnouncementPreferences()));
        QVERIFY(runTask(m_store->saveVoicePreferences({ "female", "us" })));
        QVERIFY(m_targetLog.isEmpty());
        QCOMPARE(m_service->voicePreferences(), tarvex::shell::VoicePreferences {});
    }

    // The table holds one row, but the player set on the store was not inserted, so the update
    // matches no row. The save still ends normally and tells the user through a warning line.
    void missingRowIsReportedNotSaved()
    {
        LogCapture log;
        storedPlayer(QString());
        Player stranger;
        stranger.name = QStringLiteral("Ghost");
        m_store->setPlayer(stranger);
        QVERIFY(runTask(m_store->saveAnnouncementPreferences()));
        QVERIFY(log.contains(QStringLiteral("No rows updated for player: ") + stranger.id));
        QCOMPARE(m_targetLog.last(), QStringLiteral("⚠️ Warning: Could not save audio settings"));
    }
};

// The Q_OBJECT class is declared in a .cpp file, so the .moc include below has to stay: it brings
// in the meta-object code that the class needs to link.
TARVEX_TEST_GUILESS_MAIN(tst_AnnouncementPreferencesStore)
#include "tst_announcement_preferences_store.moc"
