/*
 * Follows a stored recording all the way to the text of its PDF: rows go into a temporary
 * database, the analysis screen loads them, and the document is built from the screen's state and
 * read back. DocumentFixture writes the base rows in its constructor, and the test adds shot
 * windows, beats or unreadable rows before it creates the screen, so that they are there to be
 * loaded. Each data row lists phrases the text must hold and phrases it must not.
 */
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "reports/velorin/ui/velorin_session_export.h"
#include "reports/velorin/velorin_charts.h"
#include "reports/velorin/velorin_session_pdf.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

const qint64 kDocumentStart = 1768000000000;
const int kDocumentShots = 6;

// The six shots fall 20, 35, 50, 65, 80 and 95 s after the start.
qint64 documentShotMs(int i)
{
    return kDocumentStart + 20000 + 15000 * qint64(i);
}

// A recorded 10 m air rifle session of six shots, its rows written as the recorder writes them; each
// case adds the stored rows it is about.
struct DocumentFixture {
    // 'rec' names the recording and 's1' the training session; the analysis is given both. home is
    // declared before helper, so it is constructed in time for the database path and destroyed
    // after the helper.
    DocumentFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = *storage::test::run(helper->database())->value;
        db->execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('p1', 'Ana', 'x', 'x', '')"));
        db->execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                                   "createdAt, updatedAt) VALUES ('s1', 'p1', 'practice', 'complete', 'x', 'match', 'x', 'x', 'x')"));
        db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink) "
                                   "VALUES ('rec', 'p1', 1, ?, 70, 5, 0)"),
            { Json(kDocumentStart) });
        // One transaction covers the whole loop, which inserts 1011 rows: one every 100 ms over
        // 101 s, both ends included.
        db->execute(QStringLiteral("BEGIN"));
        for (qint64 t = kDocumentStart; t <= documentShotMs(kDocumentShots - 1) + 6000; t += 100) {
            bool blink = false;
            for (int i = 0; i < kDocumentShots; ++i) {
                // Shot offsets are multiples of 100 ms, so the time 1500 ms before each shot falls
                // exactly on a sample and the equality finds it; the first blink is at 18.5 s.
                blink = blink || t == documentShotMs(i) - 1500;
            }
            db->execute(QStringLiteral("INSERT INTO focus_samples (session_id, timestamp, focus, distraction, blink_detected, alpha) "
                                       "VALUES ('rec', ?, ?, 1, ?, 20)"),
                { Json(t), Json(55.0 + double((t / 100) % 30)), Json(blink ? 1 : 0) });
        }
        db->execute(QStringLiteral("COMMIT"));
        for (int i = 0; i < kDocumentShots; ++i) {
            training::Shot shot;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(documentShotMs(i));
            shot.score = i % 2 == 0 ? 10 : 9;
            shot.decimalScore = i % 2 == 0 ? 10.3 : 9.6;
            series.shots.append(shot);
        }
    }

    // The recorder's window around every shot: its focus curve, whose value at the break is the focus at
    // the shot; one window may be stored broken instead.
    void writeShotWindows(int brokenShot = -1)
    {
        for (int i = 0; i < kDocumentShots; ++i) {
            // With break_index 1 the middle value is the focus at the shot: 62 for the first, 66
            // for the second, up to 82 for the sixth.
            const Json window { { "shot_ts", documentShotMs(i) },
                { "focus", Json { { "curve", Json::array({ 60.0, 62.0 + 4.0 * i, 64.0 + 4.0 * i }) }, { "break_index", 1 } } } };
            // The broken text is not valid JSON. The default of -1 matches no shot, so all six
            // windows are then readable.
            db->execute(QStringLiteral("INSERT INTO biometric_shot_windows (sessionId, playerId, lane, shotTs, windowJson) "
                                       "VALUES ('rec', 'p1', 1, ?, ?)"),
                { Json(documentShotMs(i)), Json(i == brokenShot ? std::string("{broken") : window.dump()) });
        }
    }

    // Beats every 800 ms from the start until the given time, with their heart rate rows.
    void writeBeats(qint64 untilMs, const Json& rr = Json(800.0))
    {
        db->execute(QStringLiteral("BEGIN"));
        // An interval of 800 ms is 60000 / 800 = 75 beats a minute, the same as the bpm rows
        // below. A null rr keeps the times of the beats but stores no interval.
        for (qint64 t = kDocumentStart; t <= untilMs; t += 800) {
            db->execute(QStringLiteral("INSERT INTO rpeaks (session_id, timestamp, sample_time, rr_ms) VALUES ('rec', ?, ?, ?)"),
                { Json(t), Json(t), rr });
        }
        for (qint64 t = kDocumentStart; t <= untilMs; t += 1000) {
            db->execute(QStringLiteral("INSERT INTO ecg_samples (session_id, timestamp, bpm) VALUES ('rec', ?, 75)"), { Json(t) });
        }
        db->execute(QStringLiteral("COMMIT"));
    }

    // The arguments hold a plain pointer to the fixture's helper, so the fixture has to outlive a
    // screen made from them.
    VelorinAnalysisArgs args()
    {
        players::Player player;
        player.id = QStringLiteral("p1");
        player.name = QStringLiteral("Ana");
        player.eventType = training::EventType::airRifle10m;
        return { QStringLiteral("rec"), QStringLiteral("s1"), { series }, player, true, helper.get(),
            std::make_shared<BiometricDataReader>(helper.get(), QStringLiteral("p1")) };
    }

    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
    training::Series series;
};

// The document the share button builds from the loaded screen, read back as one line of text.
QString sessionDocumentText(const VelorinAnalysisScreen& screen)
{
    const VelorinAnalysisState& state = screen.state();
    const QList<reports::ChartImage> charts = reports::buildVelorinCharts(state, screen.args().series);
    const QList<QByteArray> stills = reports::renderShotStills(state.filmData);
    // The shot count is passed beside the stills because it can be larger: a long 10 m match gets
    // no more than sixty stills.
    const QByteArray pdf = reports::buildVelorinSessionPdf(reports::velorinSummaryInputsOf(screen), charts, stills,
        state.filmData ? int(state.filmData->shots().size()) : 0);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("velorin_session.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    // simplified turns line breaks and runs of spaces into single spaces, so a phrase that wraps
    // in the PDF is still found.
    return tarvex::test::pdfToText(file.fileName(), false).simplified();
}

} // namespace

// The headband session document built from analyses loaded off stored recordings: what each kind of
// recording brings, and what stored rows that cannot be read leave out.
class tst_VelorinSessionDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDocumentShowsWhatTheRecordingHolds_data()
    {
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Common to all three rows. The 101 s recording fits one window, so the timeline title
        // goes straight on to the average, without a window number.
        const QStringList always { QStringLiteral("Velorin Session Report"), QStringLiteral("Ana | 10m Air Rifle"),
            QStringLiteral("Blink timing"), QStringLiteral("Focus consistency"), QStringLiteral("Every shot, every measure"),
            QStringLiteral("Charts"), QStringLiteral("Series 1 - focus timeline (avg "), QStringLiteral("Focus vs score"),
            QStringLiteral("Shot by shot") };
        const QStringList heart { QStringLiteral("Heart: avg "), QStringLiteral("Heart rate elevation"),
            QStringLiteral("Shot release vs heartbeat"), QStringLiteral("Heart rate through the match") };
        // Without beats the heart sections are left out altogether, so even the note No ECG data
        // is absent.
        QTest::newRow("focus only") << QStringLiteral("focus only") << always
                                    << heart + QStringList { QStringLiteral("Heart rate, every shot overlaid"),
                                           QStringLiteral("No ECG data"), QStringLiteral("Trigger (EMG)") };
        // The heart sections appear as soon as some shots have beats, and No ECG data appears with
        // them because the later shots have none.
        QTest::newRow("beats for the first three shots")
            << QStringLiteral("half beats") << always + heart + QStringList { QStringLiteral("No ECG data") }
            << QStringList { QStringLiteral("Trigger (EMG)") };
        // A broken shot window, an envelope "1.5,abc,2", beats without intervals and a session time that
        // cannot be read: the document holds the sections that remain.
        QTest::newRow("corrupt rows") << QStringLiteral("corrupt") << always
                                      << QStringList { QStringLiteral("Heart: avg "), QStringLiteral("Shot release vs heartbeat") };
    }

    void theDocumentShowsWhatTheRecordingHolds()
    {
        QFETCH(QString, recording);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        DocumentFixture f;
        // Index 1 breaks the window of the second shot; the other five stay readable.
        f.writeShotWindows(recording == QLatin1String("corrupt") ? 1 : -1);
        if (recording == QLatin1String("half beats")) {
            // Beats end 52 s after the start: the shots at 20, 35 and 50 s are covered, those at
            // 65, 80 and 95 s are not.
            f.writeBeats(documentShotMs(2) + 2000);
        } else if (recording == QLatin1String("corrupt")) {
            f.writeBeats(documentShotMs(kDocumentShots - 1) + 6000, Json(nullptr));
            f.db->execute(QStringLiteral("INSERT INTO shot_emg_window (session_id, shot_timestamp, fs, break_index, envelope) "
                                         "VALUES ('rec', ?, 50, 2, '1.5,abc,2')"),
                { Json(documentShotMs(0)) });
            f.db->execute(QStringLiteral("UPDATE sessions SET startTime = 'not a time', lastUpdated = 'never'"));
        }
        VelorinAnalysisScreen screen(f.args());
        screen.resize(800, 900);
        // Loading finishes while the event loop runs, so the state is read only after this wait of
        // at most 15 s.
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }, 15000));
        // This holds for the corrupt rows too: they shorten the document but do not make the load
        // fail.
        QVERIFY(!screen.state().error);
        QVERIFY(screen.shareButton()->isEnabled());
        const QString text = sessionDocumentText(screen);
        for (const QString& expected : present) {
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in\n") + text));
        }
        for (const QString& unexpected : absent) {
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + QStringLiteral(" found in\n") + text));
        }
    }
};

TARVEX_TEST_MAIN(tst_VelorinSessionDocuments)
#include "tst_velorin_session_documents.moc"
