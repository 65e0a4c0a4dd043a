/*
 * Checks the one-page PDF made from a practice and the slug made from a shooter's name. The slug
 * test compares text with text. The page test fills a PracticeSnapshotValues, builds the PDF in
 * memory and reads it back through PdfProbe, so page size, fonts, pictures and text runs are
 * judged from the finished document. Each test function takes its rows from the _data function of
 * the same name.
 */
#include "reports/practice_snapshot_pdf.h"

#include "tests/support/pdf_probe.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::reports;

namespace
{

QByteArray snapshotTestPng()
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_PracticeSnapshotPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slugKeepsLettersAndDigits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        QTest::newRow("two words") << QStringLiteral("Anna Maria") << QStringLiteral("anna_maria");
        QTest::newRow("dash and spaces")
            << QStringLiteral("Lane 3 \u2013 Guest") << QStringLiteral("lane_3_guest");
        QTest::newRow("apostrophe and hyphen")
            << QStringLiteral("  O'Brien-Smith, Jo ") << QStringLiteral("o_brien_smith_jo");
        // Letters outside a-z count as separators, and a run of separators gives one underscore:
        // the ë, the space and the Ø together become the single _ in zo_rsted.
        QTest::newRow("letters outside a-z") << QStringLiteral("Zoë Ørsted") << QStringLiteral("zo_rsted");
        // With no letter or digit left the slug is empty, without an underscore in place of the
        // signs.
        QTest::newRow("only punctuation") << QStringLiteral("?!-") << QString();
    }

    void slugKeepsLettersAndDigits()
    {
        QFETCH(QString, name);
        QFETCH(QString, slug);
        QCOMPARE(practiceSnapshotSlug(name), slug);
    }

    void onePageWithTheFigures_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("best");
        QTest::addColumn<QString>("event");
        QTest::newRow("a practice") << 12 << 123.45 << 104.6 << QStringLiteral("10m Air Rifle");
        QTest::newRow("no shots, no event") << 0 << 0.0 << 0.0 << QString();
    }

    void onePageWithTheFigures()
    {
        QFETCH(int, shots);
        QFETCH(double, total);
        QFETCH(double, best);
        QFETCH(QString, event);
        PracticeSnapshotValues values;
        values.shooterName = QStringLiteral("Anna Maria");
        values.eventName = event;
        values.image = snapshotTestPng();
        values.shots = shots;
        values.total = total;
        values.bestSeries = best;
        values.innerTens = shots / 3;
        values.builtAt = QDateTime(QDate(2026, 1, 14), QTime(15, 30, 12));
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(practiceSnapshotPdf(values));
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 1);
        // A4 is 210 by 297 mm, or 595.28 by 841.89 points, hence the rounding before the
        // comparison.
        QCOMPARE(qRound(probe.pageSizes.first().width()), 595);
        QCOMPARE(qRound(probe.pageSizes.first().height()), 842);
        QVERIFY(!probe.embedsFonts);
        QVERIFY(probe.imageCount >= 1);
        const QStringList texts = probe.texts(0);
        for (const QString& expected : { QStringLiteral("Practice Snapshot"), QStringLiteral("Anna Maria"),
                 QStringLiteral("14 Jan 2026 \u00B7 3:30 PM"), QString::number(shots),
                 QString::number(total, 'f', 1), QString::number(best, 'f', 1), QStringLiteral("Shots"),
                 QStringLiteral("Total"), QStringLiteral("Best series"), QStringLiteral("Inner 10s") }) {
            // contains compares whole entries, so each expected string must be a text run of its
            // own; on failure the message lists the runs that were found.
            QVERIFY2(
                texts.contains(expected), qPrintable(expected + QStringLiteral(" in ") + texts.join('|')));
        }
        // The foot line sits at the bottom margin, below everything else.
        const tarvex::test::PdfTextRun* foot
            = probe.find(0, QStringLiteral("Practice \u2014 not an official session."));
        QVERIFY(foot != nullptr);
        // With the page 842 points high, y has to lie between 792 and 812.
        QVERIFY2(foot->y > 842 - 36 - 14 && foot->y < 842 - 30, qPrintable(QString::number(foot->y)));
        QCOMPARE(qRound(foot->size), 10);
    }
};

TARVEX_TEST_MAIN(tst_PracticeSnapshotPdf)
#include "tst_practice_snapshot_pdf.moc"
