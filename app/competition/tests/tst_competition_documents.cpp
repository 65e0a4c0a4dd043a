/*
 * Tests the plain CompetitionDocuments, whose requests all fail with one text, and the functions
 * that turn a competition name into a folder. Two naming rules are checked side by side: the
 * results folder keeps dots inside a name, apostrophes and letters such as ü, while the relay
 * reports folder drops them. Both kinds of folder lie under "Tarvex Results", and the tests that
 * create them do so in a temporary directory of their own.
 */
#include "competition/competition_documents.h"
#include "storage/tests/task_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

#include <stdexcept>

using namespace tarvex::competition;
using tarvex::Json;
namespace st = tarvex::storage::test;

namespace
{

// An exception_ptr can only be read by throwing it again, and it must not be null. Anything that
// is not a runtime_error becomes "<other>", so a wrong type fails the text comparison instead of
// ending the test run.
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("<other>");
    }
}

} // namespace

class tst_CompetitionDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The calls do not throw here; each task ends with its exception kept in error, which is why
    // done and the text are checked separately.
    void everyDocumentFailsWithTheOneText()
    {
        CompetitionDocuments none;
        CompetitionDocuments& documents = none;
        Relay relay;
        relay.relayNumber = 2;
        auto sheets = st::run(documents.relayScoresheets(Competition {}, relay, RelayGroup {}));
        auto results = st::run(
            documents.relayResults(CompEvent {}, Competition {}, relay, QList<Json> {}, 3, QDir::tempPath()));
        auto match = st::run(documents.matchResults(Competition {}, CompEvent {}));
        auto bytes
            = st::run(documents.relayResultsBytes(CompEvent {}, Competition {}, relay, QList<Json> {}, 3));
        QVERIFY(sheets->done && results->done && match->done && bytes->done);
        QCOMPARE(errorText(sheets->error), QStringLiteral("PDF documents are not available yet."));
        QCOMPARE(errorText(results->error), QStringLiteral("PDF documents are not available yet."));
        QCOMPARE(errorText(match->error), QStringLiteral("PDF documents are not available yet."));
        QCOMPARE(errorText(bytes->error), QStringLiteral("PDF documents are not available yet."));
    }

    // Each row pairs a competition name with the exact folder name expected. In the first, the
    // colon and the blank after it together become one underscore, and the slash becomes another.
    void competitionNameBecomesAFolderName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("colon and slash") << "Spring Cup: Finals/2025"
                                         << "Spring_Cup_Finals_2025";
        // Blanks at either end leave no underscore behind.
        QTest::newRow("runs of white space") << "  Open \t Cup "
                                             << "Open_Cup";
        // The blank, slash and blank before "Zürich" shrink to a single underscore.
        QTest::newRow("dots, apostrophe and non-ASCII letters") << "St. Mary's Cup / Zürich"
                                                                << "St._Mary's_Cup_Zürich";
        // Nothing is left of this name, the case in which resultsFolderIn has to raise.
        QTest::newRow("no step out") << "../.."
                                     << "";
        // Leading dots and the slash go without a trace: the result is "x", not "_x".
        QTest::newRow("a step up stays visible") << "../x"
                                                 << "x";
        QTest::newRow("a leading dot stays visible") << ".hidden Cup"
                                                     << "hidden_Cup";
    }
    void competitionNameBecomesAFolderName()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(sanitizeFileName(name), folder);
    }

    // The returned path is compared with the expected one and must also exist on disk, since
    // resultsFolderIn both names and creates the folder.
    void resultsFolderIsCreatedUnderDocuments()
    {
        QTemporaryDir home;
        const QString folder = resultsFolderIn(home.path(), QStringLiteral("Spring Cup: Finals/2025"));
        QCOMPARE(folder, home.filePath(QStringLiteral("Tarvex Results/Spring_Cup_Finals_2025")));
        QVERIFY(QFileInfo(folder).isDir());
        // A second call finds it in place.
        QCOMPARE(resultsFolderIn(home.path(), QStringLiteral("Spring Cup: Finals/2025")), folder);
        // A name that leaves nothing, or only dots, names no folder.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, resultsFolderIn(home.path(), QStringLiteral(" ? ")));
        // Used as it stands, ".." would lead from "Tarvex Results" back up to the home folder.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, resultsFolderIn(home.path(), QStringLiteral("..")));
        Relay relay;
        relay.relayNumber = 3;
        QCOMPARE(relayResultsFileName(relay), QStringLiteral("Relay_3_Results.pdf"));
    }

    // The relay's own documents keep only ASCII letters, digits, "_", "-" and blanks of the name.
    void relayReportsFolderKeepsPlainCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // Here the slash is dropped, not replaced, so "Finals/2025" closes up to "Finals2025".
        // Under the other rule it is "Finals_2025".
        QTest::newRow("colon and slash") << "Spring Cup: Finals/2025"
                                         << "Spring_Cup_Finals2025";
        // The ü is removed, not turned into a plain u, which gives "Zrich".
        QTest::newRow("dots, apostrophe and non-ASCII letters") << "St. Mary's Cup / Zürich"
                                                                << "St_Marys_Cup_Zrich";
        QTest::newRow("runs of white space") << "Open \t Cup-2"
                                             << "Open_Cup-2";
        QTest::newRow("no step up") << "../x"
                                    << "x";
    }

    // Every row gets a fresh home, so a folder made for one name cannot satisfy the check for
    // another.
    void relayReportsFolderKeepsPlainCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QTemporaryDir home;
        const QString made = relayReportsFolderIn(home.path(), name);
        QCOMPARE(made, home.filePath(QStringLiteral("Tarvex Results/") + folder));
        QVERIFY(QFileInfo(made).isDir());
    }

    // Neither name holds a character that this rule keeps, so there is nothing to call the folder.
    void relayReportsFolderNeedsANameLeft()
    {
        QTemporaryDir home;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, relayReportsFolderIn(home.path(), QStringLiteral("..")));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, relayReportsFolderIn(home.path(), QStringLiteral("?:/")));
    }

    // A plain file already holding the name "Tarvex Results" makes creating the folder fail, with
    // no need to change permissions.
    void resultsFolderThatCannotBeMadeRaises()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("Tarvex Results")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, resultsFolderIn(home.path(), QStringLiteral("Cup")));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
TARVEX_TEST_GUILESS_MAIN(tst_CompetitionDocuments)
#include "tst_competition_documents.moc"
