/*
 * Checks the text helpers, target images and whole PDF documents behind the mode results, from a
 * single shortened name up to the five pages of a shadow final. Table-driven cases come in pairs:
 * Qt Test calls the slot ending in _data first, then runs its partner once per row. The document
 * cases take their input from a fixture or a default record, build the PDF as bytes or as a saved
 * file, and read its text back. The class has no members, so nothing passes from one case to the
 * next except process-wide settings, and the footer case restores the locale it changes.
 */
#include "modes/historical/chooser_loads.h"
#include "modes/records/documents/field_result_pdfs.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "modes/records/documents/shadow_finals_pdf.h"
#include "modes/records/documents/shadow_match_pdf.h"
#include "modes/records/documents/tests/shadow_result_fixture.h"

#include "platform/paths.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::mode_records;

// QFETCH finds a column by its name and type, so a rename in a _data slot has to be repeated in
// its partner. The values streamed into newRow have to follow the order of the addColumn calls.
class tst_ModeResultPdfParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortensAthleteNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The longer of the first and last word is cut to its initial and a full stop:
        // "Maximilian" has 10 letters against 4 in "Ortz", so the first name gives way.
        QTest::newRow("first longer") << "Maximilian Ortz"
                                      << "M. Ortz";
        // Here 3 letters stand against 5, so the last name is cut instead.
        QTest::newRow("first shorter") << "Tom Quill"
                                       << "Tom Q.";
        // At equal length, 4 against 4, the first name stays whole: it has to be strictly longer
        // to be cut.
        QTest::newRow("equal keeps first") << "Abcd Efgh"
                                           << "Abcd E.";
        // Words between the first and the last are dropped and don't count in the comparison,
        // which is "Ab" against "Ghij", 2 to 4.
        QTest::newRow("middle dropped") << "Ab cd ef Ghij"
                                        << "Ab G.";
        QTest::newRow("one word") << "Abcd"
                                  << "Abcd";
        // With fewer than two words there is nothing to shorten, and the text comes back
        // untouched, outer blanks included.
        QTest::newRow("one word keeps its blanks") << "  Abcd "
                                                   << "  Abcd ";
        QTest::newRow("empty") << ""
                               << "";
        // A run of blanks and tabs counts as one separator, and leading or trailing ones make no
        // empty word that could pass for a first or last name.
        QTest::newRow("runs of blanks") << " Abcdefghij \t Kl "
                                        << "A. Kl";
    }
    void shortensAthleteNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(compactAthleteName(name), expected);
    }

    void youStandsForAnUnnamedShooter()
    {
        mode_records::ShadowFinalsResult result
            = fixtures::sampleShadowResult(1.0, QStringLiteral("Maximilian Ortz"));
        // The name handed to the fixture is the opponent's. The user's own comes filled in and has
        // to be cleared to reach the fallback.
        result.userName.clear();
        QCOMPARE(userShortName(result), QStringLiteral("YOU"));
        QCOMPARE(opponentShortName(result), QStringLiteral("M. Ortz"));
    }

    void signsTheMargin_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0.0";
        // The sign follows the rounded value: 0.04 rounds to 0.0 and gets no plus, and -0.04 in
        // the next row must not print as "-0.0".
        QTest::newRow("small plus") << 0.04 << "0.0";
        QTest::newRow("small minus") << -0.04 << "0.0";
        QTest::newRow("plus") << 2.0 << "+2.0";
        QTest::newRow("minus") << -1.5 << "-1.5";
        // NaN is neither above nor below zero, so it prints without a sign.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    }
    void signsTheMargin()
    {
        QFETCH(double, margin);
        QFETCH(QString, expected);
        QCOMPARE(signedDelta(margin), expected);
    }

    void translatesOnlyExactTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known") << QStringLiteral("東京エアライフル記念大会")
                               << QStringLiteral("Tokyo Air Rifle Memorial Tournament");
        // One trailing blank is enough to miss the translation. The title then comes back as it
        // was, with the blank still in place.
        QTest::newRow("extra blank") << QStringLiteral("東京エアライフル記念大会 ")
                                     << QStringLiteral("東京エアライフル記念大会 ");
        QTest::newRow("other") << QStringLiteral("World Cup") << QStringLiteral("World Cup");
    }
    void translatesOnlyExactTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(tarvex::historical::englishCompetitionTitle(title), expected);
    }

    void namesResultFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("eventName");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("opponent");
        QTest::addColumn<QString>("expected");
        // Fills the event column in rows whose expected name holds no discipline. The two TX
        // finals rows set their own event because the file name is made from it.
        const int anyEvent = static_cast<int>(training::EventType::airRifle10m);
        // City and event name are treated differently: blanks stay in the first and turn into
        // underscores in the second, so "A B" and "C D E" give "A B_C_D_E".
        QTest::newRow("city keeps blanks") << int(ModePdfKind::championshipSimulation) << "A B"
                                           << "C D E" << anyEvent << ""
                                           << ""
                                           << "Championship_A B_C_D_E.pdf";
        QTest::newRow("tx finals pistol") << int(ModePdfKind::txFinals) << ""
                                          << "" << int(training::EventType::airPistol10m) << ""
                                          << ""
                                          << "TXFinals_10m_Air_Pistol.pdf";
        QTest::newRow("tx finals 3p") << int(ModePdfKind::txFinals) << ""
                                      << "" << int(training::EventType::rifle3P50m) << ""
                                      << ""
                                      << "TXFinals_50m_Rifle_3P.pdf";
        // The level stands before the event name, and here both have their blanks replaced.
        QTest::newRow("rank me") << int(ModePdfKind::rankMe) << ""
                                 << "C D" << anyEvent << "A B"
                                 << ""
                                 << "RankMe_A_B_C_D.pdf";
        QTest::newRow("shadow match") << int(ModePdfKind::shadowMatch) << ""
                                      << "" << anyEvent << ""
                                      << "Ab Cd"
                                      << "ShadowMatch_vs_Ab_Cd.pdf";
        // Blanks are replaced one by one, not as a run, so two of them give two underscores.
        QTest::newRow("two blanks in a row") << int(ModePdfKind::shadowFinals) << ""
                                             << "" << anyEvent << ""
                                             << "Ab  Cd Ef"
                                             << "ShadowFinals_vs_Ab__Cd_Ef.pdf";
        // Slashes and backslashes become underscores, so the name can't act as a path into another
        // folder. The dots may stay, since ".." with no separator behind it is just part of a
        // name.
        QTest::newRow("slashes stay in the folder") << int(ModePdfKind::shadowFinals) << ""
                                                    << "" << anyEvent << ""
                                                    << "../a/b\\c"
                                                    << "ShadowFinals_vs_.._a_b_c.pdf";
        // The city keeps its blanks and its leading dot, but a slash in it is replaced as well.
        QTest::newRow("leading dot") << int(ModePdfKind::championshipSimulation) << ".x/y"
                                     << "E" << anyEvent << ""
                                     << ""
                                     << "Championship_.x_y_E.pdf";
    }
    void namesResultFiles()
    {
        QFETCH(int, kind);
        QFETCH(QString, city);
        QFETCH(QString, eventName);
        QFETCH(int, event);
        QFETCH(QString, level);
        QFETCH(QString, opponent);
        QFETCH(QString, expected);
        // The enums travel through the table as int and are cast back here. The fields are filled
        // by position and four of the five are strings, so swapping city and event name would
        // still compile.
        const ModePdfNameFields fields { city, eventName, static_cast<training::EventType>(event), level,
            opponent };
        QCOMPARE(modePdfFileName(static_cast<ModePdfKind>(kind), fields), expected);
    }

    void compactsDateTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Seconds are cut, not rounded: 09:07:45 prints as 09:07.
        QTest::newRow("utc in a utc zone") << "2024-03-05T09:07:45Z"
                                           << "2024-03-05 09:07";
        // Text that can't be read as a date is passed through unchanged.
        QTest::newRow("no date") << "yesterday"
                                 << "yesterday";
    }
    void compactsDateTimes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(compactDateTime(text), expected);
    }

    void paintsTargetImagesEvenWithoutShots()
    {
        // The first pass has no shots, the second those of the fixture's first stage. Both must
        // give a picture, so an empty stage still shows its target.
        for (const QList<training::Shot>& shots : { QList<training::Shot> {},
                 fixtures::sampleShadowResult(1, QStringLiteral("A B")).userStageShots[0] }) {
            const std::optional<QByteArray> png
                = renderModeTargetImage(shots, training::EventType::airRifle10m, 120.5, true);
            // Ends the test on an empty optional, which the next line would otherwise dereference.
            QVERIFY(png);
            const QImage image = QImage::fromData(*png, "PNG");
            // The size of 120.5 is cut to 120 whole pixels, where rounding would give 121.
            QCOMPARE(image.size(), QSize(120, 120));
        }
        // A size of 0.4 leaves no whole pixel, so there is no image. The missing shots are not the
        // cause, as the loop has already drawn an empty list.
        QVERIFY(!renderModeTargetImage({}, training::EventType::airRifle10m, 0.4));
    }

    void savesTheHeadToHeadTwiceInsideDownloads()
    {
        tarvex::test::TestHome home;
        // The margin of 0.04 has to print as 0.0. The slash in the name must be replaced in the
        // file name yet stay as it is on the page.
        const mode_records::ShadowFinalsResult result
            = fixtures::sampleShadowResult(0.04, QStringLiteral("Ola/Nordmann"));
        const pdf::SavedFile first = exportShadowFinalsPdf(result);
        const pdf::SavedFile second = exportShadowFinalsPdf(result);
        // Read after the exports have written their files, because canonicalPath() is empty for a
        // folder that does not exist.
        const QString downloads = QDir(Paths::downloads()).canonicalPath();
        QCOMPARE(first.fileName, QStringLiteral("ShadowFinals_vs_Ola_Nordmann.pdf"));
        // fileName is the name asked for and so the same both times. The number that avoids the
        // clash shows up in path, as " (1)" before the extension.
        QCOMPARE(second.fileName, first.fileName);
        QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("ShadowFinals_vs_Ola_Nordmann.pdf"));
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("ShadowFinals_vs_Ola_Nordmann (1).pdf"));
        QCOMPARE(QFileInfo(second.path).canonicalPath(), downloads);
        QCOMPARE(tarvex::test::pdfPageCountOf(second.path), 5);
        // A4 landscape, 297 by 210 mm, in points.
        QVERIFY(tarvex::test::pdfInfo(first.path).contains(QStringLiteral("841.89 x 595.28")));
        const QString text = tarvex::test::pdfToText(first.path, false, 1, 1);
        for (const QString& part :
            { QStringLiteral("Tom Quill"), QStringLiteral("Ola/Nordmann"), QStringLiteral("249.6"),
                QStringLiteral("249.6"), QStringLiteral("TIE"), QStringLiteral("Margin: 0.0 pts"),
                QStringLiteral("Tokyo Air Rifle Memorial Tournament"), QStringLiteral("Gold S9  Gold") }) {
            // Both sides are simplified so that the width of a gap doesn't matter, such as the two
            // blanks in "Gold S9  Gold".
            QVERIFY2(text.simplified().contains(part.simplified()),
                qPrintable(part + QStringLiteral(" missing in ") + text));
        }
        // Starts as true, so the check below passes only when the helper has reported fonts that
        // are not embedded.
        bool embedded = true;
        tarvex::test::pdfFontNames(first.path, &embedded);
        QVERIFY(!embedded);
    }

    void footerDatesAreEnglishOnAnyMachine_data()
    {
        QTest::addColumn<int>("document");
        QTest::newRow("Rizuro Vorize, desktop") << 0;
        QTest::newRow("Rizuro Vorize, lane") << 1;
        QTest::newRow("Vidovu Rizod") << 2;
        QTest::newRow("TX Finals") << 3;
        QTest::newRow("Zive Da") << 4;
    }

    void footerDatesAreEnglishOnAnyMachine()
    {
        // A machine set to another language names its months in its own words: the documents print
        // "03 Jan 2027" in their Latin-1 fonts whatever it is set to.
        QFETCH(int, document);
        // Declared ahead of the guard, which holds a reference to it and runs first when the scope
        // ends.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // A failed QVERIFY returns from the slot at once, so the restore hangs on the scope;
        // otherwise later cases would run with the Russian default.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        const QString english
            = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
        QByteArray pdf;
        switch (document) {
        case 0:
        case 1:
            pdf = buildShadowFinalsPdf(fixtures::sampleShadowResult(1.4, QStringLiteral("Ann Lee")),
                document == 0 ? ShadowPdfFlow::desktop : ShadowPdfFlow::lane);
            break;
        // The braces give match a scope of its own. Without them the later labels would jump over
        // its initialisation, which C++ rejects.
        case 2: {
            mode_records::ShadowMatchResult match;
            match.opponent.name = QStringLiteral("Ann Lee");
            pdf = buildShadowMatchPdf(match, ShadowPdfFlow::desktop);
            break;
        }
        case 3:
            pdf = buildTxFinalsPdf(mode_records::TxFinalsPdfRecord {}, FieldPdfFlow::desktop);
            break;
        default:
            pdf = buildRankMePdf(mode_records::RankMePdfRecord {}, FieldPdfFlow::desktop);
            break;
        }
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(pdf);
        QVERIFY(probe.valid);
        const QList<tarvex::test::PdfTextRun> dated
            = probe.containing(QStringLiteral("Generated by Tarvex  "));
        // Without this check a document with no footer would pass, as the loop would have nothing
        // to test.
        QVERIFY(!dated.isEmpty());
        for (const tarvex::test::PdfTextRun& run : dated) {
            QVERIFY2(run.text.endsWith(english), qPrintable(run.text));
        }
    }

    void everyStageLabelStandsOnOneLine_data()
    {
        QTest::addColumn<bool>("lane");
        QTest::addColumn<QStringList>("labels");
        // The flows word their stages differently: lane has group headings such as "ELIMINATION"
        // where desktop has "Elim S7", and puts the medal in parentheses.
        QTest::newRow("desktop") << false
                                 << QStringList { "Series 1", "Elim S7", "Bronze S8  Bronze",
                                        "Gold S9  Gold" };
        QTest::newRow("lane") << true
                              << QStringList { "FIRST STAGE", "ELIMINATION", "Bronze S8  (Bronze)",
                                     "Gold S9  (Gold)" };
    }

    void everyStageLabelStandsOnOneLine()
    {
        // The stage column's nominal width broke "ELIMINATION" after its tenth letter and put the
        // medal of the last two stages on a line of its own.
        QFETCH(bool, lane);
        QFETCH(QStringList, labels);
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(
            buildShadowFinalsPdf(fixtures::sampleShadowResult(1.4, QStringLiteral("Ann Lee")),
                lane ? ShadowPdfFlow::lane : ShadowPdfFlow::desktop));
        QVERIFY(probe.valid);
        for (const QString& label : labels) {
            // The label has to be met within one text run, so a label broken over two lines fails.
            // The message then lists the runs found on the page.
            QVERIFY2(probe.find(0, label) != nullptr,
                qPrintable(label + QStringLiteral(" in ") + probe.texts(0).join(QStringLiteral(" | "))));
        }
    }

    void laneDocumentFoldsTextAndGroupsStages()
    {
        tarvex::test::TestHome home;
        mode_records::ShadowFinalsResult result
            = fixtures::sampleShadowResult(-0.6, QStringLiteral("Maximilian Ortz"));
        const QByteArray pdf = buildShadowFinalsPdf(result, ShadowPdfFlow::lane);
        // The helpers below read from a path, so the bytes go to disk first, and the file is
        // closed to flush them before it is read.
        const QString path = home.filePath(QStringLiteral("lane.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        QCOMPARE(tarvex::test::pdfPageCountOf(path), 5);
        const QString summary = tarvex::test::pdfToText(path, false, 1, 1);
        for (const QString& part :
            { QStringLiteral("NOR  GOLD  2021"), QStringLiteral("Closest: 0.1 (shot 12)"),
                QStringLiteral("Margin: -0.6 pts"), QStringLiteral("FIRST STAGE"),
                QStringLiteral("Gold S9  (Gold)"), QStringLiteral("M. Ortz") }) {
            QVERIFY2(summary.simplified().contains(part.simplified()),
                qPrintable(part + QStringLiteral(" missing in ") + summary));
        }
        // Pages count from 1 here, while the probe counts from 0. The group heading belongs to the
        // summary and must not turn up on the page after it.
        QVERIFY(!tarvex::test::pdfToText(path, false, 2, 2).contains(QStringLiteral("FIRST STAGE")));
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included in that same file, after the
// class.
TARVEX_TEST_MAIN(tst_ModeResultPdfParts)
#include "tst_mode_result_pdf_parts.moc"
