#include "platform/readiness_set.h"

#include <QTemporaryFile>
#include <QTest>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include "tests/support/test_runner.h"

using tarvex::ReadinessSet;

namespace
{

constexpr int kGuardMs = 5000;

// A pipe whose read end can be made ready by writing a byte to the other.
struct Pipe {
    std::array<int, 2> fds { -1, -1 };
    Pipe() { QVERIFY(::pipe2(fds.data(), O_NONBLOCK | O_CLOEXEC) == 0); }
    ~Pipe() { closeBoth(); }
    int reader() const { return fds[0]; }
    void poke() const { QCOMPARE(::write(fds[1], "x", 1), ssize_t(1)); }
    void drain() const
    {
        char buffer[64];
        while (::read(fds[0], buffer, sizeof(buffer)) > 0) {
        }
    }
    void closeBoth()
    {
        for (int& fd : fds) {
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
        }
    }
};

} // namespace

class tst_ReadinessSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsWhatIsReadyUntilItIsTaken()
    {
        ReadinessSet set;
        Pipe a;
        Pipe b;
        int aCalls = 0;
        int bCalls = 0;
        QVERIFY(set.watch(a.reader(), EPOLLIN, [&](std::uint32_t events) {
            QVERIFY((events & EPOLLIN) != 0);
            ++aCalls;
            a.drain();
        }));
        QVERIFY(set.watch(b.reader(), EPOLLIN, [&](std::uint32_t) { ++bCalls; }));
        QCOMPARE(set.size(), 2);
        a.poke();
        QVERIFY(QTest::qWaitFor([&] { return aCalls == 1; }, kGuardMs));
        QTest::qWait(20);
        // Taken at once: told once. The other was never ready.
        QCOMPARE(aCalls, 1);
        QCOMPARE(bCalls, 0);
        // Level-triggered: what is not taken is told again on the next passes.
        b.poke();
        QVERIFY(QTest::qWaitFor([&] { return bCalls >= 3; }, kGuardMs));
        // No interest: no more telling, though the bytes are still there.
        QVERIFY(set.modify(b.reader(), 0));
        const int told = bCalls;
        QTest::qWait(20);
        QCOMPARE(bCalls, told);
        QVERIFY(set.modify(b.reader(), EPOLLIN));
        QVERIFY(QTest::qWaitFor([&] { return bCalls > told; }, kGuardMs));
        set.remove(b.reader());
        QVERIFY(!set.contains(b.reader()));
        const int removedAt = bCalls;
        QTest::qWait(20);
        QCOMPARE(bCalls, removedAt);
    }

    // Two descriptors ready in one pass: the first's handler removes the second, or removes it and
    // watches a new descriptor under its number. The old event reaches neither.
    void anEventOfARemovedWatchIsDropped_data()
    {
        QTest::addColumn<bool>("reuseNumber");
        QTest::newRow("removed") << false;
        QTest::newRow("removed, its number watched again") << true;
    }

    void anEventOfARemovedWatchIsDropped()
    {
        QFETCH(bool, reuseNumber);
        ReadinessSet set;
        Pipe first;
        auto second = std::make_unique<Pipe>();
        std::unique_ptr<Pipe> third;
        int secondCalls = 0;
        int thirdCalls = 0;
        int firstCalls = 0;
        int secondNumber = second->reader();
        const auto onSecond = [&](std::uint32_t) { ++secondCalls; };
        const auto onFirst = [&](std::uint32_t) {
            ++firstCalls;
            first.drain();
            if (!set.contains(secondNumber)) {
                return;
            }
            set.remove(secondNumber);
            second->closeBoth();
            if (reuseNumber) {
                // The lowest free number: the one just closed.
                third = std::make_unique<Pipe>();
                QCOMPARE(third->reader(), secondNumber);
                QVERIFY(set.watch(third->reader(), EPOLLIN, [&](std::uint32_t) {
                    ++thirdCalls;
                    third->drain();
                }));
            }
        };
        QVERIFY(set.watch(first.reader(), EPOLLIN, onFirst));
        QVERIFY(set.watch(second->reader(), EPOLLIN, onSecond));
        // The first is watched first, and the kernel reports them in the order they became ready.
        first.poke();
        second->poke();
        QVERIFY(QTest::qWaitFor([&] { return firstCalls == 1; }, kGuardMs));
        QTest::qWait(20);
        QCOMPARE(secondCalls, 0);
        QCOMPARE(thirdCalls, 0);
        if (reuseNumber) {
            third->poke();
            QVERIFY(QTest::qWaitFor([&] { return thirdCalls == 1; }, kGuardMs));
        }
    }

    void refusesWhatTheKernelCannotWatch()
    {
        ReadinessSet set;
        QTemporaryFile file;
        QVERIFY(file.open());
        QVERIFY(!set.watch(file.handle(), EPOLLIN, [](std::uint32_t) {}));
        QCOMPARE(errno, EPERM);
        QCOMPARE(set.size(), 0);
        Pipe pipe;
        QVERIFY(set.watch(pipe.reader(), EPOLLIN, [](std::uint32_t) {}));
        QVERIFY(!set.watch(pipe.reader(), EPOLLIN, [](std::uint32_t) {}));
        QCOMPARE(set.size(), 1);
        QVERIFY(!set.modify(file.handle(), EPOLLIN));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ReadinessSet)
#include "tst_readiness_set.moc"
