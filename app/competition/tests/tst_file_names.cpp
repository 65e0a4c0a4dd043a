/*
 * Checks how a competition's name becomes a file name, and that the results folder built from it
 * is created on demand. The first test compares plain strings from a table; the other two touch
 * the disk, each with its own TestHome. Together they fix the contract that callers get either the
 * path of an existing folder or a std::runtime_error.
 */
#include "competition/file_names.h"

#include "platform/paths.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;

class tst_FileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sanitizesNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Outer spaces vanish, and the colon with the space after it gives one underscore, not
        // two.
        QTest::newRow("colon and slash") << "  Open: 10m/AR  "
                                         << "Open_10m_AR";
        QTest::newRow("spaced underscore") << "a _ b"
                                           << "a_b";
        QTest::newRow("every refused sign") << "a<b>c:d\"e/f\\g|h?i*j"
                                            << "a_b_c_d_e_f_g_h_i_j";
        QTest::newRow("tabs and newlines") << "x\t\ny"
                                           << "x_y";
        QTest::newRow("only one edge underscore goes") << "__a__"
                                                       << "a";
        QTest::newRow("letters outside ascii stay") << "Zürich Ünal 射击"
                                                    << "Zürich_Ünal_射击";
        QTest::newRow("dots and dashes stay") << "Cup-2026.v2"
                                              << "Cup-2026.v2";
        // A name made up only of refused signs and spaces gives an empty string, not an error.
        QTest::newRow("nothing left") << " ?* "
                                      << "";
    }
    void sanitizesNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(sanitizeFileName(text), expected);
    }

    void createsTheResultsFolderUnderDocuments()
    {
        tarvex::test::TestHome home;
        const QString expected
            = tarvex::Paths::documents() + QStringLiteral("/Tarvex Results/State_Cup_10m_AR");
        // Checked first, so that the folder found afterwards must have been made by the call.
        QVERIFY(!QFileInfo::exists(expected));
        QCOMPARE(resultsFolder(QStringLiteral("State Cup: 10m AR")), expected);
        QVERIFY(QFileInfo(expected).isDir());
        // A second call finds the folder in place.
        QCOMPARE(resultsFolderForExports(QStringLiteral("State Cup: 10m AR")), expected);
    }

    void failsWhenTheFolderCannotBeMade()
    {
        tarvex::test::TestHome home;
        const QString documents = tarvex::Paths::documents();
        QVERIFY(QDir().mkpath(documents));
        // A file where the folder should go blocks it.
        QFile blocker(documents + QStringLiteral("/Tarvex Results"));
        // Opening for writing creates the file but no parent folders, hence the mkpath above. A
        // folder cannot be made where a plain file has the name, so the call below has to throw.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, resultsFolder(QStringLiteral("Cup")));
    }
};

TARVEX_TEST_MAIN(tst_FileNames)
#include "tst_file_names.moc"
