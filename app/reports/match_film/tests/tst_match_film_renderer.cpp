#include "reports/match_film/frame_encoder_client.h"
#include "reports/match_film/match_film_renderer.h"
#include "reports/match_film/match_film_store.h"

#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "host/frame_encoder_channel.h"
#include "platform/paths.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "tests/support/test_runner.h"

using namespace tarvex::reports;
using tarvex::biometrics::FilmCut;
using tarvex::biometrics::FilmData;
using tarvex::channel::MethodCall;
using tarvex::channel::MethodReply;

Q_DECLARE_METATYPE(tarvex::biometrics::FilmCut)

namespace
{

// The host's writer as the application sees it: it logs every call and answers as told.
struct FakeEncoder {
    explicit FakeEncoder(tarvex::channel::MessengerLink& link)
    {
        tarvex::channel::MethodChannel(
            QString::fromLatin1(tarvex::channel::kFrameEncoderChannel), link.hostSide())
            .setMethodCallHandler([this](const MethodCall& call, MethodReply reply) {
                calls.append(call.method);
                if (call.method == QStringLiteral("start")) {
                    startArguments = call.arguments;
                }
                if (call.method == QStringLiteral("addFrame")) {
                    const QByteArray bytes = call.arguments[QStringLiteral("bytes")].toByteArray();
                    frameSizes.append(bytes.size());
                    frameHashes.append(qHash(bytes));
                    if (keptFrames.contains(frameSizes.size())) {
                        keptFrames[frameSizes.size()] = bytes;
                    }
                    if (onFrame) {
                        onFrame(int(frameSizes.size()));
                    }
                }
                if (call.method == QStringLiteral("addFrame") && droppedFrame == frameSizes.size()) {
                    // Never answered: the reply goes with this handler's end, as when the host shuts down.
                    return;
                }
                if (call.method == QStringLiteral("addFrame") && refusedFrame == frameSizes.size()) {
                    reply.error(QStringLiteral("frame_failed"), QStringLiteral("No room left"));
                } else if (failing == call.method) {
                    reply.error(QStringLiteral("start_failed"),
                        QStringLiteral("Could not open /x.mp4: Is a directory"));
                } else if (call.method == QStringLiteral("finish")) {
                    reply.success(finishWithoutPath
                            ? tarvex::channel::Value()
                            : tarvex::channel::Value(
                                startArguments[QStringLiteral("outputPath")].toString()));
                } else {
                    reply.success();
                }
            });
    }

    QStringList calls;
    QList<qsizetype> frameSizes;
    // Of each frame's bytes, in the order received.
    QList<size_t> frameHashes;
    // The bytes of the frames, counted from 1, whose numbers are keys here before the render.
    QMap<qsizetype, QByteArray> keptFrames;
    tarvex::channel::Value startArguments;
    QString failing;
    bool finishWithoutPath = false;
    // The frame, counted from 1, whose call the writer answers with a failure.
    qsizetype refusedFrame = 0;
    // The frame, counted from 1, whose call the writer drops unanswered.
    qsizetype droppedFrame = 0;
    std::function<void(int frames)> onFrame;
};

std::shared_ptr<const FilmData> filmOf(int shots)
{
    FilmData film;
    film.event = tarvex::training::EventType::airRifle10m;
    film.shooterName = QStringLiteral("Ab Cd");
    tarvex::training::Series series;
    for (int i = 0; i < shots; ++i) {
        tarvex::training::Shot shot;
        shot.score = 10;
        shot.decimalScore = 10.2;
        series.shots.append(shot);
    }
    if (shots > 0) {
        film.series.append(series);
    }
    return std::make_shared<const FilmData>(film);
}

struct Run {
    QList<FilmProgress> records;
    bool done = false;
};

void start(MatchFilmRenderer& renderer, FilmCut cut, std::shared_ptr<const FilmData> film, QObject* listener,
    std::shared_ptr<Run> run)
{
    QCoro::connect(renderer.renderMatchFilm(cut, std::move(film), QStringLiteral("/films/a.mp4"), listener,
                       [run](const FilmProgress& record) { run->records.append(record); }),
        QCoreApplication::instance(), [run] { run->done = true; });
}

// A renderer over a fake host, with one listener and its run: the fake's fields may be set before
// the share cut is rendered.
struct ShareRig {
    tarvex::channel::MessengerLink link;
    FakeEncoder host { link };
    FrameEncoderClient client { link.appSide() };
    MatchFilmRenderer renderer { client };
    QObject listener;
    std::shared_ptr<Run> run = std::make_shared<Run>();

    // Renders the share cut of a film of `shots` shots to its end.
    bool render(int shots)
    {
        start(renderer, FilmCut::share, filmOf(shots), &listener, run);
        return tarvex::test::waitUntil([this] { return run->done; }, 60000);
    }
};

} // namespace

class tst_MatchFilmRenderer : public QObject
{
    Q_OBJECT

private slots:
    void oneShotInTheShareCutFeedsEveryFrame()
    {
        ShareRig rig;
        auto& [link, host, client, renderer, listener, run] = rig;
        QVERIFY(rig.render(1));
        QCOMPARE(host.calls.first(), QStringLiteral("start"));
        QCOMPARE(host.startArguments[QStringLiteral("width")].toInt64(), 1280);
        QCOMPARE(host.startArguments[QStringLiteral("height")].toInt64(), 720);
        QCOMPARE(host.startArguments[QStringLiteral("fps")].toInt64(), 30);
        QCOMPARE(host.calls.count(QStringLiteral("addFrame")), 180);
        QCOMPARE(host.calls.last(), QStringLiteral("finish"));
        QVERIFY(std::all_of(
            host.frameSizes.cbegin(), host.frameSizes.cend(), [](qsizetype n) { return n == 3686400; }));
        QCOMPARE(run->records.size(), 19);
        for (int i = 0; i < 18; ++i) {
            const FilmProgress& record = run->records.at(i);
            QCOMPARE(record.frame, 10 * (i + 1));
            QCOMPARE(record.total, 180);
            QVERIFY(record.preview && record.preview->size() == QSize(1280, 720));
            QCOMPARE(record.timeLeft.has_value(), record.frame >= 60);
        }
        QCOMPARE(run->records.last().outputPath, std::optional(QStringLiteral("/films/a.mp4")));
        QVERIFY(!run->records.last().error);
    }

    void failuresCancelTheWriter_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("withoutPath");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("error");
        QTest::newRow("no shots") << 0 << QString() << false << QStringList {}
                                  << "Bad state: This match has no shots to film.";
        QTest::newRow("start refused") << 1 << "start" << false << QStringList { "start", "cancel" }
                                       << "start_failed: Could not open /x.mp4: Is a directory";
        QTest::newRow("finish without a path")
            << 1 << QString() << true << QStringList { "start", "finish", "cancel" }
            << "Bad state: Frame encoder finished without an output path";
    }

    void failuresCancelTheWriter()
    {
        QFETCH(int, shots);
        QFETCH(QString, failing);
        QFETCH(bool, withoutPath);
        QFETCH(QStringList, calls);
        QFETCH(QString, error);
        ShareRig rig;
        auto& [link, host, client, renderer, listener, run] = rig;
        host.failing = failing;
        host.finishWithoutPath = withoutPath;
        QVERIFY(rig.render(shots));
        host.calls.removeAll(QStringLiteral("addFrame"));
        QCOMPARE(host.calls, calls);
        QCOMPARE(run->records.last().error, std::optional(error));
        QVERIFY(!run->records.last().outputPath);
    }

    void cancelDuringAFrameSendsItThenCancels()
    {
        tarvex::channel::MessengerLink link;
        FakeEncoder host(link);
        FrameEncoderClient client(link.appSide());
        MatchFilmRenderer renderer(client);
        host.onFrame = [&renderer](int frames) {
            if (frames == 38) {
                renderer.cancel();
            }
        };
        QObject listener;
        auto run = std::make_shared<Run>();
        start(renderer, FilmCut::share, filmOf(2), &listener, run);
        QVERIFY(tarvex::test::waitUntil([&] { return run->done; }, 60000));
        QCOMPARE(host.calls.count(QStringLiteral("addFrame")), 38);
        QCOMPARE(host.calls.last(), QStringLiteral("cancel"));
        QCOMPARE(run->records.last().frame, 38);
        QCOMPARE(run->records.last().error, std::optional(QStringLiteral("Bad state: Cancelled")));
    }

    // The next frame is painted while the host writes the last, but handed over only once the last is
    // answered: a refused frame stops the film there, no later frame reaches the host, and the frames
    // before it are the ones counted.
    void aRefusedFrameStopsTheFilmThere_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("error");
        const QString refusal = QStringLiteral("frame_failed: No room left");
        QTest::newRow("the first") << 1 << false << refusal;
        QTest::newRow("one in the middle") << 25 << false << refusal;
        QTest::newRow("the last") << 180 << false << refusal;
        const QString noAnswer = QStringLiteral("no_reply: The other side dropped the call unanswered");
        QTest::newRow("one in the middle, dropped unanswered") << 25 << true << noAnswer;
        QTest::newRow("the last, dropped unanswered") << 180 << true << noAnswer;
    }

    void aRefusedFrameStopsTheFilmThere()
    {
        QFETCH(int, refused);
        QFETCH(bool, dropped);
        QFETCH(QString, error);
        ShareRig rig;
        auto& [link, host, client, renderer, listener, run] = rig;
        (dropped ? host.droppedFrame : host.refusedFrame) = refused;
        QVERIFY(rig.render(1));
        QCOMPARE(host.calls.count(QStringLiteral("addFrame")), refused);
        QCOMPARE(host.calls.last(), QStringLiteral("cancel"));
        QVERIFY(!host.calls.contains(QStringLiteral("finish")));
        QCOMPARE(run->records.last().frame, refused - 1);
        QCOMPARE(run->records.last().error, std::optional(error));
        QVERIFY(!run->records.last().outputPath);
    }

    // The old render's "cancel" reaches the host before the new "start"; the new listener sees only its own.
    void aNewRenderWaitsForTheCancelledOne()
    {
        tarvex::channel::MessengerLink link;
        FakeEncoder host(link);
        FrameEncoderClient client(link.appSide());
        MatchFilmRenderer renderer(client);
        auto first = std::make_shared<Run>();
        auto second = std::make_shared<Run>();
        QObject firstListener;
        QObject secondListener;
        host.onFrame = [&](int frames) {
            if (frames == 5) {
                renderer.cancel();
                start(renderer, FilmCut::share, filmOf(1), &secondListener, second);
            }
        };
        start(renderer, FilmCut::share, filmOf(1), &firstListener, first);
        QVERIFY(tarvex::test::waitUntil([&] { return first->done && second->done; }, 60000));
        const qsizetype cancelAt = host.calls.indexOf(QStringLiteral("cancel"));
        QVERIFY(cancelAt > 0);
        QCOMPARE(host.calls.indexOf(QStringLiteral("start"), 1), cancelAt + 1);
        QCOMPARE(first->records.last().error, std::optional(QStringLiteral("Bad state: Cancelled")));
        QVERIFY(second->records.last().outputPath);
        QCOMPARE(second->records.first().frame, 10);
    }

    void aListenerThatGoesAwayCancelsWithinAFrame()
    {
        tarvex::channel::MessengerLink link;
        FakeEncoder host(link);
        FrameEncoderClient client(link.appSide());
        auto renderer = std::make_unique<MatchFilmRenderer>(client);
        auto listener = std::make_unique<QObject>();
        host.onFrame = [&](int frames) {
            if (frames == 3) {
                listener.reset();
                renderer.reset();
            }
        };
        auto run = std::make_shared<Run>();
        start(*renderer, FilmCut::share, filmOf(1), listener.get(), run);
        QVERIFY(tarvex::test::waitUntil([&] { return run->done; }, 60000));
        QCOMPARE(host.calls.count(QStringLiteral("addFrame")), 3);
        QCOMPARE(host.calls.last(), QStringLiteral("cancel"));
        QVERIFY(run->records.isEmpty());
    }

    void aMissingWriterIsNamed()
    {
        tarvex::channel::MessengerLink link;
        FrameEncoderClient client(link.appSide());
        MatchFilmRenderer renderer(client);
        QObject listener;
        auto run = std::make_shared<Run>();
        start(renderer, FilmCut::share, filmOf(1), &listener, run);
        QVERIFY(tarvex::test::waitUntil([&] { return run->done; }, 60000));
        QCOMPARE(run->records.last().error,
            std::optional(
                QStringLiteral("No implementation found for method start on channel tarvex/frame_encoder")));
    }

    void framesArePaintedAtTheCutsSizeInRgbaOrder()
    {
        tarvex::biometrics::FrameSpec end;
        const QImage share = renderFilmFrame(filmOf(1), end, FilmCut::share);
        QCOMPARE(share.size(), QSize(1280, 720));
        QCOMPARE(share.format(), QImage::Format_RGBA8888);
        QCOMPARE(share.sizeInBytes(), qsizetype(1280 * 720 * 4));
        // The frame's near-black ground, byte by byte: red, green, blue, alpha.
        const uchar* first = share.constBits();
        QCOMPARE(
            (QList<int> { first[0], first[1], first[2], first[3] }), (QList<int> { 0x0B, 0x0E, 0x11, 0xFF }));
        QCOMPARE(renderFilmFrame(filmOf(1), end, FilmCut::full).size(), QSize(1920, 1080));
    }

    // The bytes the writer gets are the picture of their frame. Painted afresh, text through the glyph
    // cache may differ by a few pixels, so the check allows a sliver of the frame to differ; a frame
    // sent unpainted, half painted or from another place differs in far more.
    void theFramesSentAreThePicturesOfTheirFrames()
    {
        ShareRig rig;
        auto& [link, host, client, renderer, listener, run] = rig;
        // The first frame, one in the middle of the shot's drawing, and the end card's last.
        const QList<qsizetype> frames { 1, 17, 180 };
        for (qsizetype frame : frames) {
            host.keptFrames.insert(frame, QByteArray());
        }
        QVERIFY(rig.render(1));
        const QList<tarvex::biometrics::FrameSpec> timeline
            = tarvex::biometrics::buildFilmTimeline(FilmCut::share, filmOf(1)->shots());
        QCOMPARE(timeline.size(), 180);
        constexpr qsizetype kSliver = 1280 * 720 / 200;
        for (qsizetype frame : frames) {
            const QByteArray& sent = host.keptFrames.value(frame);
            QCOMPARE(sent.size(), qsizetype(1280 * 720 * 4));
            const QImage painted = renderFilmFrame(filmOf(1), timeline.at(frame - 1), FilmCut::share);
            const auto* fresh = reinterpret_cast<const quint32*>(painted.constBits());
            const auto* got = reinterpret_cast<const quint32*>(sent.constData());
            qsizetype differing = 0;
            qsizetype unlikeTheGround = 0;
            for (qsizetype i = 0; i < 1280 * 720; ++i) {
                differing += fresh[i] != got[i] ? 1 : 0;
                unlikeTheGround += got[i] != got[0] ? 1 : 0;
            }
            QVERIFY2(differing < kSliver,
                qPrintable(QStringLiteral("frame %1: %2 pixels differ").arg(frame).arg(differing)));
            // More drawn than the sliver (the end card draws least, 1.4 % of its pixels): the check above
            // compares pictures.
            QVERIFY2(unlikeTheGround > 2 * kSliver,
                qPrintable(QStringLiteral("frame %1: %2 pixels drawn").arg(frame).arg(unlikeTheGround)));
        }
    }

    // Every preview a listener keeps must show the frame sent at its place, not one painted after it.
    // The check is against the frames the writer got, not against frames painted afresh: text drawn
    // through the glyph cache may differ by a few pixels with what the process painted before.
    void aKeptPreviewIsTheFrameSentAtItsPlace()
    {
        ShareRig rig;
        auto& [link, host, client, renderer, listener, run] = rig;
        // Two shots: the last frame of each shot differs from the frame after it.
        QVERIFY(rig.render(2));
        QCOMPARE(host.frameHashes.size(), 210);
        QVERIFY(host.frameHashes.at(29) != host.frameHashes.at(30));
        QVERIFY(host.frameHashes.at(59) != host.frameHashes.at(60));
        QCOMPARE(run->records.size(), 22);
        for (int i = 0; i < 21; ++i) {
            const FilmProgress& record = run->records.at(i);
            QCOMPARE(record.frame, 10 * (i + 1));
            QVERIFY(record.preview);
            const QImage& preview = *record.preview;
            QVERIFY2(qHash(QByteArray::fromRawData(reinterpret_cast<const char*>(preview.constBits()),
                         preview.sizeInBytes()))
                    == host.frameHashes.at(record.frame - 1),
                qPrintable(QStringLiteral("the preview of frame %1").arg(record.frame)));
        }
    }

    void filmNames_data()
    {
        QTest::addColumn<FilmCut>("cut");
        QTest::addColumn<QString>("shooter");
        QTest::addColumn<QString>("name");
        QTest::newRow("review") << FilmCut::review << "Ab Cd"
                                << "Velorin_AbCd_AIRRIFLE10M_2025-03-07_review.mp4";
        QTest::newRow("accents and quotes") << FilmCut::share << "Zoë O'Ab"
                                            << "Velorin_ZoOAb_AIRRIFLE10M_2025-03-07_share.mp4";
        QTest::newRow("punctuation only") << FilmCut::full << "!!!"
                                          << "Velorin_Unknown_AIRRIFLE10M_2025-03-07_full.mp4";
    }

    void filmNames()
    {
        QFETCH(FilmCut, cut);
        QFETCH(QString, shooter);
        QFETCH(QString, name);
        tarvex::test::TestHome home;
        const QString path = matchFilmPath(cut, QStringLiteral("AIR RIFLE 10M"), shooter, QDate(2025, 3, 7));
        QCOMPARE(QFileInfo(path).fileName(), name);
        QCOMPARE(QFileInfo(path).absolutePath(),
            QDir(tarvex::Paths::cache()).filePath(QStringLiteral("match_films")));
    }

    void pruningKeepsTheFiveNewestFilms()
    {
        tarvex::test::TestHome home;
        const QDir films(MatchFilmStore::filmsDirectory());
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        for (int i = 0; i < 7; ++i) {
            QFile file(films.filePath(QStringLiteral("film%1.mp4").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(base.addSecs(60 * i), QFileDevice::FileModificationTime));
        }
        QFile note(films.filePath(QStringLiteral("note.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        MatchFilmStore::pruneMatchFilms();
        QStringList left;
        for (const QFileInfo& film : MatchFilmStore::listMatchFilms()) {
            left << film.fileName();
        }
        QCOMPARE(left, (QStringList { "film6.mp4", "film5.mp4", "film4.mp4", "film3.mp4", "film2.mp4" }));
        QVERIFY(note.exists());
    }

    void aFileInPlaceOfTheFolderIsNamed()
    {
        tarvex::test::TestHome home;
        const QString path = QDir(tarvex::Paths::cache()).filePath(QStringLiteral("match_films"));
        QVERIFY(QDir().mkpath(tarvex::Paths::cache()));
        QFile blocker(path);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            MatchFilmStore::filmsDirectory();
            QFAIL("a plain file was taken for the folder");
        } catch (const FilmsFolderError& error) {
            QVERIFY(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("Could not create the films folder ") + path + ": "));
        }
    }

    // A disk that fills mid-film, as a file-size limit makes it: the host's writer fails the frame with
    // the system's reason, the unfinished film is gone, and once there is room the next one completes.
    void aDiskThatFillsMidFilmFailsTheFrameAndLeavesNoFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("full.mp4"));
        tarvex::channel::MessengerLink link;
        tarvex::host::FrameEncoderChannel writer;
        writer.registerOn(link.hostSide());
        FrameEncoderClient client(link.appSide());
        MatchFilmRenderer renderer(client);
        QObject listener;
        const auto render = [&](FilmCut cut) {
            auto run = std::make_shared<Run>();
            QCoro::connect(renderer.renderMatchFilm(cut, filmOf(2), path, &listener,
                               [run](const FilmProgress& record) { run->records.append(record); }),
                QCoreApplication::instance(), [run] { run->done = true; });
            tarvex::test::waitUntil([&] { return run->done; }, 120000);
            return run;
        };

        rlimit room {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &room), 0);
        rlimit full = room;
        full.rlim_cur = 16 * 1024;
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
        const auto failed = render(FilmCut::review);
        setrlimit(RLIMIT_FSIZE, &room);
        std::signal(SIGXFSZ, previous);

        QVERIFY(failed->done && !failed->records.isEmpty());
        const FilmProgress& last = failed->records.last();
        QVERIFY(!last.outputPath);
        QVERIFY(last.error);
        // The review cut's frames fill the writer's buffers long before the end, so the frame fails.
        QCOMPARE(*last.error,
            QStringLiteral("frame_failed: Could not write ") + path + QStringLiteral(": ")
                + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QVERIFY(last.frame < 420);
        QVERIFY(!QFile::exists(path));

        // With the room back the next film of that name is written whole. The short share cut shows
        // it as well as the review cut, whose whole encoding was most of this class's time (18 s
        // alone, several times that on a loaded machine).
        const auto again = render(FilmCut::share);
        QVERIFY(again->done);
        QCOMPARE(again->records.last().outputPath, std::optional(path));
        QVERIFY(QFileInfo(path).size() > 16 * 1024);
        writer.shutdown();
    }
};

TARVEX_TEST_MAIN(tst_MatchFilmRenderer)
#include "tst_match_film_renderer.moc"
