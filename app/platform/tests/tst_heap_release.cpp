/*
 * Plays scripted arrivals and quiets to a BurstHeapRelease and counts how often its callback runs,
 * then checks on a real heap that releaseFreedHeap lowers the memory the process holds. The first
 * part depends on timing, so the steps wait in the event loop. The second reads the resident size
 * from /proc before and after the call.
 */
#include "platform/heap_release.h"

#include <QFile>
#include <QTest>

#include <memory>
#include <vector>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested in a branch of its own because a preprocessor without __has_feature could not parse the
// call within one combined condition.
#define TARVEX_TEST_UNDER_ASAN 1
#endif
#endif

namespace
{

// Takes the number out of a line such as "VmRSS:   1234 kB": the 6 characters of the label go, the
// rest is trimmed and its first word, 1234, is the result. Gives -1 when the file or the line is
// not there.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

} // namespace

class tst_HeapRelease : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Steps: 'a' one arrival, 'q' none held, 'w' the delay passes.
    void releasesOnceABurstIsOver_data()
    {
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<int>("releases");
        QTest::newRow("a burst, then quiet") << QByteArray("aaaaqw") << 1;
        QTest::newRow("fewer than a burst") << QByteArray("aaaqw") << 0;
        QTest::newRow("a burst still held") << QByteArray("aaaaw") << 0;
        // Two arrivals before the first quiet and two after it reach the threshold of 4 together.
        QTest::newRow("arrivals between quiets add up") << QByteArray("aaqwaaqw") << 1;
        QTest::newRow("an arrival within the delay puts it off") << QByteArray("aaaaqaw") << 0;
        QTest::newRow("and the next quiet releases") << QByteArray("aaaaqaqw") << 1;
        QTest::newRow("once for a burst") << QByteArray("aaaaqwqw") << 1;
        QTest::newRow("two bursts, two releases") << QByteArray("aaaaqwaaaaqw") << 2;
    }
    void releasesOnceABurstIsOver()
    {
        QFETCH(QByteArray, steps);
        QFETCH(int, releases);
        int released = 0;
        // Four arrivals make a burst, and the release follows 30 ms after the quiet.
        tarvex::BurstHeapRelease watch(4, 30, [&released] { ++released; });
        for (const char step : steps) {
            if (step == 'a') {
                watch.arrived();
            } else if (step == 'q') {
                watch.quiet();
            } else {
                // Four times the delay, which leaves a slow machine room for the timer to fire.
                QTest::qWait(120);
                QVERIFY(!watch.pending());
            }
        }
        QCOMPARE(released, releases);
    }

    void releasesOnlyWhatIsFree()
    {
        // More free than any heap has: nothing to do.
        QVERIFY(!tarvex::releaseFreedHeap(std::size_t(1) << 50));
#if defined(TARVEX_TEST_UNDER_ASAN)
        QSKIP("the sanitizer's allocator keeps its own heap");
#endif
        // Many small blocks freed below one still in use: glibc keeps them mapped until asked.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 400000; ++i) {
            blocks.push_back(std::make_unique<char[]>(200));
            // Writing to the block makes its page resident; untouched pages might never show in
            // the measurement.
            blocks.back()[0] = char(i);
        }
        auto above = std::make_unique<char[]>(200);
        blocks.clear();
        blocks.shrink_to_fit();
        const long before = residentKb();
        QVERIFY(tarvex::releaseFreedHeap());
        const long after = residentKb();
        // The blocks hold 400000 * 200 bytes, about 78000 kB, and a little over half of that has
        // to go. If the size could not be read, both values are -1 and the check fails.
        QVERIFY2(before - after > 40 * 1024, qPrintable(QStringLiteral("%1 kB before, %2 kB after").arg(before).arg(after)));
        above.reset();
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_HeapRelease)
#include "tst_heap_release.moc"
