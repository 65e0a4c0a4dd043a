/*
 * Drives MatchVideoScreen through its widgets, found by object name, and checks what then reaches
 * the host's writer, the films folder and Downloads. A MessengerLink joins both ends in one
 * process: the client sends from its app side, and FakeWriter, or the real FrameEncoderChannel in
 * one test, answers on its host side. The usual setup is a TestHome first, then the link, the
 * writer, the client and last the screen, which keeps a reference to the client. Rendering and
 * copying go on over many turns of the event loop, so a test clicks, waits for a state such as
 * copyEnded(), and then reads texts and files.
 */
#include "reports/match_film/frame_encoder_client.h"
#include "reports/match_film/match_film_store.h"
#include "reports/match_film/ui/match_video_opener.h"
#include "reports/match_film/ui/match_video_screen.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "players/ui/match_report_slot.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"

#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "host/frame_encoder_channel.h"
#include "platform/download_files.h"
#include "platform/paths.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex::reports;
using tarvex::biometrics::FilmData;
using tarvex::training::EventType;

namespace
{

// The host's writer: it takes every frame and, on finish, writes a small film at the asked path.
struct FakeWriter {
    // The handler captures this, so the writer must stay at its address for as long as calls can
    // arrive. The tests keep it as a local next to the link.
    explicit FakeWriter(tarvex::channel::MessengerLink& link)
    {
        tarvex::channel::MethodChannel(
            QString::fromLatin1(tarvex::channel::kFrameEncoderChannel), link.hostSide())
            .setMethodCallHandler(
                [this](const tarvex::channel::MethodCall& call, tarvex::channel::MethodReply reply) {
                    // Recorded before onFrame runs, so the count passed to the hook includes the
                    // current frame: the first addFrame passes 1. Arrival order is kept, which
                    // lets tests compare the positions of "start", "cancel" and "finish".
                    calls.append(call.method);
                    if (call.method == QStringLiteral("start")) {
                        // Only "start" carries the path, so it is kept here for "finish" to write
                        // to. Until "finish" comes, this writer puts nothing on disk.
                        path = call.arguments[QStringLiteral("outputPath")].toString();
                    }
                    if (call.method == QStringLiteral("addFrame") && onFrame) {
                        onFrame(int(calls.count(QStringLiteral("addFrame"))));
                    }
                    if (call.method == QStringLiteral("finish")) {
                        QFile film(path);
                        film.open(QIODevice::WriteOnly);
                        // The done view shows these 300,000 bytes as "0.3 MB", which two tests
                        // compare, so a change here changes their expected text.
                        film.write(QByteArray(300000, 'f'));
                        // A large film is sparse: its copy takes many turns without filling the disk.
                        if (filmBytes > film.size()) {
                            film.resize(filmBytes);
                        }
                        film.close();
                        // Answers with the path and returns at once, since falling through would
                        // reply to the same call a second time.
                        reply.success(tarvex::channel::Value(path));
                        return;
                    }
                    // "start", "addFrame" and "cancel" get an empty success, so the sender is not
                    // left without an answer.
                    reply.success();
                });
    }

    QStringList calls;
    QString path;
    // Size in bytes to stretch the finished film to. Zero, or any value up to 300,000, leaves the
    // film as written.
    qint64 filmBytes = 0;
    // Runs inside the handler before the reply, so a test can act while that frame is still
    // unanswered.
    std::function<void(int frames)> onFrame;
};

// Builds a film of one series in which every shot scores 10.3, so the total is predictable: 6
// shots give 61.8. No biometrics are set, which is why the screen shows its "Target and score
// only" note for these films.
std::shared_ptr<const FilmData> filmOf(int shots, EventType event)
{
    FilmData film;
    film.event = event;
    film.shooterName = QStringLiteral("Ab Cd");
    film.totalDecimalScore = 10.3 * shots;
    tarvex::training::Series series;
    for (int i = 0; i < shots; ++i) {
        tarvex::training::Shot shot;
        shot.score = 10;
        shot.decimalScore = 10.3;
        series.shots.append(shot);
    }
    film.series.append(series);
    return std::make_shared<const FilmData>(film);
}

// Gives an empty string both for a missing label and for one without text. Views come and go as
// the screen rebuilds, so waits can poll a label such as "film-error" before it exists. The lookup
// is repeated on each call because a label kept from before a rebuild may be gone.
QString text(const QWidget& screen, const QString& name)
{
    const auto* label = screen.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Null when the current view has no such button, which tests use to prove that a choice is not
// offered.
QPushButton* button(const QWidget& screen, const QString& name)
{
    return screen.findChild<QPushButton*>(name);
}

} // namespace

class tst_MatchVideoScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, so services registered by
    // one run cannot reach the next.
    void cleanup() { tarvex::test::registry().reset(); }

    // Lengths are listed as share, review, full. They follow from 1, 3 and 8 seconds per shot plus
    // 5: 6 shots give 11, 23 and 53 seconds, and 40 shots give 45, 125 and 325, shown as "0:45",
    // "2:05" and "5:25".
    void theCardsGiveEachCutsLength_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<QStringList>("lengths");
        QTest::newRow("6 shots") << 6 << QStringList { "0:11", "0:23", "0:53" };
        QTest::newRow("40 shots") << 40 << QStringList { "0:45", "2:05", "5:25" };
        QTest::newRow("60 shots") << 60 << QStringList { "1:05", "3:05", "8:05" };
    }

    // Checks the options view as first built, with no click and no writer on the host side, since
    // nothing is sent before a render starts.
    void theCardsGiveEachCutsLength()
    {
        QFETCH(int, shots);
        QFETCH(QStringList, lengths);
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        FrameEncoderClient client(link.appSide());
        MatchVideoScreen screen(filmOf(shots, EventType::airRifle10m), QDate(2025, 3, 7), client);
        QCOMPARE(text(screen, QStringLiteral("film-heading")), QStringLiteral("Ab Cd · AIR RIFLE 10M"));
        // The total has one decimal even when it is whole: 6 shots read "6 shots · 61.8" and 40
        // shots "40 shots · 412.0".
        QCOMPARE(text(screen, QStringLiteral("film-summary")),
            QString::number(shots) + QStringLiteral(" shots · ") + QString::number(10.3 * shots, 'f', 1));
        QStringList shown;
        // The cuts are visited in the order of the data rows, because the two lists are compared
        // as wholes. The length is read from the button's "length" property and not from its text.
        for (const QString& cut :
            { QStringLiteral("share"), QStringLiteral("review"), QStringLiteral("full") }) {
            shown << button(screen, QStringLiteral("film-cut-") + cut)->property("length").toString();
        }
        QCOMPARE(shown, lengths);
        QVERIFY(button(screen, QStringLiteral("film-cut-share"))->isChecked());
        QCOMPARE(text(screen, QStringLiteral("film-no-biometrics")),
            QStringLiteral("Target and score only — connect Velorin for biometrics."));
        QVERIFY(button(screen, QStringLiteral("film-generate"))->isEnabled());
    }

    // An unsupported event still gets the create button, but disabled, and no cut buttons. The
    // click goes to the disabled button on purpose, to show that nothing starts.
    void otherEventsGetNoFilm()
    {
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        MatchVideoScreen screen(filmOf(6, EventType::sportsPistol25m), QDate(2025, 3, 7), client);
        QCOMPARE(text(screen, QStringLiteral("film-unsupported")),
            QStringLiteral(
                "Match videos are not supported for this event yet — only air pistol and air rifle."));
        QVERIFY(!button(screen, QStringLiteral("film-cut-share")));
        QVERIFY(!button(screen, QStringLiteral("film-generate"))->isEnabled());
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        // Gives a message sent by mistake time to reach the writer; checking at once could pass
        // too early.
        QTest::qWait(50);
        QVERIFY(writer.calls.isEmpty());
    }

    // Share cut of one shot: the progress counts frames, the done view names the copy, a clash in
    // Downloads numbers it, and Open Folder and Share take the copy.
    void aFinishedFilmIsCopiedToDownloads()
    {
        tarvex::test::TestHome home;
        auto actions = std::make_shared<tarvex::shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<tarvex::shell::SystemActions>(actions);
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        const QString downloads = tarvex::downloadsDirectory();
        // An empty file takes the exact name the copy would get, so the copy has to move on to "
        // (1)". The existing file must be made before the render starts.
        QFile clash(
            QDir(downloads).filePath(QStringLiteral("Velorin_AbCd_AIRPISTOL10M_2025-03-07_share.mp4")));
        QVERIFY(clash.open(QIODevice::WriteOnly));
        clash.close();
        MatchVideoScreen screen(filmOf(1, EventType::airPistol10m), QDate(2025, 3, 7), client, actions);
        QStringList progressTexts;
        // Collects each new progress text once. changed() also fires when the text is the same or
        // the label is not shown, so blanks and repeats are skipped; otherwise the indexes checked
        // below would shift.
        connect(&screen, &MatchVideoScreen::changed, this, [&] {
            const QString shown = text(screen, QStringLiteral("film-progress-text"));
            if (!shown.isEmpty() && (progressTexts.isEmpty() || progressTexts.last() != shown)) {
                progressTexts << shown;
            }
        });
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(screen.isRendering());
        // Read straight after the click, before the event loop has run, so this is the text shown
        // until the first progress record arrives.
        QCOMPARE(text(screen, QStringLiteral("film-progress-text")), QStringLiteral("Starting…"));
        // Waits for the copy and not for the render, because the film is finished before its copy
        // is. copyEnded() is also true for a failed copy, so the saved path is checked separately
        // below.
        QVERIFY(tarvex::test::waitUntil([&] { return screen.copyEnded(); }, 60000));
        // One shot in the share cut lasts 1 + 5 = 6 seconds, and 180 frames make that 30 a second.
        // Index 0 holds "Starting…" and each later entry is ten frames on, so index 1 is frame 10
        // and index 6 is frame 60, where the time left is shown too.
        QCOMPARE(progressTexts.value(1), QStringLiteral("Frame 10 of 180"));
        QVERIFY(progressTexts.value(6).startsWith(QStringLiteral("Frame 60 of 180 · about ")));
        QVERIFY(progressTexts.value(6).endsWith(QStringLiteral(" left")));
        QCOMPARE(text(screen, QStringLiteral("film-done-summary")), QStringLiteral("Share · 0:06 · 0.3 MB"));
        const QString copy
            = QDir(downloads).filePath(QStringLiteral("Velorin_AbCd_AIRPISTOL10M_2025-03-07_share (1).mp4"));
        QCOMPARE(text(screen, QStringLiteral("film-saved-path")), QStringLiteral("Saved to ") + copy);
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QFile original(*screen.outputPath());
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Compares every byte, so a copy that is cut short or has the right size but other content
        // fails.
        QCOMPARE(saved.readAll(), original.readAll());
        // While it is being written the copy has a hidden name ending in ".part". QDir leaves out
        // names with a leading dot unless Hidden is asked for, so without that flag this check
        // would pass even with a leftover.
        QVERIFY(
            QDir(downloads).entryList({ QStringLiteral(".*.part") }, QDir::Files | QDir::Hidden).isEmpty());
        QTest::mouseClick(button(screen, QStringLiteral("film-reveal")), Qt::LeftButton);
        // Comparing the whole list also proves that one click makes one request, and that it names
        // the numbered copy and not the file that was there before.
        QCOMPARE(actions->revealed, QStringList { copy });
        QTest::mouseClick(button(screen, QStringLiteral("film-share")), Qt::LeftButton);
        QCOMPARE(actions->shared, QStringList { copy });
        // Make another keeps the cut chosen and shows the options again.
        QTest::mouseClick(button(screen, QStringLiteral("film-make-another")), Qt::LeftButton);
        QVERIFY(button(screen, QStringLiteral("film-generate")));
        QVERIFY(button(screen, QStringLiteral("film-cut-share"))->isChecked());
    }

    // Six older films and a note in the films folder: the finished film makes seven, and the two oldest
    // by modification time go while the note stays.
    void aFinishedFilmPrunesTheOldestFilms()
    {
        tarvex::test::TestHome home;
        const QDir films(MatchFilmStore::filmsDirectory());
        // Yesterday, so that all six files are older than the film about to be made.
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        for (int i = 0; i < 6; ++i) {
            QFile film(films.filePath(QStringLiteral("old%1.mp4").arg(i)));
            QVERIFY(film.open(QIODevice::WriteOnly));
            film.write("x");
            // Written out before the time is set: bytes still in the buffer would reach the disk
            // on close and move the modification time to now.
            QVERIFY(film.flush());
            // Named against their age, so that the order by name is not the order by time.
            QVERIFY(film.setFileTime(base.addSecs(-60 * i), QFileDevice::FileModificationTime));
        }
        QFile note(films.filePath(QStringLiteral("note.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        MatchVideoScreen screen(filmOf(1, EventType::airRifle10m), QDate(2025, 3, 7), client);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return screen.copyEnded(); }, 60000));
        QStringList left = films.entryList(QDir::Files);
        left.sort();
        // Five films remain: the new one and old0 to old3. The list is compared in sorted order,
        // so the new film's name has to sort before "note.txt".
        QCOMPARE(left,
            (QStringList { QFileInfo(*screen.outputPath()).fileName(), "note.txt", "old0.mp4", "old1.mp4",
                "old2.mp4", "old3.mp4" }));
    }

    // Downloads and the folder it falls back to are plain files: the done view says so, offers no
    // Open Folder, and Share takes the film in the films folder.
    void aCopyThatCannotBeWrittenLeavesTheFilmToShare()
    {
        tarvex::test::TestHome home;
        auto actions = std::make_shared<tarvex::shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<tarvex::shell::SystemActions>(actions);
        for (const QString& folder : { QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                 tarvex::Paths::documents() }) {
            // A plain file at the folder's own path makes creating the folder fail whatever rights
            // the test runs with, which taking away write permission would not do for root. The
            // parent is made first, since the file could not be opened without it.
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
            QFile plain(folder);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.close();
        }
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        MatchVideoScreen screen(filmOf(1, EventType::airRifle10m), QDate(2025, 3, 7), client, actions);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return screen.copyEnded(); }, 60000));
        QVERIFY(text(screen, QStringLiteral("film-save-note"))
                    .startsWith(QStringLiteral("Could not save to Downloads: ")));
        // The copy has ended with a note and no path. That is the other way copyEnded() becomes
        // true, and it leaves Open Folder with nothing to show.
        QVERIFY(!screen.savedPath());
        QVERIFY(!button(screen, QStringLiteral("film-reveal")));
        QTest::mouseClick(button(screen, QStringLiteral("film-share")), Qt::LeftButton);
        QCOMPARE(actions->shared, QStringList { *screen.outputPath() });
        QVERIFY(QFileInfo::exists(*screen.outputPath()));
    }

    // The report's action says why no screen opens, and opens it for a session with shots.
    void theReportsActionOpensTheFilmOrSaysWhyNot_data()
    {
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<bool>("matchShots");
        QTest::addColumn<QString>("snack");
        // This row has a match shot and the next one has an event, so each refusal has one cause.
        // The third row has both and must open the screen.
        QTest::newRow("guest without event") << false << true << "No event type for this session.";
        QTest::newRow("sighting shots only") << true << false << "This session has no shots to film.";
        QTest::newRow("match shots") << true << true << "Preparing match video…";
    }

    void theReportsActionOpensTheFilmOrSaysWhyNot()
    {
        QFETCH(bool, withEvent);
        QFETCH(bool, matchShots);
        QFETCH(QString, snack);
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        // The services have to be in the registry before matchVideoServices() reads it below. The
        // database is a file inside the test home.
        tarvex::test::registry().registerInstance(
            std::make_shared<FrameEncoderClient>(link.appSide()));
        tarvex::test::registry().registerInstance(
            std::make_shared<tarvex::storage::DatabaseHelper>(
                tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }));
        tarvex::players::ui::MatchReportRequest request;
        request.generation = 2;
        request.sessionId = QStringLiteral("s1");
        request.startTime = QDateTime(QDate(2025, 3, 7), QTime(10, 0));
        if (withEvent) {
            request.eventType = EventType::airRifle10m;
        }
        tarvex::training::Series series;
        tarvex::training::Shot shot;
        shot.score = 10;
        // The same shot goes into either the match list or the sighting list, so the rows differ
        // only in where it is stored.
        shot.decimalScore = 10.4;
        (matchShots ? series.shots : series.sightingShots).append(shot);
        request.series = { series };
        QWidget window;
        auto* navigator = new tarvex::shell::Navigator(&window);
        auto* report = new tarvex::match_report::MatchReportScreen(request, {});
        navigator->push(report);
        window.resize(1000, 700);
        navigator->resize(1000, 700);
        window.show();
        bool ended = false;
        // openMatchVideo is a coroutine, so its end is signalled through a flag. The callback is
        // tied to the window, and the report is passed as a QPointer, which turns null if the
        // report is destroyed while the work is waiting.
        QCoro::connect(openMatchVideo(QPointer<tarvex::match_report::MatchReportScreen>(report),
                           matchVideoServices(tarvex::test::registry())),
            &window, [&] { ended = true; });
        QVERIFY(tarvex::test::waitUntil([&] { return ended; }, 20000));
        // Null while the report is still on top, because the cast fails for any other kind of
        // page. The expected message decides which case is right: only "Preparing…" goes with an
        // opened screen.
        auto* opened = qobject_cast<MatchVideoScreen*>(navigator->top());
        QCOMPARE(opened != nullptr, snack.startsWith(QStringLiteral("Preparing")));
        QCOMPARE(tarvex::shell::SnackBarMessenger::of(report)->currentText(), snack);
        if (opened) {
            // The request names no shooter, so the heading falls back to "Shooter".
            QCOMPARE(opened->film()->shots().size(), 1);
            QCOMPARE(
                text(*opened, QStringLiteral("film-heading")), QStringLiteral("Shooter · AIR RIFLE 10M"));
        }
    }

    // With the host's own writer: a cancelled film and a closed screen leave no file behind, and the
    // next film is whole.
    void theRealWriterKeepsNoPartialFilm()
    {
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        tarvex::host::FrameEncoderChannel writer;
        writer.registerOn(link.hostSide());
        FrameEncoderClient client(link.appSide());
        // Taken before any render, to show later that neither of the two abandoned films started a
        // copy.
        const QStringList downloadsBefore
            = QDir(tarvex::downloadsDirectory()).entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed too, so a partial film under a dotted name would also be
        // noticed.
        const auto filmFiles
            = [] { return QDir(MatchFilmStore::filmsDirectory()).entryList(QDir::Files | QDir::Hidden); };
        // Reads the count out of the progress text: "Frame 60 of 420 · …" gives 60, and
        // "Starting…" or no label gives 0.
        const auto framesSent = [](MatchVideoScreen& screen) {
            const QString shown = text(screen, QStringLiteral("film-progress-text"));
            return shown.startsWith(QStringLiteral("Frame ")) ? shown.section(QLatin1Char(' '), 1, 1).toInt()
                                                              : 0;
        };
        {
            MatchVideoScreen screen(filmOf(3, EventType::airRifle10m), QDate(2025, 3, 7), client);
            QTest::mouseClick(button(screen, QStringLiteral("film-cut-review")), Qt::LeftButton);
            QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
            // Three shots in the review cut take 3 x 3 + 5 = 14 seconds, or 420 frames, so at 60
            // the render is well under way and far from done. The one file then in the folder
            // proves there is something to remove.
            QVERIFY(tarvex::test::waitUntil([&] { return framesSent(screen) >= 60; }, 60000));
            QCOMPARE(filmFiles().size(), 1);
            QTest::mouseClick(button(screen, QStringLiteral("film-cancel")), Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil(
                [&] { return !text(screen, QStringLiteral("film-error")).isEmpty(); }, 60000));
            // Waited for separately, since the screen can show the error before the writer has
            // removed its file.
            QVERIFY(tarvex::test::waitUntil([&] { return filmFiles().isEmpty(); }, 10000));
        }
        {
            auto screen = std::make_unique<MatchVideoScreen>(
                filmOf(3, EventType::airRifle10m), QDate(2025, 3, 7), client);
            QTest::mouseClick(button(*screen, QStringLiteral("film-generate")), Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] { return framesSent(*screen) >= 30; }, 60000));
            // Destroys the screen without a cancel click, so the cleanup has to follow from
            // closing alone. The share cut of three shots has 240 frames, so the film is still
            // unfinished here.
            screen.reset();
            QVERIFY(tarvex::test::waitUntil([&] { return filmFiles().isEmpty(); }, 20000));
        }
        QCOMPARE(QDir(tarvex::downloadsDirectory()).entryList(QDir::Files | QDir::Hidden), downloadsBefore);
        MatchVideoScreen screen(filmOf(1, EventType::airRifle10m), QDate(2025, 3, 7), client);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return screen.copyEnded(); }, 120000));
        QVERIFY(screen.savedPath());
        QProcess ffprobe;
        // ffprobe has to be on the path: if it cannot start, waitForFinished() returns false and
        // the test fails. With -count_frames it decodes the stream and counts what it reads, so a
        // film whose header promises more than it holds does not pass.
        ffprobe.start(QStringLiteral("ffprobe"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                QStringLiteral("stream=nb_read_frames,width,height"), QStringLiteral("-of"),
                QStringLiteral("default=nw=1"), *screen.savedPath() });
        QVERIFY(ffprobe.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed(),
            QStringLiteral("width=1280\nheight=720\nnb_read_frames=180"));
        // The only file left is the finished film, so the two abandoned ones left nothing that
        // turned up late.
        QCOMPARE(filmFiles(), QStringList { QFileInfo(*screen.outputPath()).fileName() });
        writer.shutdown();
    }

    // Cancelling has two steps: the click brings back the options in the same call, and the reason
    // follows once the render has really ended. The first checks therefore come without a wait and
    // the error text with one.
    void cancelShowsTheOptionsAtOnceAndThenWhy()
    {
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        MatchVideoScreen screen(filmOf(2, EventType::airRifle10m), QDate(2025, 3, 7), client);
        QTest::mouseClick(button(screen, QStringLiteral("film-cut-review")), Qt::LeftButton);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return writer.calls.count(QStringLiteral("addFrame")) >= 12; }, 60000));
        QTest::mouseClick(button(screen, QStringLiteral("film-cancel")), Qt::LeftButton);
        QVERIFY(!screen.isRendering());
        QVERIFY(button(screen, QStringLiteral("film-generate")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return !text(screen, QStringLiteral("film-error")).isEmpty(); }, 60000));
        QCOMPARE(text(screen, QStringLiteral("film-error")),
            QStringLiteral("Render failed: Bad state: Cancelled"));
        QCOMPARE(button(screen, QStringLiteral("film-generate"))->text(), QStringLiteral("Try again"));
        // "cancel" as the last call means that no frame and no "finish" followed it.
        QCOMPARE(writer.calls.last(), QStringLiteral("cancel"));
        QVERIFY(MatchFilmStore::listMatchFilms().isEmpty());
    }

    // "Create video" right after Cancel: the old film's "cancel" reaches the writer before the new
    // "start", and the old film's end never lands on the new one.
    void createVideoRightAfterCancelShowsOnlyTheNewFilm()
    {
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        MatchVideoScreen screen(filmOf(1, EventType::airRifle10m), QDate(2025, 3, 7), client);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return writer.calls.count(QStringLiteral("addFrame")) >= 12; }, 60000));
        QTest::mouseClick(button(screen, QStringLiteral("film-cancel")), Qt::LeftButton);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        QStringList errors;
        bool stopped = false;
        // Connected after both clicks, because the Cancel click itself shows the options and would
        // count as a stop. From here on, neither rendering nor having a film means that the old
        // render's end has reached the new one. A normal end does not count, since outputPath() is
        // set by then.
        connect(&screen, &MatchVideoScreen::changed, this, [&] {
            if (!text(screen, QStringLiteral("film-error")).isEmpty()) {
                errors << text(screen, QStringLiteral("film-error"));
            }
            stopped = stopped || (!screen.isRendering() && !screen.outputPath());
        });
        QVERIFY(screen.isRendering());
        QVERIFY(tarvex::test::waitUntil([&] { return screen.copyEnded(); }, 60000));
        QCOMPARE(errors, QStringList {});
        QVERIFY(!stopped);
        const qsizetype cancelAt = writer.calls.indexOf(QStringLiteral("cancel"));
        // indexOf() gives -1 when "cancel" never came, and position 0 belongs to the first
        // "start".
        QVERIFY(cancelAt > 0);
        // The search begins at 1 to skip the first film's "start". The new one must come directly
        // after "cancel", with no late frame of the old film between them.
        QCOMPARE(writer.calls.indexOf(QStringLiteral("start"), 1), cancelAt + 1);
        // Before "cancel" stand one "start" and the old film's frames, so those number cancelAt -
        // 1. With "cancel" at 13 there are 12 old frames, and a total of 192 leaves 192 - 13 + 1 =
        // 180 for the new film.
        QCOMPARE(writer.calls.count(QStringLiteral("addFrame")) - cancelAt + 1, 180);
        QCOMPARE(writer.calls.last(), QStringLiteral("finish"));
        QCOMPARE(text(screen, QStringLiteral("film-done-summary")), QStringLiteral("Share · 0:06 · 0.3 MB"));
    }

    void closingMidRenderCancelsWithinAFrame()
    {
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        auto screen = std::make_unique<MatchVideoScreen>(
            filmOf(2, EventType::airRifle10m), QDate(2025, 3, 7), client);
        // Destroys the screen from inside the host's handling of frame 7, before that frame is
        // answered. The hook must be set before the click, or early frames would pass without it.
        writer.onFrame = [&](int frames) {
            if (frames == 7) {
                screen.reset();
            }
        };
        QTest::mouseClick(button(*screen, QStringLiteral("film-generate")), Qt::LeftButton);
        // Polls the writer and not the screen, which no longer exists by then.
        QVERIFY(
            tarvex::test::waitUntil([&] { return writer.calls.contains(QStringLiteral("cancel")); }, 60000));
        // One more frame may follow the seventh, hence 8. A render that ran on to its end would
        // send 210.
        QVERIFY(writer.calls.count(QStringLiteral("addFrame")) <= 8);
        QVERIFY(!writer.calls.contains(QStringLiteral("finish")));
    }

    void aFileInPlaceOfTheFilmsFolderStopsBeforeTheHost()
    {
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        FrameEncoderClient client(link.appSide());
        QVERIFY(QDir().mkpath(tarvex::Paths::cache()));
        // An empty file under the films folder's name, so the folder cannot be created.
        QFile blocker(QDir(tarvex::Paths::cache()).filePath(QStringLiteral("match_films")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MatchVideoScreen screen(filmOf(2, EventType::airRifle10m), QDate(2025, 3, 7), client);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        // Checked without waiting: the failure is found within the click, before anything is sent
        // to the host.
        QVERIFY(!screen.isRendering());
        QVERIFY(
            text(screen, QStringLiteral("film-error"))
                .startsWith(QStringLiteral("Render failed: Bad state: Could not create the films folder ")));
        QTest::qWait(50);
        QVERIFY(writer.calls.isEmpty());
    }

    // The host's quit ends the event loop between two chunks of the copy, which is then never resumed:
    // the hidden partial copy goes at the quit, and nothing lands in Downloads afterwards.
    void quittingMidCopyLeavesNoPartialCopy()
    {
        tarvex::test::TestHome home;
        tarvex::channel::MessengerLink link;
        FakeWriter writer(link);
        // 96 MiB, far above the 300,000 bytes otherwise written, so the copy cannot finish in a
        // single turn of the loop.
        writer.filmBytes = 96 * 1024 * 1024;
        FrameEncoderClient client(link.appSide());
        const QDir downloads(tarvex::downloadsDirectory());
        const auto inDownloads = [&] { return downloads.entryList(QDir::Files | QDir::Hidden); };
        MatchVideoScreen screen(filmOf(1, EventType::airRifle10m), QDate(2025, 3, 7), client);
        QTest::mouseClick(button(screen, QStringLiteral("film-generate")), Qt::LeftButton);
        // One event at a time, so that the copy is caught between two of its chunks.
        QDeadlineTimer deadline(60000);
        // Stops when the partial copy appears, the copy ends or a minute has passed. The
        // comparison after the loop tells these apart, since only the first leaves exactly the
        // hidden ".part" file.
        while (inDownloads().isEmpty() && !screen.copyEnded() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(inDownloads(),
            QStringList { QStringLiteral(".Velorin_AbCd_AIRRIFLE10M_2025-03-07_share.mp4.part") });
        QVERIFY(!screen.copyEnded());
        // aboutToQuit is a private signal that outside code cannot emit, so it is invoked by name.
        // The direct call runs its slots before returning and does not end the application, so the
        // partial file must be gone on the next line and the test can go on.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        QCOMPARE(inDownloads(), QStringList());
        // Lets the loop run again, which a real quit would not do, to show that the interrupted
        // copy ends without bringing a file back.
        QVERIFY(tarvex::test::waitUntil([&] { return screen.copyEnded(); }, 20000));
        QCOMPARE(inDownloads(), QStringList());
        // Only the copy is given up; the film in the films folder keeps its full size.
        QVERIFY(QFileInfo(*screen.outputPath()).size() == writer.filmBytes);
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
TARVEX_TEST_MAIN(tst_MatchVideoScreen)
#include "tst_match_video_screen.moc"
