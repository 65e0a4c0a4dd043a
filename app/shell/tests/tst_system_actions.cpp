/*
 * Exercises the desktop system actions from two sides. Print and picker calls run on the object
 * from makeDesktopSystemActions and must reach whatever dialog is installed through
 * setPdfPrintDialog or setPickerDialogs, or give up when none is. Share calls run on a recorder
 * derived from SystemActions, inside a temporary home whose Downloads folder receives the copies.
 * The installed dialogs are set apart from any actions object, so they outlast a test unless
 * cleared. The scripted dialogs take their answers from public fields and keep the arguments they
 * got, which the tests read back afterwards.
 */
#include "platform/paths.h"
#include "shell/system_actions.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

// Answers every dialog and records the requests.
class ScriptedPickerDialogs : public PickerDialogs
{
public:
    // Start folders received by openFiles, one entry per call in call order.
    QStringList folders;
    QStringList files;
    // While this is empty, pickDate answers as if the user had cancelled.
    std::optional<QDate> date;
    std::optional<QTime> time;
    // The initial time from the latest pickTime call; a later call overwrites it.
    QTime timeStart;
    QDate first;
    QDate last;

    QStringList openFiles(const QString&, const QString& startFolder, const QString&) override
    {
        folders << startFolder;
        return files;
    }
    std::optional<QString> saveFile(const QString&, const QString& proposedPath, const QString&) override
    {
        // The suffix makes the answer differ from the proposal, so a caller that returned its own
        // proposal would be noticed: "/x/a" must come back as "/x/a.chosen".
        return proposedPath + QStringLiteral(".chosen");
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> pickImage(const QString&) override { return QStringLiteral("/pictures/me.png"); }
    std::optional<QDate> pickDate(const QString&, const QDate& from, const QDate& to, const QDate&) override
    {
        first = from;
        last = to;
        return date;
    }
    std::optional<QTime> pickTime(const QString&, const QTime& initial) override
    {
        timeStart = initial;
        return time;
    }
};

// The base share, with the reveal recorded instead of opening a file manager.
class RevealRecorder : public SystemActions
{
public:
    QStringList revealed;
    bool canOpenUrl(const QUrl&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool revealFile(const QString& path) override
    {
        // Paths are kept in order, so a test can check both which file was revealed and that it
        // happened once.
        revealed << path;
        return true;
    }
    QCoro::Task<AppVersionInfo> appVersion() override { co_return AppVersionInfo {}; }
};

// The print dialog the widget layer would install: it keeps what it was asked to print.
class RecordingPrintDialog : public PdfPrintDialog
{
public:
    QStringList jobs;
    QList<QByteArray> documents;
    void printPdf(const QString& jobName, const QByteArray& pdf) override
    {
        jobs << jobName;
        documents << pdf;
    }
};

} // namespace

class tst_SystemActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row. The cancelled-picker test
    // installs nothing itself and counts on the null set here, as does the first print attempt
    // below.
    void cleanup()
    {
        setPickerDialogs(nullptr);
        setPdfPrintDialog(nullptr);
    }

    void printingGoesThroughTheInstalledDialogOnly()
    {
        const auto actions = makeDesktopSystemActions();
        const auto document = [] { return QByteArray("%PDF-1.4 one page"); };
        const QString job = QStringLiteral("Ann - 60 Shot Match - 05.03.2025");
        // Whether the print request completed, run to its end.
        const auto printed = [&]() -> QCoro::Task<bool> {
            // The co_await has to sit inside the try, because a failure of the awaited task is
            // rethrown at that point. Only std::runtime_error counts as "not printed"; another
            // exception type would leave through waitFor and fail the test.
            try {
                co_await actions->printPdfDocument(job, document);
            } catch (const std::runtime_error&) {
                co_return false;
            }
            co_return true;
        };
        // With no dialog installed the request must fail with an exception rather than finish
        // silently. waitFor blocks until the coroutine has ended and hands back its bool.
        QVERIFY(!QCoro::waitFor(printed()));
        auto dialog = std::make_shared<RecordingPrintDialog>();
        // Installed after the actions object was made, so the same object must look the dialog up
        // when it prints, not when it is built.
        setPdfPrintDialog(dialog);
        QVERIFY(QCoro::waitFor(printed()));
        // Exactly one job: the attempt that failed earlier must not have been kept and printed
        // once a dialog appeared.
        QCOMPARE(dialog->jobs, QStringList { job });
        QCOMPARE(dialog->documents, QList<QByteArray> { document() });
    }

    void pickersAnswerCancelledWithoutDialogs()
    {
        const auto actions = makeDesktopSystemActions();
        // Cancelling takes the form of each return type: an empty list here, and a result that
        // tests false for the calls below.
        QVERIFY(actions->openFiles(QStringLiteral("Open"), QString(), QString()).isEmpty());
        QVERIFY(!actions->saveFile(QStringLiteral("Save"), QStringLiteral("a.txt"), QString()));
        QVERIFY(!actions->chooseFolder(QStringLiteral("Folder"), QString()));
        QVERIFY(!actions->pickImage(QStringLiteral("Image")));
        QVERIFY(!actions->pickDate(QString(), QDate(2000, 1, 1), QDate(2001, 1, 1), QDate(2000, 6, 1)));
        QVERIFY(!actions->pickTime(QString(), QTime(8, 30)));
    }

    void pickersGoThroughTheInstalledDialogs()
    {
        // The test shares ownership with the installed pointer, so it can change the scripted
        // answers and read the records while the dialogs are in use.
        auto dialogs = std::make_shared<ScriptedPickerDialogs>();
        dialogs->files = { QStringLiteral("/data/one.txplayer"), QStringLiteral("/data/two.json") };
        dialogs->date = QDate(2001, 2, 3);
        setPickerDialogs(dialogs);
        const auto actions = makeDesktopSystemActions();
        const QList<PickedFile> picked
            = actions->openFiles(QStringLiteral("Open"), QStringLiteral("/start"), QString());
        QCOMPARE(picked.size(), 2);
        // The name is the last part of the chosen path, and the order of the dialog's answer is
        // kept: index 1 is the second file.
        QCOMPARE(picked[1].name, QStringLiteral("two.json"));
        QCOMPARE(picked[1].path, QStringLiteral("/data/two.json"));
        QCOMPARE(dialogs->folders, QStringList { QStringLiteral("/start") });
        QCOMPARE(actions->saveFile(QStringLiteral("Save"), QStringLiteral("/x/a"), QString()),
            QStringLiteral("/x/a.chosen"));
        QCOMPARE(actions->pickImage(QStringLiteral("Image")), QStringLiteral("/pictures/me.png"));
        QCOMPARE(actions->pickDate(QString(), QDate(1924, 1, 1), QDate(2016, 1, 1), QDate(2004, 1, 1)),
            QDate(2001, 2, 3));
        // The upper date limit must arrive unchanged, although the answer of 2001 lies well below
        // it.
        QCOMPARE(dialogs->last, QDate(2016, 1, 1));
        dialogs->time = QTime(14, 30);
        // The start time and the answer differ on purpose: 9:05 has to go in and 14:30 has to come
        // out, so a mix-up of the two would show.
        QCOMPARE(actions->pickTime(QString(), QTime(9, 5)), QTime(14, 30));
        QCOMPARE(dialogs->timeStart, QTime(9, 5));
    }

    void shareSavesACopyInDownloads()
    {
        tarvex::test::TestHome home;
        QDir().mkpath(home.filePath(QStringLiteral("Downloads")));
        const QString source = home.filePath(QStringLiteral("report.csv"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,b\n");
        // Closing flushes the buffered bytes; before that, share could find the source still
        // empty.
        file.close();
        RevealRecorder actions;
        const std::optional<QString> copy = actions.share(source, QStringLiteral("Report"));
        // A failed QVERIFY returns from the test at once, so the copy is not dereferenced below
        // without a value.
        QVERIFY(copy);
        QVERIFY(QFile::exists(*copy));
        QCOMPARE(*copy, home.filePath(QStringLiteral("Downloads/report.csv")));
        // What gets revealed is the copy in Downloads, not the source.
        QCOMPARE(actions.revealed, QStringList { *copy });
        // A source that doesn't exist gives no path back.
        QVERIFY(!actions.share(home.filePath(QStringLiteral("missing.csv")), QString()));
    }

    // Two competitions each share a "Relay_1_Scoresheets.pdf": the first one saved stays whole.
    void shareNeverReplacesAFileInDownloads_data()
    {
        // "name" is the file to share, "held" lists what Downloads contains beforehand, and
        // "expected" is the name the copy must get. The column names have to match the QFETCH
        // variables in the test.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one held") << QStringLiteral("Relay_1_Scoresheets.pdf")
                                  << QStringList { "Relay_1_Scoresheets.pdf" }
                                  << QStringLiteral("Relay_1_Scoresheets (1).pdf");
        // Counting goes on past numbers already taken: "Report.pdf" and "Report (1).pdf" are held,
        // so the copy becomes "Report (2).pdf".
        QTest::newRow("two held") << QStringLiteral("Report.pdf")
                                  << QStringList { "Report.pdf", "Report (1).pdf" }
                                  << QStringLiteral("Report (2).pdf");
        // Without a dot there is no extension to keep last, so the number simply ends the name.
        QTest::newRow("no extension")
            << QStringLiteral("notes") << QStringList { "notes" } << QStringLiteral("notes (1)");
        // A folder takes up a name just as a file does.
        QTest::newRow("a folder holds the name")
            << QStringLiteral("Report.pdf") << QStringList { "Report.pdf/" } << QStringLiteral("Report (1).pdf");
        // A leading dot doesn't start an extension: the whole of ".pdf" is the base name, so the
        // number follows it instead of coming before the dot.
        QTest::newRow("dot first") << QStringLiteral(".pdf") << QStringList { ".pdf" }
                                   << QStringLiteral(".pdf (1)");
    }
    void shareNeverReplacesAFileInDownloads()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, held);
        QFETCH(QString, expected);
        tarvex::test::TestHome home;
        const QDir downloads(home.filePath(QStringLiteral("Downloads")));
        // The path "." makes the folder that this QDir itself points to.
        QVERIFY(downloads.mkpath(QStringLiteral(".")));
        for (const QString& one : held) {
            // A name ending in "/" is held by a folder.
            if (one.endsWith(QLatin1Char('/'))) {
                QVERIFY(downloads.mkpath(one));
                continue;
            }
            QFile file(downloads.filePath(one));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each held file contains its own name, so an overwritten or swapped file shows up in
            // the comparison at the end. The file is flushed and closed when it goes out of scope.
            file.write("saved before: " + one.toUtf8());
        }
        // The source must lie outside Downloads, since a file already in there is shared in place
        // and no copy would be made.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("exports"))));
        const QString source = home.filePath(QStringLiteral("exports/") + name);
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the new document");
        file.close();
        RevealRecorder actions;
        const std::optional<QString> copy = actions.share(source, QStringLiteral("Scoresheets"));
        QVERIFY(copy);
        QCOMPARE(*copy, downloads.filePath(expected));
        QFile written(*copy);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("the new document"));
        for (const QString& one : held) {
            if (one.endsWith(QLatin1Char('/'))) {
                // The folder must still be empty: the copy belongs beside it, not in it.
                QVERIFY(QDir(downloads.filePath(one)).isEmpty());
                continue;
            }
            QFile kept(downloads.filePath(one));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), "saved before: " + one.toUtf8());
        }
        QCOMPARE(actions.revealed, QStringList { *copy });
    }

    // A file of that name already in Downloads is the user's: each share takes the next free name,
    // and shareFiles keeps the copies it made.
    void shareFilesKeepsTheCopiesItMade()
    {
        tarvex::test::TestHome home;
        QDir().mkpath(home.filePath(QStringLiteral("Downloads")));
        const QString own = home.filePath(QStringLiteral("Downloads/report.csv"));
        QFile ownFile(own);
        QVERIFY(ownFile.open(QIODevice::WriteOnly));
        ownFile.write("mine");
        ownFile.close();
        const QString source = home.filePath(QStringLiteral("report.csv"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,b\n");
        file.close();
        RevealRecorder actions;
        QCOMPARE(actions.shareFiles({ source }, QString(), QString(), QRectF()), QStringLiteral("success"));
        // "report.csv" is taken by the user's own file, so the first copy gets number 1.
        QCOMPARE(actions.sharedCopies(), QStringList { home.filePath(QStringLiteral("Downloads/report (1).csv")) });
        // Sharing the same source again makes a new copy; the earlier one is neither reused nor
        // replaced.
        QCOMPARE(actions.share(source, QString()), home.filePath(QStringLiteral("Downloads/report (2).csv")));
        QVERIFY(ownFile.open(QIODevice::ReadOnly));
        QCOMPARE(ownFile.readAll(), QByteArray("mine"));
        // A file already in Downloads is shared where it is.
        QCOMPARE(actions.share(own, QString()), own);
        QVERIFY(actions.shareFiles({ own }, QString(), QString(), QRectF()) == QStringLiteral("success"));
        // The list covers the latest shareFiles call only. It held "report (1).csv" before, and is
        // empty now because this call had nothing to copy.
        QVERIFY(actions.sharedCopies().isEmpty());
        // Three files: the user's own and copies 1 and 2. Sharing the user's own file twice added
        // none.
        QCOMPARE(QDir(home.filePath(QStringLiteral("Downloads"))).entryList(QDir::Files).size(), 3);
    }

    // Another account plants a link in the shared temporary folder under the name a shared text would
    // take: the text never goes through it.
    void sharedTextStaysOutOfTheSharedTemporaryFolder()
    {
        tarvex::test::TestHome home;
        QDir().mkpath(home.filePath(QStringLiteral("Downloads")));
        // The process id gives test processes running at the same time different names in the
        // temporary folder they share.
        const QString subject = QStringLiteral("Probe ") + QString::number(QCoreApplication::applicationPid());
        const QString planted = QDir::temp().filePath(QStringLiteral("tarvex-share/") + subject + QStringLiteral(".txt"));
        const QString victim = home.filePath(QStringLiteral("victim.txt"));
        QFile target(victim);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("kept");
        target.close();
        // Making the link may fail on some systems. The checks below hold either way, so the
        // result only decides whether there is a link to remove.
        const bool linked = QDir().mkpath(QFileInfo(planted).absolutePath()) && QFile::link(victim, planted);
        RevealRecorder actions;
        QVERIFY(actions.shareText(QStringLiteral("shared words"), subject));
        QVERIFY(target.open(QIODevice::ReadOnly));
        // Had the text been written through the link, this file would now read "shared words".
        QCOMPARE(target.readAll(), QByteArray("kept"));
        target.close();
        if (linked) {
            // Removes the link itself, not the file it points to.
            QFile::remove(planted);
        }
        QCOMPARE(actions.revealed.size(), 1);
        QFile copy(actions.revealed.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("shared words"));
        // The text file belongs under the same relative name, "tarvex-share/" plus the subject and
        // ".txt", but below the folder given by Paths::temporary().
        QVERIFY(QFile::exists(QDir(tarvex::Paths::temporary()).filePath(QStringLiteral("tarvex-share/")
            + subject + QStringLiteral(".txt"))));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SystemActions)
#include "tst_system_actions.moc"
