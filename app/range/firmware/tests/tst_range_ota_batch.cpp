/*
 * Drives the batch against scripted lanes with waits of a few milliseconds and checks what each
 * target ends up showing. ScriptedLanes stands in for the sockets: the batch's send action calls
 * it, and it queues answers back into handleLaneOtaReply. The data rows put one fault on the first
 * lane and keep the second healthy, which shows that a failure stays with its own target. Two
 * further tests end a batch early, by cancelling and by destroying it, and check that the resume
 * action still runs. The last one covers the time and flag helpers.
 */
#include "range/firmware/range_ota_batch.h"

#include "tests/support/test_runner.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

using namespace tarvex;
using namespace tarvex::range::firmware;
using namespace std::chrono_literals;

namespace
{

// Lane targets answering from a script; each assembles the chunks it takes in order.
struct ScriptedLanes {
    // The defaults describe a healthy lane. For ackOffsetOnce and dropAtChunk -1 means off, as no
    // chunk has that index.
    struct Lane {
        QByteArray assembled;
        int lastChunk = -1;
        bool endWithErrorOnly = false;
        bool silentStart = false;
        int ackOffsetOnce = -1; // acknowledges this chunk with the previous index, once
        int dropAtChunk = -1; // the lane's socket goes at this chunk, for downForMs
        int downForMs = 0;
        QElapsedTimer down;
        QStringList received;
    };
    QHash<QString, Lane> lanes;
    RangeOtaBatch* batch = nullptr;
    QStringList order;

    void reply(const QString& address, Json value)
    {
        // The answer is queued so that it arrives after send has returned, as it would from a
        // socket. With the batch as context object, an answer still queued when the batch is
        // destroyed is discarded.
        QTimer::singleShot(0, batch, [b = batch, address, value] { b->handleLaneOtaReply(address, value); });
    }

    bool send(const QString& address, const Json& message)
    {
        if (!lanes.contains(address)) {
            return false;
        }
        Lane& lane = lanes[address];
        // Clearing dropAtChunk makes the outage happen once; without that, the resend of the same
        // chunk would start it again. The timer starts before the check below, so this very chunk
        // is already lost.
        if (lane.dropAtChunk >= 0 && message.contains("OTA_CHUNK") && message["OTA_CHUNK"].get<int>() == lane.dropAtChunk) {
            lane.dropAtChunk = -1;
            lane.down.start();
        }
        if (lane.down.isValid() && lane.down.elapsed() < lane.downForMs) {
            return false;
        }
        const QString key = QString::fromStdString(message.begin().key());
        lane.received.append(key);
        // Runs of messages to the same lane collapse into one entry, so two lanes served in turn
        // give two entries, and any interleaving would give more.
        if (order.isEmpty() || order.last() != address) {
            order.append(address);
        }
        // A stray reply of another lane must never complete this lane's wait.
        reply(QStringLiteral("127.0.0.99"), Json { { "OTA_READY", 1 }, { "OTA_ACK", 0 } });
        if (message.contains("OTA_ABORT")) {
            reply(address, Json { { "OTA_ABORTED", 1 } });
        } else if (message.contains("OTA_START")) {
            // A silent start is accepted but never answered, unlike an unknown lane, where send
            // itself fails. Both must end in the same failure text.
            if (!lane.silentStart) {
                reply(address, Json { { "OTA_READY", 1 }, { "CHUNK_SIZE", 4096 } });
            }
        } else if (message.contains("OTA_CHUNK")) {
            const int index = message["OTA_CHUNK"].get<int>();
            // Just the next chunk in line is stored; a repeated one is acknowledged but not
            // appended. That is why the assembled bytes can equal the image even after resends.
            if (index == lane.lastChunk + 1) {
                lane.assembled += QByteArray::fromBase64(QByteArray::fromStdString(message["DATA"].get<std::string>()));
                lane.lastChunk = index;
            }
            // The chunk is stored but acknowledged under the previous index. For 7 the batch
            // receives 6, asks to resume, hears LAST_CHUNK 7 and goes on with 8.
            if (index == lane.ackOffsetOnce) {
                lane.ackOffsetOnce = -1;
                reply(address, Json { { "OTA_ACK", index - 1 } });
            } else {
                reply(address, Json { { "OTA_ACK", index } });
            }
        } else if (message.contains("OTA_RESUME")) {
            reply(address, Json { { "OTA_RESUMABLE", "True" }, { "LAST_CHUNK", lane.lastChunk } });
        } else if (message.contains("OTA_END")) {
            if (lane.endWithErrorOnly) {
                reply(address, Json { { "OTA_ERROR", "CRC" } });
            } else {
                reply(address, Json { { "OTA_COMPLETE", 1 }, { "CHECKSUM_OK", "TRUE" } });
            }
        }
        return true;
    }
};

QByteArray sampleImage(int size)
{
    QByteArray image(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        // The pattern repeats after 251 bytes, which does not divide 4096, so the full chunks of
        // the test image differ and a swapped or doubled one would show in the comparison.
        image[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    return image;
}

RangeOtaTarget laneTarget(const QString& address, const QString& label)
{
    RangeOtaTarget target;
    target.address = address;
    target.label = label;
    return target;
}

RangeOtaTimings quick()
{
    // The values follow the field order of RangeOtaTimings: abort 20, pause 1, ready 60, chunk 40,
    // resume 20, end 60, reboot pause 1 and ticker 5 milliseconds.
    return RangeOtaTimings { 20ms, 1ms, 60ms, 40ms, 20ms, 60ms, 1ms, 5ms };
}

} // namespace

class tst_RangeOtaBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fault column selects what goes wrong on the first lane; firstStatus is the text its card
    // must show in the end.
    void batch_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("firstStatus");
        QTest::newRow("clean") << QString() << "Complete";
        QTest::newRow("ack of another chunk resyncs") << "offset" << "Complete";
        QTest::newRow("end answered by an error") << "enderror" << "Checksum verification failed on target";
        QTest::newRow("start never answered") << "silent" << "No OTA_READY response";
        QTest::newRow("no socket for the lane") << "nosocket" << "No OTA_READY response";
        // Shorter than thirteen chunk and resume waits, as the single-target update rides it out.
        QTest::newRow("lane drops mid-transfer and comes back") << "drop" << "Complete";
    }

    void batch()
    {
        QFETCH(QString, fault);
        QFETCH(QString, firstStatus);
        // Gives 36964 bytes, so ten chunks with a last one of 100 bytes, which covers the short
        // final slice.
        const QByteArray image = sampleImage(4096 * 9 + 100);
        RangeOtaBatch batch(quick());
        ScriptedLanes lanes;
        lanes.batch = &batch;
        lanes.lanes.insert(QStringLiteral("127.0.0.3"), {});
        if (fault != QStringLiteral("nosocket")) {
            ScriptedLanes::Lane first;
            first.endWithErrorOnly = fault == QStringLiteral("enderror");
            first.silentStart = fault == QStringLiteral("silent");
            first.ackOffsetOnce = fault == QStringLiteral("offset") ? 7 : -1;
            first.dropAtChunk = fault == QStringLiteral("drop") ? 4 : -1;
            // Each missed chunk costs about 40 + 20 = 60 ms, so 400 ms of outage is roughly seven
            // misses, under the thirteen that end a lane. Rows without a drop never start the
            // timer, so the value has no effect there.
            first.downForMs = 400;
            lanes.lanes.insert(QStringLiteral("127.0.0.2"), first);
        }
        QStringList events;
        QList<RangeOtaTarget> targets { laneTarget(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 1")),
            laneTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 2")) };
        QCoro::waitFor(batch.runOtaBatch(
            image, QStringLiteral("V2.5.1"),
            [&] {
                batch.setPaused(true);
                events.append(QStringLiteral("pause"));
            },
            [&] {
                batch.setPaused(false);
                events.append(QStringLiteral("resume"));
            },
            [&](const QString& address, const Json& message) {
                events.append(QStringLiteral("send"));
                return lanes.send(address, message);
            },
            targets));
        QCOMPARE(batch.status(), OtaBatchStatus::complete);
        QVERIFY(!batch.isUpdating());
        QCOMPARE(events.first(), QStringLiteral("pause"));
        QCOMPARE(events.last(), QStringLiteral("resume"));
        // Exactly one resume: the normal end calls it and must leave the exit guard nothing to
        // call.
        QCOMPARE(events.count(QStringLiteral("resume")), 1);
        QCOMPARE(batch.targets().at(0).statusText(), firstStatus);
        // One target after the other, and a failure never stops the next one.
        QCOMPARE(batch.targets().at(1).statusText(), QStringLiteral("Complete"));
        QCOMPARE(lanes.lanes[QStringLiteral("127.0.0.3")].assembled, image);
        // In these rows the first lane received the whole image, the end error included, since it
        // comes after the last chunk. The other two never get past the start, so they have no
        // bytes to compare.
        if (fault.isEmpty() || fault == QStringLiteral("offset") || fault == QStringLiteral("enderror")
            || fault == QStringLiteral("drop")) {
            QCOMPARE(lanes.lanes[QStringLiteral("127.0.0.2")].assembled, image);
            QCOMPARE(lanes.order, QStringList({ "127.0.0.2", "127.0.0.3" }));
        }
        if (fault == QStringLiteral("offset")) {
            QVERIFY(lanes.lanes[QStringLiteral("127.0.0.2")].received.contains(QStringLiteral("OTA_RESUME")));
        }
    }

    void cancelDuringChunkWaitResumes()
    {
        // A chunk wait of 5 seconds that nobody answers leaves cancelling as the way out. The
        // abort also goes unanswered and simply runs out after 20 ms.
        RangeOtaBatch batch(RangeOtaTimings { 20ms, 1ms, 60ms, 5000ms, 20ms, 60ms, 1ms, 5ms });
        int resumes = 0;
        bool chunkSent = false;
        auto run = batch.runOtaBatch(
            sampleImage(9000), QStringLiteral("V2.5.1"), [&] { batch.setPaused(true); },
            [&] {
                batch.setPaused(false);
                ++resumes;
            },
            [&](const QString& address, const Json& message) {
                if (message.contains("OTA_START")) {
                    QTimer::singleShot(0, &batch, [&batch, address] { batch.handleLaneOtaReply(address, Json { { "OTA_READY", 1 } }); });
                }
                chunkSent = chunkSent || message.contains("OTA_CHUNK");
                return true;
            },
            { laneTarget(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 1")),
                laneTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 2")) });
        QTRY_VERIFY(chunkSent);
        QVERIFY(batch.isUpdating());
        batch.cancelOtaBatch();
        QCoro::waitFor(std::move(run));
        QCOMPARE(batch.status(), OtaBatchStatus::cancelled);
        QCOMPARE(batch.targets().at(0).statusText(), QStringLiteral("Cancelled"));
        // The second target was never begun, so it keeps its waiting text and does not count as
        // cancelled.
        QCOMPARE(batch.targets().at(1).statusText(), QStringLiteral("Waiting..."));
        QCOMPARE(resumes, 1);
        QVERIFY(!batch.isUpdating());
    }

    void destroyedMidBatchResumes()
    {
        // With a long ready wait and no answers, the batch is certain to be suspended on OTA_START
        // when it is destroyed.
        auto batch = std::make_unique<RangeOtaBatch>(RangeOtaTimings { 20ms, 1ms, 5000ms, 5000ms, 20ms, 60ms, 1ms, 5ms });
        // The pause state lives in a local here, because the batch's own flag cannot be read once
        // it is destroyed.
        bool paused = false;
        bool started = false;
        auto run = batch->runOtaBatch(
            sampleImage(9000), QStringLiteral("V2.5.1"), [&] { paused = true; }, [&] { paused = false; },
            [&](const QString&, const Json& message) {
                started = started || message.contains("OTA_START");
                return true;
            },
            { laneTarget(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 1")) });
        QTRY_VERIFY(started);
        QVERIFY(paused);
        batch.reset();
        QCoro::waitFor(std::move(run));
        QVERIFY(!paused);
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("five targets") << qint64(5 * 360) << "30:00";
        QTest::newRow("three targets") << qint64(3 * 360) << "18:00";
        QTest::newRow("seconds padded") << qint64(67) << "1:07";
    }

    void texts()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatMinutesSeconds(seconds), text);
        for (const Json& yes : { Json(true), Json(1), Json("TRUE") }) {
            QVERIFY(isAcceptedFlag(yes));
        }
        // The text "1" is refused although the number 1 is accepted, and other numbers such as 2
        // are refused too.
        for (const Json& no : { Json(false), Json("1"), Json(2), Json(nullptr) }) {
            QVERIFY(!isAcceptedFlag(no));
        }
    }
};

TARVEX_TEST_MAIN(tst_RangeOtaBatch)
#include "tst_range_ota_batch.moc"
