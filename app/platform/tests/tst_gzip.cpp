/*
 * Packs byte arrays with gzipCompress and reads them back with gunzip, in memory except where a
 * gzip program on the machine is asked to check the result. Slots ending in _data fill a table,
 * and the slot of the same name without the suffix runs once per row and fetches its columns.
 * Accepted input is compared with the bytes expected, while refused input has to end in a
 * GzipError.
 */
#include "platform/gzip.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_Gzip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrips_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("{\"version\":1}");
        QTest::newRow("repetitive") << QByteArray(300000, 'a');
        QByteArray noise(70000, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run. The top byte is taken because the low
        // bits of such a generator repeat after short periods, which would compress. 70000 bytes
        // also exceed the 65535 that one stored deflate block can hold.
        quint32 state = 2026;
        for (char& byte : noise) {
            state = state * 1664525u + 1013904223u;
            byte = char(state >> 24);
        }
        QTest::newRow("incompressible") << noise;
    }
    void roundTrips()
    {
        QFETCH(QByteArray, data);
        const QByteArray packed = tarvex::gzipCompress(data);
        QCOMPARE(tarvex::gunzip(packed), data);
    }

    void writesOneBareMember()
    {
        const QByteArray packed = tarvex::gzipCompress(QByteArray("hello hello hello"));
        // The fixed header takes 10 bytes and the trailer 8, so anything above 18 is compressed
        // data.
        QVERIFY(packed.size() > 18);
        QCOMPARE(quint8(packed.at(0)), quint8(0x1f));
        QCOMPARE(quint8(packed.at(1)), quint8(0x8b));
        QCOMPARE(quint8(packed.at(2)), quint8(8));
        // No name, comment, extra field or header check.
        QCOMPARE(quint8(packed.at(3)), quint8(0));
        const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
        // Without the program the test ends here, passed on the header bytes alone.
        if (gzip.isEmpty()) {
            return;
        }
        QProcess test;
        test.start(gzip, { QStringLiteral("-t") });
        test.write(packed);
        // The program reads its input to the end, so with the channel open it would wait and the
        // 10 seconds would run out.
        test.closeWriteChannel();
        QVERIFY(test.waitForFinished(10000));
        QCOMPARE(test.exitCode(), 0);
    }

    void readsMembersInARow()
    {
        const QByteArray packed = tarvex::gzipCompress("ab") + tarvex::gzipCompress("cd");
        QCOMPARE(tarvex::gunzip(packed), QByteArray("abcd"));
    }

    void refusesDamagedStreams_data()
    {
        QTest::addColumn<QByteArray>("packed");
        const QByteArray good = tarvex::gzipCompress(QByteArray(5000, 'x') + "tail");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not gzip") << QByteArray("{\"version\":1}");
        // Cuts into the 8-byte trailer: the compressed data is whole, but only 2 trailer bytes
        // remain.
        QTest::newRow("truncated") << good.left(good.size() - 6);
        QTest::newRow("header only") << good.left(10);
        QByteArray flipped = good;
        // The fifth byte from the end is the last one of the stored CRC-32, so the data still
        // inflates in full before the check fails.
        flipped[flipped.size() - 5] = char(flipped.at(flipped.size() - 5) ^ 0x55);
        QTest::newRow("bad length") << flipped;
        // A further member may follow the first, as readsMembersInARow shows, but other bytes may
        // not.
        QTest::newRow("garbage after member") << good + "garbage";
    }
    void refusesDamagedStreams()
    {
        QFETCH(QByteArray, packed);
        QVERIFY_THROWS_EXCEPTION(tarvex::GzipError, tarvex::gunzip(packed));
    }

    void boundsTheInflatedSize_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("below") << qsizetype(1000) << qsizetype(1001) << true;
        QTest::newRow("exactly") << qsizetype(1 << 20) << qsizetype(1 << 20) << true;
        QTest::newRow("one past") << qsizetype((1 << 20) + 1) << qsizetype(1 << 20) << false;
        // 64 MiB of zeros pack into far less than the 1 MiB bound, so the refusal has to come from
        // the inflated size.
        QTest::newRow("bomb") << qsizetype(64 << 20) << qsizetype(1 << 20) << false;
    }
    void boundsTheInflatedSize()
    {
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, bound);
        QFETCH(bool, accepted);
        const QByteArray packed = tarvex::gzipCompress(QByteArray(size, '\0'));
        if (accepted) {
            QCOMPARE(tarvex::gunzip(packed, bound).size(), size);
        } else {
            QVERIFY_THROWS_EXCEPTION(tarvex::GzipError, tarvex::gunzip(packed, bound));
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Gzip)
#include "tst_gzip.moc"
