#include "host/allocator_tuning.h"

#include "tests/support/memory_sanitizer.h"
#include "tests/support/test_runner.h"
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{

constexpr qsizetype k720pFrame = qsizetype(1280) * 720 * 4;
constexpr qsizetype k1080pFrame = qsizetype(1920) * 1080 * 4;
// A message carrying a 1080p frame grows its buffer to the next power of two.
constexpr qsizetype k1080pMessage = qsizetype(16) * 1024 * 1024 + 64;
constexpr qsizetype kMegabyte = 1024 * 1024;

#if defined(__GLIBC__)
// Blocks written through, as a frame is, so that their pages are really in.
std::vector<void*> allocateTouched(qsizetype size, int count)
{
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        void* block = std::malloc(size_t(size));
        if (block != nullptr) {
            std::memset(block, 0x5a, size_t(size));
        }
        blocks.push_back(block);
    }
    return blocks;
}

void freeAll(std::vector<void*>& blocks)
{
    for (void* block : blocks) {
        std::free(block);
    }
    blocks.clear();
}
#endif

} // namespace

class tst_AllocatorTuning : public QObject
{
    Q_OBJECT

private slots:
    // The tuning is glibc's; elsewhere the checks below are skipped with it.
    void initTestCase()
    {
#if !defined(__GLIBC__)
        QSKIP("the tuning is glibc's");
#endif
#ifdef TARVEX_MEMORY_IS_SANITIZED
        QSKIP("AddressSanitizer's allocator stands in for glibc's: its heap is not the one tuned");
#endif
        tarvex::host::keepLargeBuffersInHeap();
    }

    void freedFramesStayInTheHeap_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<int>("count");
        QTest::newRow("720p frame") << k720pFrame << 1;
        QTest::newRow("1080p frame") << k1080pFrame << 1;
        QTest::newRow("1080p message") << k1080pMessage << 1;
        QTest::newRow("a 1080p frame's image, message and copy at once") << k1080pFrame << 3;
        QTest::newRow("two 1080p messages at once") << k1080pMessage << 2;
    }

    // Neither mapped on its own nor handed back when freed: the next frame finds the pages there.
    void freedFramesStayInTheHeap()
    {
        QFETCH(qsizetype, size);
        QFETCH(int, count);
#if defined(__GLIBC__)
        const struct mallinfo2 before = mallinfo2();
        std::vector<void*> blocks = allocateTouched(size, count);
        const struct mallinfo2 during = mallinfo2();
        freeAll(blocks);
        const struct mallinfo2 after = mallinfo2();
        QCOMPARE(during.hblks, before.hblks);
        QVERIFY(during.uordblks >= before.uordblks + size_t(size) * count);
        // The heap's size changes only when it grows or is trimmed.
        QCOMPARE(after.arena, during.arena);
        QVERIFY(after.fordblks >= size_t(size) * count);
#endif
    }

    // A long film allocates and frees the same blocks thousands of times: the heap must not creep.
    void frameAfterFrameReusesTheSameMemory()
    {
#if defined(__GLIBC__)
        std::vector<void*> first = allocateTouched(k1080pFrame, 3);
        freeAll(first);
        const size_t settled = mallinfo2().arena;
        for (int frame = 0; frame < 200; ++frame) {
            std::vector<void*> blocks = allocateTouched(k1080pFrame, 3);
            freeAll(blocks);
        }
        QCOMPARE(mallinfo2().arena, settled);
#endif
    }

    // What the process keeps unused is bounded: more than a few frames freed at once go back.
    void givesBackMoreThanAFewFrames()
    {
#if defined(__GLIBC__)
        const struct mallinfo2 before = mallinfo2();
        std::vector<void*> blocks = allocateTouched(k1080pFrame, 12);
        const struct mallinfo2 during = mallinfo2();
        QCOMPARE(during.hblks, before.hblks);
        QVERIFY(during.uordblks >= before.uordblks + size_t(k1080pFrame) * 12);
        freeAll(blocks);
        const size_t unused = mallinfo2().fordblks;
        QVERIFY2(unused <= size_t(64 * kMegabyte), qPrintable(QStringLiteral("%1 MB kept unused").arg(unused / kMegabyte)));
#endif
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AllocatorTuning)
#include "tst_allocator_tuning.moc"
