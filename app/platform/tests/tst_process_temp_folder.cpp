/*
 * Checks that ProcessTempFolder clears away what dead processes left behind and spares the rest. A
 * forked child makes a real leftover by being killed, and the next folder made with the same
 * prefix must remove it. The table-driven test calls removeOrphans directly on hand-made names.
 * Each test works in a QTemporaryDir of its own, so nothing outside it is counted or removed.
 */
#include "platform/process_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_runner.h"

using tarvex::ProcessTempFolder;

namespace
{

// A child that makes its folder, writes into it and is killed before any destructor runs.
qint64 childKilledWithItsFolder(const QString& prefix, const QString& base)
{
    const pid_t child = ::fork();
    if (child == 0) {
        auto* folder = new ProcessTempFolder(prefix, base);
        QFile file(folder->filePath(QStringLiteral("left.txt")));
        // Leaving by _exit skips the exit handlers and static destructors copied from the parent.
        // The parent then sees a normal exit and reports -1.
        if (!folder->isValid() || !file.open(QIODevice::WriteOnly)) {
            ::_exit(3);
        }
        file.write("x");
        file.close();
        ::raise(SIGKILL);
        ::_exit(4);
    }
    // Waiting also reaps the child, which would otherwise keep its process id as a zombie. Zero
    // reads as a normal exit, so a failed wait ends in -1 too.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child's id is returned only if SIGKILL ended it; a setup that failed cannot pass for a
    // killed process.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? child : -1;
}

QStringList foldersOf(const QString& base, const QString& prefix)
{
    return QDir(base).entryList({ prefix + QStringLiteral("-*") }, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class tst_ProcessTempFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aKilledProcessesFolderGoesWithTheNextOne()
    {
        QTemporaryDir base;
        const qint64 child = childKilledWithItsFolder(QStringLiteral("tarvex-test"), base.path());
        QVERIFY(child > 0);
        QCOMPARE(foldersOf(base.path(), QStringLiteral("tarvex-test")).size(), 1);
        // Names have the form prefix-pid-suffix, and the pid ties a folder to the process that
        // made it.
        QVERIFY(foldersOf(base.path(), QStringLiteral("tarvex-test"))
                    .first()
                    .startsWith(QStringLiteral("tarvex-test-%1-").arg(child)));
        {
            // Making the new folder is what removes the child's, so the listing below must hold
            // the new name alone.
            ProcessTempFolder next(QStringLiteral("tarvex-test"), base.path());
            QVERIFY(next.isValid());
            QCOMPARE(foldersOf(base.path(), QStringLiteral("tarvex-test")),
                QStringList { QFileInfo(next.path()).fileName() });
            QVERIFY(QFileInfo(next.path())
                        .fileName()
                        .startsWith(QStringLiteral("tarvex-test-%1-").arg(::getpid())));
        }
        // The scope has ended, so the destructor must have taken the folder with it.
        QVERIFY(foldersOf(base.path(), QStringLiteral("tarvex-test")).isEmpty());
    }

    // What is not a gone process's folder of the prefix stays.
    void onlyGoneProcessesFoldersAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
        QVERIFY(pidMax.open(QIODevice::ReadOnly));
        // Process ids stay below pid_max: no process has this one.
        const qint64 never = pidMax.readAll().trimmed().toLongLong();
        QTest::newRow("gone") << QStringLiteral("tarvex-fuzz-%1-a1B2c3").arg(never) << true;
        // Same prefix and form as the row above, but the process is running, so its folder has to
        // stay.
        QTest::newRow("this process") << QStringLiteral("tarvex-fuzz-%1-a1B2c3").arg(::getpid()) << false;
        QTest::newRow("another prefix") << QStringLiteral("tarvex-other-%1-a1B2c3").arg(never) << false;
        QTest::newRow("no pid") << QStringLiteral("tarvex-fuzz-a1B2c3") << false;
        // "12x" merely starts with digits; the whole part between the dashes must be a number, or
        // the folder is left alone.
        QTest::newRow("not a pid") << QStringLiteral("tarvex-fuzz-12x-a1B2c3") << false;
    }
    void onlyGoneProcessesFoldersAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir base;
        // The inner folder makes the directory non-empty, so removal has to be recursive.
        QVERIFY(QDir(base.path()).mkpath(name + QStringLiteral("/inner")));
        QCOMPARE(
            ProcessTempFolder::removeOrphans(QStringLiteral("tarvex-fuzz"), base.path()), removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(QDir(base.path()).filePath(name)), !removed);
    }

    void removeIsAtOnceAndOnce()
    {
        QTemporaryDir base;
        ProcessTempFolder folder(QStringLiteral("tarvex-fuzz"), base.path());
        const QString path = folder.path();
        QVERIFY(QFileInfo(path).isDir());
        folder.remove();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!folder.isValid());
        // A second call must do no harm, and the destructor still runs after it on a folder that
        // is already gone.
        folder.remove();
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ProcessTempFolder)
#include "tst_process_temp_folder.moc"
