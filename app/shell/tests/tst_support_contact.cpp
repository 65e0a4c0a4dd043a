/*
 * Checks how telephone, website and support mail links are built, and how a request for support
 * mail behaves. RecordingSystemActions takes the place of the platform: canOpen and openAnswer set
 * its replies, and opened keeps the URLs it was given. This separates the two ways to fail: a
 * refusal beforehand throws, while a refusal by the open call itself returns false.
 */
#include "shell/support_contact.h"
#include "shell/tests/recording_system_actions.h"

#include <QTest>
#include <QUrlQuery>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::shell::test::RecordingSystemActions;

class tst_SupportContact : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linksHaveTheirSchemes_data();
    void linksHaveTheirSchemes();
    void supportEmailOpensThePreparedMessage_data();
    void supportEmailOpensThePreparedMessage();
    void supportEmailWithoutEmailProgramRaises();
};

void tst_SupportContact::linksHaveTheirSchemes_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("telephone without blanks")
        << telephoneUrl(QStringLiteral("+44 20 7946 0958")) << "tel:+442079460958";
    // Blanks of any kind tested here are removed, tabs as well as spaces, while the leading plus
    // sign stays.
    QTest::newRow("telephone with a tab") << telephoneUrl(QStringLiteral("+1\t555 0100")) << "tel:+15550100";
    QTest::newRow("website") << websiteUrl(QStringLiteral("example.com")) << "https://example.com";
    // Blanks in the subject must be written as %20, since mail programs may show a plus sign
    // literally. The body parameter stays in the link although it is empty.
    QTest::newRow("mailto with subject and empty body")
        << supportEmailUrl(QStringLiteral("help@example.com"))
        << "mailto:help@example.com?subject=Tarvex%20Support%20Request&body=";
}

void tst_SupportContact::linksHaveTheirSchemes()
{
    QFETCH(QUrl, url);
    QFETCH(QString, expected);
    // Full encoding keeps %20 visible in the text; the default form would decode it to blanks and
    // not match.
    QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
}

void tst_SupportContact::supportEmailOpensThePreparedMessage_data()
{
    QTest::addColumn<bool>("platformAnswer");
    QTest::newRow("taken") << true;
    QTest::newRow("refused after the check") << false;
}

void tst_SupportContact::supportEmailOpensThePreparedMessage()
{
    QFETCH(bool, platformAnswer);
    RecordingSystemActions actions;
    // Only the answer of the open call varies. The check before it passes in both rows, so the URL
    // is recorded once even when the platform then refuses it.
    actions.openAnswer = platformAnswer;
    SupportContact contact;
    contact.email = QStringLiteral("help@example.com");

    QCOMPARE(requestSupportEmail(actions, contact), platformAnswer);
    QCOMPARE(actions.opened.size(), 1);
    const QUrl url = actions.opened.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("help@example.com"));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Tarvex Support Request"));
}

void tst_SupportContact::supportEmailWithoutEmailProgramRaises()
{
    RecordingSystemActions actions;
    actions.canOpen = false;
    try {
        requestSupportEmail(actions, SupportContact {});
        // QFAIL returns from the test, so a missing exception is reported here and not by the
        // checks below.
        QFAIL("no error raised");
    } catch (const SupportEmailError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Could not launch email client"));
    }
    // The error has to be raised before anything is handed to the platform.
    QVERIFY(actions.opened.isEmpty());
}

TARVEX_TEST_GUILESS_MAIN(tst_SupportContact)
#include "tst_support_contact.moc"
