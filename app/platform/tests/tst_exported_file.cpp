/*
 * Checks that exported files are written whole or not at all, by direct write, by copy and by the
 * save to Downloads. A FileSizeLimit makes a write fail partway, as a full disk would; each such
 * test then compares the error text and the folder's listing, so a leftover partial or temporary
 * file shows up. Source and earlier files are written before the limit starts, since they must be
 * complete for the comparison.
 */
#include "platform/download_files.h"
#include "platform/exported_file.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/test_runner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace tarvex;

namespace
{

// A file that cannot be opened reads as empty, so the callers compare with contents that are not
// empty: a missing file then fails the check.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed too, so that a temporary file with a leading dot is not missed.
// Sorting by name lets the result be compared with a fixed list.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class tst_ExportedFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCompleteWriteReplacesTheEarlierFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Report.csv"));
        writeExportedFile(path, "first");
        writeExportedFile(path, "second, longer");
        QCOMPARE(readAll(path), QByteArray("second, longer"));
        QCOMPARE(entriesOf(folder.path()), QStringList { QStringLiteral("Report.csv") });
        QVERIFY(QFile(path).permissions() & QFileDevice::ReadOther || QFile(path).permissions() & QFileDevice::ReadOwner);
    }

    // A disk that fills up in the middle of the write: the reason in words, the earlier file whole,
    // no new or temporary file left, whether the write replaces or keeps, bytes or a copied file.
    void aFullDiskLeavesTheEarlierFileIntact_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("keep");
        QTest::newRow("bytes, replacing") << false << false;
        QTest::newRow("bytes, keeping") << false << true;
        // copyExportedFile is called without an ExistingFile choice, so there is no row that
        // copies and keeps.
        QTest::newRow("copied file, replacing") << true << false;
    }
    void aFullDiskLeavesTheEarlierFileIntact()
    {
        QFETCH(bool, copy);
        QFETCH(bool, keep);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Match Report.pdf"));
        const QString other = folder.filePath(QStringLiteral("Other.pdf"));
        const QByteArray earlier(600, 'e');
        // When keeping, the earlier file goes under another name: on the same name the write would
        // end with EEXIST and never test the full disk.
        writeExportedFile(keep ? other : path, earlier);
        // The source has its own folder, so the listing of the target folder shows only what the
        // export left there.
        QTemporaryDir sourceFolder;
        const QString source = sourceFolder.filePath(QStringLiteral("film.mp4"));
        writeExportedFile(source, QByteArray(64 * 1024, 'n'));

        QString message;
        int errorNumber = 0;
        {
            // The 64 KiB write runs into this limit after 4096 bytes. The block ends the limit's
            // life before the checks.
            test::FileSizeLimit full(4096);
            QVERIFY(full.isActive());
            try {
                if (copy) {
                    copyExportedFile(source, path);
                } else {
                    writeExportedFile(path, QByteArray(64 * 1024, 'n'), keep ? ExistingFile::keep : ExistingFile::replace);
                }
            } catch (const ExportWriteError& error) {
                message = QString::fromUtf8(error.what());
                errorNumber = error.errorNumber();
            }
        }
        // Going over a file size limit gives EFBIG, hence "File too large" in the message. If
        // nothing was thrown, the number is still 0 and this fails.
        QCOMPARE(errorNumber, EFBIG);
        QCOMPARE(message, QStringLiteral("Cannot write Match Report.pdf: File too large"));
        if (keep) {
            // The target name was free before, so after the failure it must not exist at all, not
            // even as an empty file.
            QCOMPARE(entriesOf(folder.path()), QStringList { QStringLiteral("Other.pdf") });
            QCOMPARE(readAll(other), earlier);
        } else {
            QCOMPARE(entriesOf(folder.path()), QStringList { QStringLiteral("Match Report.pdf") });
            QCOMPARE(readAll(path), earlier);
        }
    }

    void keepingFailsOnATakenName()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.txt"));
        writeExportedFile(path, "mine");
        int errorNumber = 0;
        try {
            writeExportedFile(path, "theirs", ExistingFile::keep);
        } catch (const ExportWriteError& error) {
            errorNumber = error.errorNumber();
        }
        // The taken name is reported as an error and the new bytes are dropped; no other name is
        // tried, unlike in copyFileToFreeName.
        QCOMPARE(errorNumber, EEXIST);
        QCOMPARE(readAll(path), QByteArray("mine"));
        QCOMPARE(entriesOf(folder.path()), QStringList { QStringLiteral("a.txt") });
    }

    void aFolderThatCannotBeWrittenSaysWhy()
    {
        QTemporaryDir folder;
        // The folder "missing" is never created, so the write has nowhere to go. The message names
        // the file without its path.
        const QString path = folder.filePath(QStringLiteral("missing/a.txt"));
        try {
            writeExportedFile(path, "x");
            QFAIL("the write passed");
        } catch (const ExportWriteError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Cannot write a.txt: No such file or directory"));
        }
    }

    // A copy into a folder takes the first free name beside the files already there, and a full disk
    // leaves no half copy.
    void aCopyTakesAFreeNameAndNeverAHalfFile()
    {
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("source.bin"));
        writeExportedFile(source, QByteArray(8192, 'c'));
        // The copies go to a subfolder, which keeps source.bin out of the listing at the end.
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("out"))));
        const QString out = folder.filePath(QStringLiteral("out"));
        writeExportedFile(QDir(out).filePath(QStringLiteral("film.mp4")), "mine");
        // film.mp4 is taken, so the number goes in before the extension.
        QCOMPARE(copyFileToFreeName(source, out, QStringLiteral("film.mp4")), QDir(out).filePath(QStringLiteral("film (1).mp4")));
        QCOMPARE(readAll(QDir(out).filePath(QStringLiteral("film (1).mp4"))), QByteArray(8192, 'c'));
        QCOMPARE(readAll(QDir(out).filePath(QStringLiteral("film.mp4"))), QByteArray("mine"));
        QString message;
        {
            test::FileSizeLimit full(1024);
            try {
                copyFileToFreeName(source, out, QStringLiteral("film.mp4"));
            } catch (const ExportWriteError& error) {
                message = QString::fromUtf8(error.what());
            }
        }
        // film.mp4 and film (1).mp4 are both taken by now, so the failed copy was heading for film
        // (2).mp4. The listing below shows that this name was left free.
        QCOMPARE(message, QStringLiteral("Cannot write film (2).mp4: File too large"));
        QCOMPARE(entriesOf(out), (QStringList { QStringLiteral("film (1).mp4"), QStringLiteral("film.mp4") }));
    }

    // The Downloads save on a full disk: the reason passes to the caller, and no half file sits
    // under the name or a free name beside it.
    void aDownloadsSaveOnAFullDiskLeavesNoHalfFile()
    {
        const QString folder = downloadsDirectory();
        // A name of this run alone, so that no other file in Downloads can take it or its free names.
        const QString stem = QStringLiteral("Session-") + QString::number(QCoreApplication::applicationPid())
            + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
        const QString name = stem + QStringLiteral(".pdf");
        const QString earlier = QDir(folder).filePath(name);
        // With the plain name taken, the save has to pick " (1)", the name expected in the error.
        writeExportedFile(earlier, "earlier");
        // Taken after the earlier file is written, so an equal listing later means that the failed
        // save added nothing.
        const QStringList before = entriesOf(folder);
        QString message;
        {
            test::FileSizeLimit full(1024);
            try {
                writeBytesToDownloads(QByteArray(8192, 'p'), name);
            } catch (const std::exception& error) {
                message = QString::fromUtf8(error.what());
            }
        }
        QCOMPARE(message, QStringLiteral("Cannot write ") + stem + QStringLiteral(" (1).pdf: File too large"));
        QCOMPARE(entriesOf(folder), before);
        QCOMPARE(readAll(earlier), QByteArray("earlier"));
        // The same request with the limit gone gets " (1)" again, not " (2)": the failed save did
        // not use up the name.
        const QString written = writeBytesToDownloads("whole", name);
        QCOMPARE(QFileInfo(written).fileName(), stem + QStringLiteral(" (1).pdf"));
        QCOMPARE(readAll(written), QByteArray("whole"));
        // These files are in the Downloads folder itself, not in a temporary one that cleans up
        // after itself.
        QFile::remove(written);
        QFile::remove(earlier);
    }
};

TARVEX_TEST_MAIN(tst_ExportedFile)
#include "tst_exported_file.moc"
