/*
 * Runs firmware updates through OtaService against a scripted target in the same process, so no
 * device or link is needed. The service hands its outgoing lines to the target's take, which
 * records them and may queue a reply; the reply comes back through handleResponse on a later turn
 * of the event loop. An update test sets the manifest, the image loader and the target's switches
 * first, then waits for the coroutine and checks the final status, the lines sent and the bytes
 * assembled. The last test covers the flag and label helpers without an update.
 */
#include "target/firmware/ota_service.h"

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"
#include <QCryptographicHash>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

using namespace tarvex;
using namespace tarvex::target::firmware;
using namespace std::chrono_literals;

namespace
{

// A target that speaks the update's messages from a script: it assembles the chunks it takes and
// answers OTA_END with the digest of what it holds.
struct ScriptedTarget {
    // Holds the lines in the order taken, answered or not, so the tests can count attempts from
    // it.
    QStringList lines;
    QByteArray assembled;
    // Index of the last chunk kept, -1 while there is none, which makes chunk 0 the first to pass
    // the lastChunk + 1 test.
    int lastChunk = -1;
    bool answerStart = true;
    // Goes before answerStart: when set, OTA_START gets this text as its error.
    std::optional<QString> refuseStart;
    // How many more times a chunk of this index goes unanswered.
    QHash<int, int> drops;
    bool resumable = true;
    // Leaves chunks and resume requests alike unanswered, and keeps none of the data.
    bool silentChunks = false;
    // Chunks are kept but never acknowledged: only a resume tells the service what arrived.
    bool keepsWithoutAck = false;
    OtaService* service = nullptr;

    void reply(Json value)
    {
        // Zero delay still means a later turn of the event loop, so the service is never
        // re-entered from inside its own send call. With the service as context, a reply still
        // queued when the service is destroyed is dropped.
        QTimer::singleShot(0, service, [service = service, value] { service->handleResponse(value); });
    }

    void take(const QString& line)
    {
        lines.append(line);
        const Json message = Json::parse(line.toStdString());
        if (message.contains("OTA_ABORT")) {
            reply(Json { { "OTA_ABORTED", 1 } });
        } else if (message.contains("OTA_START")) {
            if (refuseStart) {
                reply(Json { { "OTA_ERROR", refuseStart->toStdString() } });
            } else if (answerStart) {
                reply(Json { { "OTA_READY", 1 }, { "CHUNK_SIZE", 4096 } });
            }
        } else if (message.contains("OTA_CHUNK")) {
            const int index = message["OTA_CHUNK"].get<int>();
            // The count falls with each unanswered try: a value of 2 loses the first two sends and
            // lets the third through. Under silentChunks it can drop below zero, which the > 0
            // test treats like zero.
            if (silentChunks || drops.value(index) > 0) {
                drops[index] = drops.value(index) - 1;
                return;
            }
            // A chunk that was already kept and is sent again is not appended twice, and one that
            // would leave a gap is not appended at all; both still reach the acknowledgement
            // below.
            if (index == lastChunk + 1) {
                assembled += QByteArray::fromBase64(QByteArray::fromStdString(message["DATA"].get<std::string>()));
                lastChunk = index;
            }
            if (!keepsWithoutAck) {
                reply(Json { { "OTA_ACK", index } });
            }
        } else if (message.contains("OTA_RESUME")) {
            if (resumable && !silentChunks) {
                // Before the first chunk is kept this reports -1, so the chunk after it is chunk
                // 0.
                reply(Json { { "OTA_RESUMABLE", "TRUE" }, { "LAST_CHUNK", lastChunk } });
            }
        } else if (message.contains("OTA_END")) {
            const QString digest = QString::fromLatin1(QCryptographicHash::hash(assembled, QCryptographicHash::Md5).toHex());
            // CHECKSUM_OK is true whatever arrived. What reflects the transfer is RECEIVED, the
            // digest of the assembled bytes.
            reply(Json { { "OTA_COMPLETE", 1 }, { "CHECKSUM_OK", true }, { "RECEIVED", digest.toStdString() } });
        }
    }
};

// The bytes run 7, 138, 18 and so on, and repeat after 251. As 4096 is not a multiple of 251,
// neighbouring chunks start at different points of the pattern (chunk 0 with 7, chunk 1 with 196),
// so chunks swapped or lost show up when the images are compared.
QByteArray sampleImage(int size)
{
    QByteArray image(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        image[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    return image;
}

// Size and checksum are taken from the image itself, so the manifest fits it until a test changes
// one of them.
FirmwareManifest manifestOf(const QByteArray& image)
{
    FirmwareManifest manifest;
    manifest.version = 20501;
    manifest.versionString = QStringLiteral("2.5.1");
    manifest.filename = QStringLiteral("sample.bin");
    manifest.size = image.size();
    manifest.checksum = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex());
    return manifest;
}

// Waits short enough for tests that must let them run out. The total limit stays long on purpose:
// thirteen misses at 20 ms for the chunk and 20 ms for the resume take about half a second, so the
// count of misses ends those updates and not the limit.
OtaTimings quick()
{
    OtaTimings timings;
    timings.abortWait = 30ms;
    timings.abortPause = 1ms;
    timings.readyWait = 40ms;
    timings.chunkWait = 20ms;
    timings.resumeWait = 20ms;
    timings.endPause = 1ms;
    timings.completeWait = 60ms;
    timings.totalLimit = 20s;
    return timings;
}

} // namespace

class tst_OtaService : public QObject
{
    Q_OBJECT

    static bool run(OtaService& service, ScriptedTarget& target)
    {
        // Must be set before the update starts, as reply uses it for the timer's context and as
        // the receiver.
        target.service = &service;
        // waitFor turns the event loop until the coroutine ends, which lets the queued replies
        // fire. The sender holds the target by reference, and the target outlives the wait.
        return QCoro::waitFor(service.startUpdate([&target](const QString& line) { target.take(line); }));
    }

private Q_SLOTS:
    void aWholeImageArrivesInOrderAndIsAccepted()
    {
        // Two full chunks of 4096 and a third of a single byte, so the short last chunk is covered
        // too.
        const QByteArray image = sampleImage(8193);
        OtaService service(quick());
        service.setManifest(manifestOf(image));
        service.setImageLoader([image](const QString&) { return std::optional<QByteArray>(image); });
        ScriptedTarget target;
        QList<int> chunksSeen;
        connect(&service, &OtaService::statusChanged, this, [&service, &chunksSeen](const OtaStatus& status) {
            if (status.phase == OtaPhase::transferring) {
                chunksSeen.append(status.chunksDone);
            }
            // Checked inside the signal: isBusy must already agree with the phase when listeners
            // hear of it.
            QCOMPARE(service.isBusy(), status.phase != OtaPhase::complete && status.phase != OtaPhase::error);
        });
        QVERIFY(run(service, target));
        QCOMPARE(service.status().phase, OtaPhase::complete);
        QCOMPARE(target.assembled, image);
        QCOMPARE(service.status().chunkLabel(), QStringLiteral("3 of 3"));
        QCOMPARE(chunksSeen, (QList<int> { 0, 1, 2, 3 }));
        QCOMPARE(target.lines.first(), QStringLiteral(R"({"OTA_ABORT":1})"));
        // Compared as whole text, which pins the order of the keys and the spacing as well as the
        // values.
        QCOMPARE(target.lines[1],
            QStringLiteral(R"({"OTA_START":1,"SIZE":8193,"CHECKSUM":"%1","VERSION":"2.5.1"})").arg(manifestOf(image).checksum));
        QVERIFY(target.lines[2].startsWith(QStringLiteral("{\"OTA_CHUNK\":0,\"DATA\":\"")));
        QCOMPARE(target.lines.last(), QStringLiteral(R"({"OTA_END":1})"));
        QVERIFY(!service.isBusy());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("linesSent");
        QTest::newRow("placeholder manifest") << "size0" << "No valid firmware manifest loaded" << 0;
        QTest::newRow("image one byte short")
            << "short"
            << "Firmware integrity check failed \u2014 size mismatch: manifest 8193, actual 8192. The bundled binary does "
               "not match manifest.json; not flashing."
            << 0;
        // Two lines are the opening OTA_ABORT and the OTA_START itself; the rows above expect 0
        // because the image is turned down before anything is sent.
        QTest::newRow("no answer to OTA_START") << "silentStart" << "Target did not respond to OTA_START" << 2;
        QTest::newRow("OTA_START refused") << "refuseStart" << "Target rejected OTA_START: LOW_BATTERY" << 2;
        // -1 leaves the total unchecked; the test counts chunk and resume lines separately
        // instead. The message counts from one, so chunk index 0 reads 1/3.
        QTest::newRow("thirteen misses") << "stall" << "OTA stalled at chunk 1/3" << -1;
    }

    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(int, linesSent);
        const QByteArray image = sampleImage(8193);
        OtaService service(quick());
        FirmwareManifest manifest = manifestOf(image);
        if (kind == QLatin1String("size0")) {
            manifest.size = 0;
        }
        service.setManifest(manifest);
        // The manifest still describes the full 8193 bytes, so the loader's 8192 are what causes
        // the mismatch.
        const QByteArray loaded = kind == QLatin1String("short") ? image.chopped(1) : image;
        service.setImageLoader([loaded](const QString&) { return std::optional<QByteArray>(loaded); });
        ScriptedTarget target;
        target.answerStart = kind != QLatin1String("silentStart");
        if (kind == QLatin1String("refuseStart")) {
            target.refuseStart = QStringLiteral("LOW_BATTERY");
        }
        target.silentChunks = kind == QLatin1String("stall");
        QVERIFY(!run(service, target));
        QCOMPARE(service.status().phase, OtaPhase::error);
        QCOMPARE(service.status().errorMessage, std::optional<QString>(message));
        if (linesSent >= 0) {
            QCOMPARE(target.lines.size(), linesSent);
        } else {
            // Thirteen attempts, each with its resume request, and not a fourteenth.
            QCOMPARE(target.lines.filter(QStringLiteral("\"OTA_CHUNK\":0")).size(), 13);
            QCOMPARE(target.lines.filter(QStringLiteral("OTA_RESUME")).size(), 13);
        }
        QVERIFY(!service.isBusy());
    }

    void aDroppedChunkIsResumedAfterTheTargetsLastOne()
    {
        const QByteArray image = sampleImage(5 * 4096);
        OtaService service(quick());
        service.setManifest(manifestOf(image));
        service.setImageLoader([image](const QString&) { return std::optional<QByteArray>(image); });
        ScriptedTarget target;
        // Chunk 2 goes unanswered twice. Both times the target names chunk 1 as its last, the
        // service goes back to 1 + 1 = 2, and the third send is acknowledged; hence two resync
        // lines in the log.
        target.drops.insert(2, 2);
        test::LogCapture log;
        QVERIFY(run(service, target));
        QCOMPARE(target.assembled, image);
        QCOMPARE(log.count(QStringLiteral("[OtaService] Resynced to chunk 2 (board LAST_CHUNK 1)")), 2);
    }

    // A resync carries the transfer on from the target's last chunk, yet only an acknowledgement
    // clears the count of unanswered attempts: thirteen in a row end the update as stalled, whether
    // the resyncs moved on or named the same chunk again.
    void aResyncDoesNotClearTheMisses_data()
    {
        QTest::addColumn<bool>("progressing");
        QTest::addColumn<QString>("message");
        // Chunks 0 to 12 are kept in thirteen unacknowledged sends; the last resume moves on to
        // index 13, shown as 14.
        QTest::newRow("every chunk kept, none acknowledged")
            << true << QStringLiteral("OTA stalled at chunk 14/20");
        QTest::newRow("the resume names the chunk before, again and again")
            << false << QStringLiteral("OTA stalled at chunk 2/20");
    }

    void aResyncDoesNotClearTheMisses()
    {
        QFETCH(bool, progressing);
        QFETCH(QString, message);
        const QByteArray image = sampleImage(20 * 4096);
        OtaService service(quick());
        service.setManifest(manifestOf(image));
        service.setImageLoader([image](const QString&) { return std::optional<QByteArray>(image); });
        ScriptedTarget target;
        if (progressing) {
            target.keepsWithoutAck = true;
        } else {
            // Far more drops than the thirteen attempts, so chunk 1 is never kept and each resume
            // names chunk 0.
            target.drops.insert(1, 100);
        }
        QVERIFY(!run(service, target));
        QCOMPARE(service.status().phase, OtaPhase::error);
        QCOMPARE(service.status().errorMessage, std::optional<QString>(message));
        if (progressing) {
            // Each chunk went once, the resume after it moving the transfer on, thirteen in all.
            QCOMPARE(target.lines.filter(QStringLiteral("\"OTA_CHUNK\"")).size(), 13);
            QCOMPARE(target.assembled, image.left(13 * 4096));
        } else {
            // The comma matters: without it the filter would also match chunks 10 to 19.
            QCOMPARE(target.lines.filter(QStringLiteral("\"OTA_CHUNK\":1,")).size(), 13);
        }
    }

    void theWholeUpdateLimitEndsIt()
    {
        const QByteArray image = sampleImage(4096 * 40);
        OtaTimings timings = quick();
        // Room for one or two rounds of 20 ms chunk wait and 20 ms resume wait, so the limit
        // strikes long before the thirteenth miss.
        timings.totalLimit = 60ms;
        OtaService service(timings);
        service.setManifest(manifestOf(image));
        service.setImageLoader([image](const QString&) { return std::optional<QByteArray>(image); });
        ScriptedTarget target;
        target.silentChunks = true;
        QVERIFY(!run(service, target));
        QCOMPARE(service.status().errorMessage, std::optional<QString>(QStringLiteral("Update timed out")));
        QVERIFY(target.lines.filter(QStringLiteral("OTA_CHUNK")).size() < 13);
    }

    void aSecondStartWhileBusyIsRefused()
    {
        const QByteArray image = sampleImage(4096 * 3);
        OtaService service(quick());
        service.setManifest(manifestOf(image));
        service.setImageLoader([image](const QString&) { return std::optional<QByteArray>(image); });
        ScriptedTarget target;
        target.service = &service;
        test::LogCapture log;
        // The coroutine runs at once up to its first suspension, so the service is busy before the
        // event loop turns. The task is kept and awaited further down, after the second start has
        // been refused.
        QCoro::Task<bool> first = service.startUpdate([&target](const QString& line) { target.take(line); });
        QVERIFY(service.isBusy());
        QVERIFY(!QCoro::waitFor(service.startUpdate([](const QString&) {})));
        QVERIFY(log.contains(QStringLiteral("[OtaService] Update already in progress")));
        QVERIFY(QCoro::waitFor(std::move(first)));
        // The refused start must leave the first transfer undisturbed.
        QCOMPARE(target.assembled, image);
        service.resetToIdle();
        QCOMPARE(service.status().phase, OtaPhase::idle);
    }

    void flagsAndLabels()
    {
        for (const Json& yes : { Json(true), Json(1), Json("TRUE"), Json("1") }) {
            QVERIFY(isTruthy(yes));
        }
        // Among numbers 2 is not accepted, so the rule is not simply nonzero.
        for (const Json& no : { Json(false), Json(2), Json("yes"), Json(nullptr) }) {
            QVERIFY(!isTruthy(no));
        }
        OtaStatus status;
        status.totalBytes = 200;
        status.bytesSent = 85;
        QCOMPARE(status.progressLabel(), QStringLiteral("42.5%"));
        status.startedAt = QDateTime(QDate(2026, 1, 1), QTime(10, 0, 0));
        // Minutes do not roll over into hours: 1 h 15 min is 75:00.
        QCOMPARE(status.elapsedLabel(QDateTime(QDate(2026, 1, 1), QTime(11, 15, 0))), QStringLiteral("75:00"));
        QCOMPARE(status.elapsedLabel(QDateTime(QDate(2026, 1, 1), QTime(10, 3, 7))), QStringLiteral("03:07"));
    }
};

// The include below brings in the meta-object code that Q_OBJECT needs when its class is declared
// in a source file.
TARVEX_TEST_MAIN(tst_OtaService)
#include "tst_ota_service.moc"
