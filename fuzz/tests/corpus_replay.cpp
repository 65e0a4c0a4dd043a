/*
 * Runs stored corpus files through a fuzz entry as data-driven Qt tests. addCorpusRows makes one
 * row per file, and replayCorpusRow fetches the row's path, runs the entry on the file's bytes and
 * fails the test if anything is thrown. Both take the same target name, which selects the corpus
 * folder and the entry.
 */
#include "corpus_replay.h"

#include "entries/fuzz_entries.h"
#include "entries/property_violation.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <exception>

namespace tarvex::fuzz::test
{

void addCorpusRows(const QString& target)
{
    QTest::addColumn<QString>("path");
    const QDir folder(tarvex::test::sourcePath(QStringLiteral("fuzz/corpus/") + target));
    // Sorted by name, so the rows come in the same order on each run.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    // An empty or missing corpus would make the replay pass without testing anything.
    QVERIFY2(!files.isEmpty(), qPrintable(QStringLiteral("no corpus in ") + folder.path()));
    for (const QString& file : files) {
        QTest::newRow(qPrintable(file)) << folder.filePath(file);
    }
}

void replayCorpusRow(const QString& target)
{
    QFETCH(QString, path);
    const Entry entry = entryNamed(target);
    QVERIFY2(entry != nullptr, qPrintable(QStringLiteral("no entry for ") + target));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray input = file.readAll();

    const tarvex::test::TestHome home;
    // Thousands of debug lines per file would only slow the replay down.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The failure is kept as text and checked last: QVERIFY2 returns from the function when it
    // fails, which would leave the silent message handler installed for later tests.
    QString failure;
    try {
        // PropertyViolation has to be caught first, since it is also a std::exception and would
        // otherwise be reported as an escaped one.
        entry(input);
    } catch (const PropertyViolation& broken) {
        failure = QStringLiteral("broken promise: ") + QString::fromUtf8(broken.what());
    } catch (const std::exception& error) {
        failure = QStringLiteral("exception escaped: ") + QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown exception escaped");
    }
    qInstallMessageHandler(previous);
    QVERIFY2(failure.isEmpty(), qPrintable(path + QStringLiteral(": ") + failure));
}

} // namespace tarvex::fuzz::test
