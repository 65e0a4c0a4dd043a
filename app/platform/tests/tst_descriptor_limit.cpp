/*
 * Lowers the soft descriptor limit of the test process and checks that raiseDescriptorLimit()
 * brings it up to the hard one.
 */
#include "platform/descriptor_limit.h"

#include <QTest>

#include <sys/resource.h>

#include "tests/support/test_runner.h"

class tst_DescriptorLimit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A process started under the usual soft limit runs with the hard one.
    void theSoftLimitIsRaisedToTheHardOne()
    {
        rlimit limit {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= 64) {
            QSKIP("the hard limit leaves no room below it");
        }
        // Copying the whole struct keeps the hard limit as it was: a process without privileges
        // could not raise that one again.
        rlimit lowered = limit;
        lowered.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &lowered), 0);

        const long raised = tarvex::raiseDescriptorLimit();

        rlimit after {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &after), 0);
        QCOMPARE(after.rlim_cur, limit.rlim_max);
        // An unlimited hard limit has no plain count to compare the returned number with.
        if (limit.rlim_max != RLIM_INFINITY) {
            QCOMPARE(raised, static_cast<long>(limit.rlim_max));
        }
        // Raising again changes nothing.
        QCOMPARE(tarvex::raiseDescriptorLimit(), raised);
    }
};

TARVEX_TEST_MAIN(tst_DescriptorLimit)
#include "tst_descriptor_limit.moc"
