/*
 * Feeds hand-made inputs to the report builder and checks what a reader would find in the finished
 * PDF: its text, the order of its sections, the page each heading lands on and its outline. Small
 * factories supply analyses with just enough data to bring a section into the document, and
 * documentText flattens the bytes into one line of text that the checks search. The data-driven
 * cases pair an input with phrases that must appear and phrases that must not, so a section shown
 * without data fails just as a missing one does. The heading test extracts text page by page from
 * files it writes itself, and the outline test reads the bytes through Poppler.
 */
#include "pdf/to_pdf_ascii.h"
#include "reports/velorin/velorin_session_pdf.h"

#include "tests/support/pdf_probe.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

#include "tests/support/test_runner.h"

using namespace tarvex::reports;
using namespace tarvex::pdf;
using namespace tarvex::biometrics;

namespace
{

// Makes one table row with its scores already filled in, so a case names only what it is about.
// The defaults come back in the expected text: "Over 2 s 12 9.6" is label, shot count and mean
// score. Alpha stays unset unless it is passed.
MeasureBucket bin(const QString& label, int shots, std::optional<double> mean = 9.6,
    std::optional<double> decimal = 10.1, std::optional<double> alpha = std::nullopt)
{
    MeasureBucket bucket;
    bucket.label = label;
    bucket.shotCount = shots;
    bucket.meanScore = mean;
    bucket.meanDecimalScore = decimal;
    bucket.meanAlpha = alpha;
    // Derived from the count: 1 to 4 shots set the flag, while 0 or 5 leave it clear. The "Greyed
    // rows" expectations rest on this: the row of 4 shots in the heart case brings the note, and
    // the rows of 6, 0 and 12 in the first case must not.
    bucket.fewShots = shots >= 1 && shots <= 4;
    return bucket;
}

// Wraps the rows in totals that are fixed whatever the rows add up to. The expected sentence "18
// of 20 shots analysed" and its "at or below 9.3" come from here, so changing these numbers means
// changing that text.
BlinkTimingAnalysis blinkWith(QList<MeasureBucket> bins)
{
    BlinkTimingAnalysis blink;
    blink.shotCount = 20;
    blink.analysedCount = 18;
    blink.lowQuartileScore = 9.3;
    // A case that wants the sentence about intervals from the 10 Hz flag sets this back to false
    // afterwards.
    blink.fromBlinkLog = true;
    blink.buckets = std::move(bins);
    return blink;
}

// Numbers the shots straight through the three groups, so heartbeat(3, 9, 2) holds shots 1-3
// between beats, 4-12 during a beat and 13-14 unclassified, 14 in all.
HeartbeatTimingAnalysis heartbeat(int between, int during, int unclassified)
{
    HeartbeatTimingAnalysis analysis;
    analysis.shotCount = between + during + unclassified;
    for (int i = 0; i < between; ++i) {
        analysis.betweenBeatsShots.append(i + 1);
        // Appended in step with the shot number, so the entry at one index in both lists belongs
        // to the same shot. The pair is printed as "1 9.4 (9.0)" under the default score display.
        analysis.scoresBetween.append({ 9.0, 9.4 });
    }
    for (int i = 0; i < during; ++i) {
        analysis.duringBeatShots.append(between + i + 1);
        analysis.scoresDuring.append({ 10.0, 10.4 });
    }
    for (int i = 0; i < unclassified; ++i) {
        // Unclassified shots get a number but no score. They count in the total only, which is why
        // 3 + 9 + 2 is expected to read "12 of 14 shots analysed".
        analysis.unclassifiedShots.append(between + during + i + 1);
    }
    // Constants equal to the first value of each pair above; they are set even when a group is
    // empty.
    analysis.meanScoreBetween = 9.0;
    analysis.meanScoreDuring = 10.0;
    return analysis;
}

// Encodes a single-colour picture in memory. What it shows is of no importance, because the checks
// read only text and outline.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is encoded.
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The document's text with every run of white space made one space.
QString documentText(const QByteArray& pdf)
{
    // The folder and the file in it are deleted when the function returns, by which time the text
    // has been extracted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velorin_session.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        // A failed write yields empty text, which the callers' checks turn into a test failure.
        return {};
    }
    // The text is read back by path, so the buffered bytes have to reach the disk first.
    file.close();
    return tarvex::test::pdfToText(path).simplified();
}

} // namespace

// Test data columns travel through Qt's meta-type system, and this lets addColumn and QFETCH carry
// the struct.
Q_DECLARE_METATYPE(VelorinSummaryInputs)

class tst_VelorinSessionPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first and then runs the slot of the same name
    // once for each row.
    void foldsToPlainAscii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // Folding replaces characters and does not trim, so the spaces at both ends have to
        // survive.
        QTest::newRow("ascii kept, ends untrimmed") << QStringLiteral("  Plain 10.4 ") << QStringLiteral("  Plain 10.4 ");
        QTest::newRow("dashes") << QStringLiteral("a\u2014b\u2013c\u2012d\u2212e\u00B7f") << QStringLiteral("a-b-c-d-e-f");
        QTest::newRow("signs") << QStringLiteral("\u2022 \u2026 \u2192 \u2190 \u00B1 \u00D7 \u2265 \u2264 \u2248")
                               << QStringLiteral("* ... -> <- +/- x >= <= ~");
        // The degree sign becomes " deg" with a space of its own, and the no-break space becomes
        // an ordinary one.
        QTest::newRow("degree and no-break space") << QStringLiteral("5\u00B0\u00A0left") << QStringLiteral("5 deg left");
        QTest::newRow("quotes") << QStringLiteral("\u2018a\u2019 \u201Cb\u201D") << QStringLiteral("'a' \"b\"");
        // Accented letters vanish instead of turning into their base letter or a question mark.
        QTest::newRow("accented letters dropped") << QStringLiteral("Zo\u00EB M\u00FCller") << QStringLiteral("Zo Mller");
        // This emoji takes two UTF-16 units in a QString, and both must go. The spaces on either
        // side stay, which leaves two in a row.
        QTest::newRow("emoji dropped whole") << QString::fromUtf8("calm \xF0\x9F\x98\x80 shot") << QStringLiteral("calm  shot");
    }

    void foldsToPlainAscii()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(toPdfAscii(text), folded);
    }

    // Expected phrases are matched against text whose white space has been collapsed, so the cells
    // of one table row read as words with single spaces between them.
    void summaryPagesShowWhatTheAnalysesHold_data()
    {
        QTest::addColumn<VelorinSummaryInputs>("inputs");
        QTest::addColumn<int>("shotCount");
        QTest::addColumn<int>("stills");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        VelorinSummaryInputs focusOnly;
        focusOnly.shooter = QStringLiteral("Ann Lee");
        focusOnly.club = QStringLiteral("Riverside");
        focusOnly.eventName = QStringLiteral("10m Air Rifle");
        // The middle row has no shots and is expected to be left out of the table, so its label
        // "1-2 s" stands among the absent phrases.
        focusOnly.blink = blinkWith({ bin(QStringLiteral("< 1 s"), 6), bin(QStringLiteral("1-2 s"), 0), bin(QStringLiteral("Over 2 s"), 12) });
        QTest::newRow("focus only") << focusOnly << 0 << 0
                                    << QStringList { QStringLiteral("Velorin Session Report"), QStringLiteral("Ann Lee | Riverside | 10m Air Rifle"),
                                           QStringLiteral("Blink timing"), QStringLiteral("18 of 20 shots analysed. Listed shots are your lowest 25% this session (at or below 9.3)."),
                                           QStringLiteral("Blink -> shot"), QStringLiteral("Over 2 s 12 9.6") }
                                    << QStringList { QStringLiteral("Heart:"), QStringLiteral("Heart rate elevation"),
                                           QStringLiteral("Shot release vs heartbeat"), QStringLiteral("Greyed rows"),
                                           QStringLiteral("1-2 s"), QStringLiteral("Charts"), QStringLiteral("Shot by shot"),
                                           QStringLiteral("predates the blink event log") };

        VelorinSummaryInputs heart;
        // The figures are fractional to pin the rounding: 71.6 is to read 72 bpm and 40.7 is to
        // read 41 ms.
        heart.patterns.heartStatistics = HeartRateSummary { 120, 71.6, 60, 90, 40.7, 30, true };
        // Ratios are expected as whole percentages: 0.83 reads 83% and 0.624 reads 62%.
        heart.patterns.triggerSummary = TriggerSummary { 8, 0.624, std::nullopt, 0.83, true };
        // The smaller group is the one whose shots are to be listed: the 3 between beats appear
        // one by one, and "During beat (9)" must not.
        heart.heartbeat = heartbeat(3, 9, 2);
        heart.elevation = HeartElevationAnalysis { 14, 14, 61.2, { bin(QStringLiteral("0-5 bpm"), 4), bin(QStringLiteral("5+ bpm"), 10) }, {} };
        heart.blink = blinkWith({ bin(QStringLiteral("< 1 s"), 5) });
        heart.blink->fromBlinkLog = false;
        QTest::newRow("no player, heart and trigger")
            << heart << 0 << 0
            << QStringList { QStringLiteral("Shooter | Velorin Session"), QStringLiteral("Heart: avg 72 bpm, HRV 41 ms"),
                   QStringLiteral("Trigger (EMG): consistency 83%, avg smoothness 62%"),
                   QStringLiteral("Your lowest heart rate this session: 61 bpm. 14 of 14 shots analysed."),
                   QStringLiteral("Greyed rows come from fewer than 5 shots - too few to read a pattern into."),
                   QStringLiteral("Measured from your last detected heartbeat. 12 of 14 shots analysed."),
                   QStringLiteral("No ECG data 2 -"), QStringLiteral("Between beats (3): 1 9.4 (9.0), 2 9.4 (9.0), 3 9.4 (9.0)"),
                   QStringLiteral("predates the blink event log, so intervals come from the 10 Hz flag and are approximate.") }
            << QStringList { QStringLiteral("During beat (9)"), QStringLiteral("Collecting"), QStringLiteral("Avg (int / dec)") };

        VelorinSummaryInputs equalGroups;
        // With the last flag false the report is to say "HRV Collecting" in place of a number.
        equalGroups.patterns.heartStatistics = HeartRateSummary { 3, 80, 70, 90, 0, 0, false };
        // A tie of 2 and 2 goes to the during-beat group, whose shots are numbered 3 and 4 because
        // the between-beats shots come first.
        equalGroups.heartbeat = heartbeat(2, 2, 0);
        QTest::newRow("equal groups list the during-beat shots")
            << equalGroups << 0 << 0 << QStringList { QStringLiteral("HRV Collecting"), QStringLiteral("During beat (2): 3 10.4 (10.0), 4 10.4 (10.0)") }
            << QStringList { QStringLiteral("Between beats (2)"), QStringLiteral("No ECG data"), QStringLiteral("Greyed rows") };

        VelorinSummaryInputs pistol;
        // This display puts the integer score first and the decimal in brackets, "7 9.0 (9.7)",
        // the reverse of the default order in the heart case.
        pistol.scoreDisplay = ScoringKind { false, true };
        // The 7 and 12 shots of the two rows make up the 19 analysed, and the remaining 1 is the
        // break. Alpha 12.34 is to print as 12.3%, and the row without alpha as "-".
        pistol.recovery = RecoveryAnalysis { 20, 19, 1, { bin(QStringLiteral("< 20 s"), 7, 9.6, 10.1, 12.34), bin(QStringLiteral("20 s +"), 12) }, {}, {} };
        ShotMeasureRow row;
        row.shotNumber = 7;
        row.scores = { 9.0, 9.7 };
        row.blink = { MeasureCell::State::text, QStringLiteral("1.8") };
        // An unreadable cell prints "n/a" and still keeps its column. A measure that no row has
        // gets no column, hence "Rest (s)" among the absent phrases.
        row.heartElevation = { MeasureCell::State::unreadable, {} };
        pistol.everyShot = ShotMeasureTable { row };
        // Sends a dash and an emoji through the whole report. The dash arrives as a hyphen, and
        // the double space left by the emoji is collapsed on extraction.
        pistol.observations = { { QStringLiteral("Steady"), QStringLiteral("Calm \u2014 good \xF0\x9F\x98\x80 work") } };
        ShotReleaseInsight kept;
        kept.significant = true;
        kept.text = QStringLiteral("Shots after a long blink gap scored higher.");
        // The significant flag is left at its default here, and a note without it must not reach
        // the coaching notes.
        ShotReleaseInsight dropped;
        dropped.text = QStringLiteral("Trigger made no difference.");
        pistol.patterns.insights = { kept, dropped };
        QTest::newRow("pistol scores, recovery, every shot, notes")
            << pistol << 0 << 0
            << QStringList { QStringLiteral("Recovery between shots"), QStringLiteral("19 of 20 shots analysed, 1 skipped as a break between series."),
                   QStringLiteral("Avg (int / dec)"), QStringLiteral("Alpha"), QStringLiteral("< 20 s 7 12.3% 9.6 / 10.1"),
                   QStringLiteral("20 s + 12 - 9.6 / 10.1"), QStringLiteral("Every shot, every measure"),
                   QStringLiteral("Shot Score (dec) Blink (s) HR (+bpm)"), QStringLiteral("7 9.0 (9.7) 1.8 n/a"),
                   QStringLiteral("Observations"), QStringLiteral("* Steady - Calm - good work"),
                   QStringLiteral("Coaching notes"), QStringLiteral("* Shots after a long blink gap scored higher.") }
            << QStringList { QStringLiteral("Rest (s)"), QStringLiteral("Trigger made no difference."), QStringLiteral("Greyed rows") };

        VelorinSummaryInputs stills;
        // The sentence about evenly spaced shots belongs only to reports with fewer stills than
        // shots; the next row has 40 of each and must not show it.
        QTest::newRow("60 stills of 80 shots") << stills << 80 << 60
                                              << QStringList { QStringLiteral("Shot by shot"),
                                                     QStringLiteral("Showing 60 of 80 shots, evenly spaced across the session. Each frame is labelled with its shot number.") }
                                              << QStringList { QStringLiteral("Charts") };
        QTest::newRow("every shot has its still") << stills << 40 << 40 << QStringList { QStringLiteral("Shot by shot") }
                                                  << QStringList { QStringLiteral("Showing") };
        // Stills that could not be painted: the 40 shots have no page of stills.
        QTest::newRow("stills unavailable") << stills << 40 << 0 << QStringList { QStringLiteral("Velorin Session") }
                                            << QStringList { QStringLiteral("Shot by shot"), QStringLiteral("Showing") };
    }

    void summaryPagesShowWhatTheAnalysesHold()
    {
        QFETCH(VelorinSummaryInputs, inputs);
        QFETCH(int, shotCount);
        QFETCH(int, stills);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QByteArray frame = png(960, 540);
        // One picture is repeated for as many stills as the row asks for, and a count of 0 gives
        // an empty list.
        const QString text = documentText(buildVelorinSessionPdf(inputs, {}, QList<QByteArray>(stills, frame), shotCount));
        // Empty text would pass each of the absent checks, so it is ruled out first.
        QVERIFY(!text.isEmpty());
        for (const QString& part : present) {
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing from\n") + text));
        }
        for (const QString& part : absent) {
            QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" unexpected in\n") + text));
        }
        // Neither the inputs nor the expected phrases hold a question mark, so one in the text
        // points to a character lost on its way into the document.
        QVERIFY2(!text.contains(u'?'), qPrintable(text));
    }

    void chartsFollowTheSummaryAtFullWidth()
    {
        // The pictures have twice the pixels of the logical size, as renderChartImage makes them:
        // 700 by 345 becomes 1400 by 690. The last value is width over height.
        const QList<ChartImage> charts { { QStringLiteral("Focus vs score"), QStringLiteral("One dot per shot."), png(1400, 690), 700.0 / 345.0 },
            { QStringLiteral("Heart rate through the match"), QStringLiteral("Beat-to-beat rate."), png(1520, 420), 760.0 / 210.0 } };
        const QByteArray pdf = buildVelorinSessionPdf(VelorinSummaryInputs {}, charts, { png(960, 540) }, 1);
        const QString text = documentText(pdf);
        const qsizetype report = text.indexOf(QStringLiteral("Velorin Session Report"));
        const qsizetype heading = text.indexOf(QStringLiteral("Charts"));
        const qsizetype first = text.indexOf(QStringLiteral("Focus vs score One dot per shot."));
        const qsizetype second = text.indexOf(QStringLiteral("Heart rate through the match Beat-to-beat rate."));
        const qsizetype stills = text.indexOf(QStringLiteral("Shot by shot"));
        // indexOf gives -1 for a missing phrase. Since the first position is at least 0 and each
        // one after it must be larger, the chain proves that all five were found as well as their
        // order.
        QVERIFY2(report >= 0 && report < heading && heading < first && first < second && second < stills, qPrintable(text));
    }

    // However long the tables before it, a section's heading and explanation start on the page of
    // its table's first rows, and no page ends with a heading.
    void everyHeadingStartsOnThePageOfWhatItHeads()
    {
        // Pairs each heading with the text that opens its content, such as the label of the first
        // table row.
        const QList<std::pair<QString, QString>> headed {
            { QStringLiteral("Blink timing"), QStringLiteral("B01") },
            { QStringLiteral("Recovery between shots"), QStringLiteral("R01") },
            { QStringLiteral("Focus consistency"), QStringLiteral("F01") },
            { QStringLiteral("Heart rate elevation"), QStringLiteral("E01") },
            { QStringLiteral("Shot release vs heartbeat"), QStringLiteral("Between beats") },
            { QStringLiteral("Every shot, every measure"), QStringLiteral("Shot Score") },
            { QStringLiteral("Observations"), QStringLiteral("* Steady") },
            { QStringLiteral("Coaching notes"), QStringLiteral("* Shots after") },
            { QStringLiteral("Charts"), QStringLiteral("Focus vs score") },
        };
        // Labels are padded to two digits, B01 to B40, because a plain "B1" would also be found
        // inside "B10". Six shots a row keep the few-shots flag clear.
        const auto bins = [](const QString& prefix, int count) {
            QList<MeasureBucket> list;
            for (int i = 1; i <= count; ++i) {
                list << bin(prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), 6);
            }
            return list;
        };
        QTemporaryDir dir;
        // Each added blink row moves every later heading down by one row, through a whole page.
        for (int blinkRows = 1; blinkRows <= 40; ++blinkRows) {
            VelorinSummaryInputs inputs;
            inputs.blink = blinkWith(bins(QStringLiteral("B"), blinkRows));
            inputs.recovery = RecoveryAnalysis { 20, 20, 0, bins(QStringLiteral("R"), 3), {}, {} };
            // The optional has to hold a value before the lines below can set its fields.
            inputs.focus = FocusDeviationAnalysis {};
            inputs.focus->shotCount = 20;
            inputs.focus->analysedCount = 20;
            inputs.focus->medianFocus = 60;
            inputs.focus->buckets = bins(QStringLiteral("F"), 3);
            inputs.elevation = HeartElevationAnalysis { 20, 20, 61.2, bins(QStringLiteral("E"), 3), {} };
            inputs.heartbeat = heartbeat(8, 9, 0);
            ShotMeasureRow row;
            row.shotNumber = 1;
            row.scores = { 9.0, 9.7 };
            row.blink = { MeasureCell::State::text, QStringLiteral("1.8") };
            inputs.everyShot = ShotMeasureTable(12, row);
            inputs.observations = { { QStringLiteral("Steady"), QStringLiteral("Calm release.") } };
            ShotReleaseInsight note;
            note.significant = true;
            note.text = QStringLiteral("Shots after a long blink gap scored higher.");
            inputs.patterns.insights = { note };
            const QList<ChartImage> charts { { QStringLiteral("Focus vs score"), QStringLiteral("One dot per shot."),
                png(700, 345), 700.0 / 345.0 } };
            const QString path = dir.filePath(QStringLiteral("report_%1.pdf").arg(blinkRows));
            QFile file(path);
            const QByteArray pdf = buildVelorinSessionPdf(inputs, charts, {}, 20);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
            file.close();
            const int pages = tarvex::test::pdfPageCountOf(path);
            // With a single page no heading could be parted from its table, and the checks below
            // would prove nothing.
            QVERIFY(pages >= 2);
            for (int page = 1; page <= pages; ++page) {
                // Extracts this page alone, so a heading and its first row are found together only
                // if they share the page.
                const QString text = tarvex::test::pdfToText(path, false, page, page).simplified();
                const QString where = QStringLiteral("%1 blink rows, page %2: ").arg(blinkRows).arg(page) + text;
                for (const auto& [title, first] : headed) {
                    const qsizetype at = text.indexOf(title);
                    // A heading that is not on this page is passed over. "Charts" is looked at
                    // only where it opens the page's text.
                    if (at < 0 || (title == QLatin1String("Charts") && !text.startsWith(title))) {
                        continue;
                    }
                    // The search starts behind the heading. If the content is not on the page the
                    // result is -1, which is never greater than the heading's position.
                    QVERIFY2(text.indexOf(first, at + title.size()) > at, qPrintable(title + QStringLiteral(" parted from ") + first + QStringLiteral(" on ") + where));
                    QVERIFY2(!text.endsWith(title), qPrintable(where));
                }
            }
        }
    }

    // Sections without data, such as recovery here, must get no outline entry, so the list is
    // compared whole and in order.
    void outlineNestsTheSectionsUnderTheTitle()
    {
        VelorinSummaryInputs inputs;
        inputs.blink = blinkWith({ bin(QStringLiteral("< 1 s"), 6) });
        inputs.observations = { { QStringLiteral("Calm"), QStringLiteral("Steady release.") } };
        const QList<ChartImage> charts { { QStringLiteral("Focus vs score"), QStringLiteral("One dot per shot."), png(1400, 690), 700.0 / 345.0 } };
        const QByteArray pdf = buildVelorinSessionPdf(inputs, charts, { png(960, 540) }, 1);
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
        // Loading gives a null pointer for data that Poppler cannot open, and the outline call
        // below would dereference it.
        QVERIFY(document);
        const QList<Poppler::OutlineItem> top = document->outline();
        QCOMPARE(top.size(), 1);
        QCOMPARE(top.first().name(), QStringLiteral("Velorin Session Report"));
        QStringList sections;
        for (const Poppler::OutlineItem& item : top.first().children()) {
            sections << item.name();
        }
        QCOMPARE(sections, (QStringList { QStringLiteral("Blink timing"), QStringLiteral("Observations"),
                               QStringLiteral("Charts"), QStringLiteral("Shot by shot") }));
    }
};

// Supplies the program's entry point. The include after it brings in the moc output, which a
// Q_OBJECT class defined in a .cpp file needs.
TARVEX_TEST_MAIN(tst_VelorinSessionPdf)
#include "tst_velorin_session_pdf.moc"
