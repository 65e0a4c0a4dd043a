/*
 * Writes per-shot focus and blink values to the shots table and reads them back into shots in
 * memory. ShotFixture stores one session with three shots a second apart, the last with its time
 * as text, and its static shot function builds matching shots by index. Tests save through
 * saveShotBiometrics, look at the raw columns with sql, and fill shots through
 * hydrateShotBiometrics. The alert mode test is a plain conversion between names and values and
 * needs no database.
 */
#include "biometrics/data/shot_biometric_columns.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QTest>

#include <memory>

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::storage::test::run;

namespace
{

const qint64 kT0 = 1766000000000;

// home comes first because the constructor calls dbPath(), which reads home, while setting up
// helper.
struct ShotFixture {
    ShotFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(storage::StorageSettings { dbPath() }))
    {
        db = *run(helper->database())->value;
        db->execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, "
                                   "lastUpdated, createdAt, updatedAt) VALUES ('S1',(SELECT id FROM players LIMIT 1),'practice','complete','x','match','x','x','x')"));
        db->execute(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES ('r1','S1',0)"));
        for (int i = 0; i < 3; ++i) {
            db->execute(QStringLiteral("INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                                       "VALUES ('r1',0,0,10,10.5,0,?,?)"),
                { Json(kT0 + i * 1000), Json(i) });
        }
        // A row whose time was stored as text still denotes its millisecond.
        db->execute(QStringLiteral("UPDATE shots SET timestamp = ? WHERE shotIndex = 2"),
            { Json(QDateTime::fromMSecsSinceEpoch(kT0 + 2000).toString(Qt::ISODateWithMs)) });
    }

    QString dbPath() const { return home.filePath(QStringLiteral("tarvex.db")); }
    QString sql(const QString& query) const { return test::sqliteRead(dbPath(), query); }

    // Uses the same time formula as the inserted rows, so shot(1) matches the row at kT0 + 1000,
    // while shot(7) at kT0 + 7000 matches none.
    static training::Shot shot(int index, std::optional<double> focus, bool blink)
    {
        training::Shot shot;
        shot.index = index;
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(kT0 + index * 1000);
        shot.focusLevel = focus;
        shot.eyeBlinkDetected = blink;
        return shot;
    }

    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
};

} // namespace

class TestShotBiometricColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesAreSavedAndReadBack()
    {
        ShotFixture f;
        // Shot 1 has a blink but no focus: the blink is stored and the focus column stays null.
        run(saveShotBiometrics(f.helper.get(), QStringLiteral("S1"),
            { ShotFixture::shot(0, 62.5, false), ShotFixture::shot(1, std::nullopt, true), ShotFixture::shot(2, 40.0, true) }));
        QCOMPARE(f.sql(QStringLiteral("SELECT shotIndex, ifnull(focus_level,'-'), eye_blink_detected FROM shots ORDER BY shotIndex")),
            QStringLiteral("0|62.5|0\n1|-|1\n2|-|")); // the text-timed row does not match an integer time
        // Saving skipped this row, so its values are set by index. Reading, unlike saving, does
        // match a time stored as text.
        f.db->execute(QStringLiteral("UPDATE shots SET focus_level = 40, eye_blink_detected = 1 WHERE shotIndex = 2"));

        QList<training::Shot> shots { ShotFixture::shot(0, std::nullopt, false), ShotFixture::shot(1, std::nullopt, false),
            ShotFixture::shot(2, std::nullopt, false), ShotFixture::shot(7, 12.0, true) };
        // The pointers aim into shots, so that list must not grow or be copied on write until
        // hydration is done.
        QList<training::Shot*> pointers;
        for (training::Shot& shot : shots) {
            pointers.append(&shot);
        }
        run(hydrateShotBiometrics(f.helper.get(), QStringLiteral("S1"), pointers));
        QCOMPARE(shots[0].focusLevel, std::optional<double>(62.5));
        QVERIFY(!shots[0].eyeBlinkDetected);
        QVERIFY(!shots[1].focusLevel);
        QVERIFY(shots[1].eyeBlinkDetected);
        QCOMPARE(shots[2].focusLevel, std::optional<double>(40.0));
        QVERIFY(shots[2].eyeBlinkDetected);
        // No stored row: untouched.
        QCOMPARE(shots[3].focusLevel, std::optional<double>(12.0));
    }

    void aSessionWithoutValuesTouchesNothing()
    {
        ShotFixture f;
        // Taken after the fixture's own statements, so an equal count shows that a shot with
        // neither focus nor a blink reaches no SQL.
        const std::uint64_t before = f.db->statementsRun();
        run(saveShotBiometrics(f.helper.get(), QStringLiteral("S1"), { ShotFixture::shot(0, std::nullopt, false) }));
        QCOMPARE(f.db->statementsRun(), before);
    }

    void aNullRowLeavesTheShotAlone()
    {
        ShotFixture f;
        // With focus null and the blink flag 0 the row holds nothing to apply; a stored 0 must not
        // clear a blink the shot already has.
        f.db->execute(QStringLiteral("UPDATE shots SET eye_blink_detected = 0"));
        training::Shot shot = ShotFixture::shot(0, 55.0, true);
        run(hydrateShotBiometrics(f.helper.get(), QStringLiteral("S1"), { &shot }));
        QCOMPARE(shot.focusLevel, std::optional<double>(55.0));
        QVERIFY(shot.eyeBlinkDetected);
    }

    void focusAlertModeNames()
    {
        QCOMPARE(focusAlertModeName(TrainingAppFocusAlertMode::tone), QStringLiteral("TrainingAppFocusAlertMode.tone"));
        QCOMPARE(focusAlertModeFromName(QStringLiteral("TrainingAppFocusAlertMode.vibrate")), TrainingAppFocusAlertMode::vibrate);
        // An unknown name and an empty one both fall back to voice.
        QCOMPARE(focusAlertModeFromName(QStringLiteral("bogus")), TrainingAppFocusAlertMode::voice);
        QCOMPARE(focusAlertModeFromName(QString()), TrainingAppFocusAlertMode::voice);
    }
};

TARVEX_TEST_GUILESS_MAIN(TestShotBiometricColumns)
#include "tst_shot_biometric_columns.moc"
