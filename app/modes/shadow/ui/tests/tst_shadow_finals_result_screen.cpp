/*
 * Builds the page that closes a shadow final from a sample result and reads its labels, signs and
 * buttons back by object name. Most cases put the page on the stack in the lane or the training
 * flow and compare it at once. The export case pushes it on a navigator inside a window, because
 * the dialog it waits for is looked up under that window. Texts are compared whole, so the
 * wording, the rounding of a margin and the shortening of names are all part of what is held fixed
 * here.
 */
#include "modes/shadow/ui/shadow_finals_result_screen.h"
#include "modes/records/documents/tests/shadow_result_fixture.h"

#include "platform/paths.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "tests/support/event_loop.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;
using tarvex::mode_records::fixtures::sampleShadowResult;

namespace
{

QString textOf(QWidget& page, const QString& name)
{
    auto* label = page.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Finds a label by what it shows instead of by object name. The match is exact, double spaces
// included, and a hidden label counts as well.
bool showsLabel(QWidget& page, const QString& text)
{
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return true;
        }
    }
    return false;
}

// A plain findChild could hand back a hidden widget of the same name, so this takes the first one
// that is visible. isVisible() also needs every ancestor to be shown, which means a child of a
// closed dialog gives null.
template <typename W> W* shownChild(QWidget& root, const QString& name)
{
    for (W* child : root.findChildren<W*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

// QTest runs each private slot as a test; a slot with the suffix _data fills the table of rows for
// the slot of the same name without it.
class tst_ShadowFinalsResultScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A positive margin is the user's lead. The 0.04 rows hold the tie: it rounds to "0.0" and
    // counts for neither side, and each flow has its own word for it, "TIE" in the lane and "TIED"
    // in training.
    void showsTheVerdictInEitherFlow_data()
    {
        QTest::addColumn<int>("flow");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("winner");
        QTest::addColumn<int>("sign");
        // The enum values travel through the table as ints and are cast back when the page is
        // built.
        const int lane = int(ShadowResultFlow::lane);
        const int training = int(ShadowResultFlow::training);
        QTest::newRow("lane tie") << lane << 0.04 << "TIED!"
                                  << "0.0"
                                  << "TIE" << int(shell::KitIcon::handshake);
        QTest::newRow("training tie") << training << 0.04 << "TIED!"
                                      << "0.0"
                                      << "TIED" << int(shell::KitIcon::handshake);
        QTest::newRow("lane loss") << lane << -1.3 << "YOU LOSE"
                                   << "-1.3"
                                   << "M. Ortz" << int(shell::KitIcon::flag);
        QTest::newRow("training win") << training << 2.0 << "YOU WIN!"
                                      << "+2.0"
                                      << "Tom Q." << int(shell::KitIcon::trophy);
    }
    void showsTheVerdictInEitherFlow()
    {
        QFETCH(int, flow);
        QFETCH(double, margin);
        QFETCH(QString, verdict);
        QFETCH(QString, badge);
        QFETCH(QString, winner);
        QFETCH(int, sign);
        ShadowFinalsResultScreen page(sampleShadowResult(margin, QStringLiteral("Maximilian Ortz")),
            static_cast<ShadowResultFlow>(flow));
        QCOMPARE(textOf(page, QStringLiteral("shadowResultVerdict")), verdict);
        // The verdict's sign and the gold medalist's cup are the kit's painted ones, no picture
        // character left for the range machine's fonts.
        auto* verdictSign = page.findChild<QLabel*>(QStringLiteral("shadowResultVerdictSign"));
        QVERIFY(verdictSign != nullptr && !verdictSign->pixmap().isNull());
        QCOMPARE(verdictSign->property("kitSign").toInt(), sign);
        // The cup is expected in every row, also when the user wins: it marks the medalist, not
        // the winner of this race.
        auto* cup = page.findChild<QLabel*>(QStringLiteral("shadowResultOpponentSign"));
        QVERIFY(cup != nullptr && !cup->pixmap().isNull());
        QCOMPARE(cup->property("kitSign").toInt(), int(shell::KitIcon::trophy));
        QCOMPARE(textOf(page, QStringLiteral("shadowResultOpponentName")), QStringLiteral("Maximilian Ortz"));
        // On a failure the message lists the characters found, joined by a bar.
        QVERIFY2(tarvex::test::shownPictureCharacters(page).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(page).join(QLatin1Char('|'))));
        // The two flows give the margin label different object names, so the lookup has to follow
        // the flow.
        const bool lane = flow == int(ShadowResultFlow::lane);
        QCOMPARE(textOf(page,
                     lane ? QStringLiteral("solo_shadow_finals_result_margin")
                          : QStringLiteral("shadowResultMargin")),
            badge);
        QCOMPARE(textOf(page, QStringLiteral("shadowResultRaceWinner")), winner);
        // The two column headers shorten differently: the user keeps the first name and an
        // initial, "Tom Q.", while the medalist keeps the surname, "M. Ortz".
        QCOMPARE(textOf(page, QStringLiteral("shadowResultHeader1")), QStringLiteral("Tom Q."));
        QCOMPARE(textOf(page, QStringLiteral("shadowResultHeader2")), QStringLiteral("M. Ortz"));
        if (lane) {
            QVERIFY(page.findChild<QLabel*>(QStringLiteral("solo_shadow_finals_stage_8")));
            // The lane puts the closest gap into one note together with the outcome; the training
            // page has a label of its own for it. The gap of 0.1 at shot 12 comes with the sample
            // result and doesn't move with the margin of the row.
            const QString note = textOf(page, QStringLiteral("solo_shadow_finals_result_note"));
            QVERIFY2(note.contains(QStringLiteral("Closest the final ever got: 0.1 (after shot 12).")),
                qPrintable(note));
            // The sentence drops the sign, so a margin of -1.3 reads "by 1.3 points". The lane's
            // tie row has no such opening to check.
            if (margin < 0) {
                QVERIFY(note.startsWith(QStringLiteral("You lost to Maximilian Ortz (NOR) by 1.3 points.")));
            }
            // Without a player the lane has no track record.
            QVERIFY(!page.findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_result_history")));
        } else {
            QCOMPARE(textOf(page, QStringLiteral("shadowResultCompetition")),
                QStringLiteral("Tokyo Air Rifle Memorial Tournament"));
            QCOMPARE(textOf(page, QStringLiteral("shadowResultClosest")),
                QStringLiteral("Closest gap: 0.1 at shot 12"));
            // Without a player the desktop's History is dimmed.
            QVERIFY(!page.button(QStringLiteral("History"))->isEnabled());
        }
    }

    // The training flow sets its scores in the display face "Iceland" at the window's sizes; the
    // lane keeps the default face at fixed sizes.
    void theTrainingFlowSetsItsScoresInTheDisplayFace_data()
    {
        // Two window sizes for training, because its scores scale with the window; one is enough
        // for the lane, whose size is fixed.
        QTest::addColumn<int>("flow");
        QTest::addColumn<QSize>("window");
        QTest::newRow("training, desktop") << int(ShadowResultFlow::training) << QSize(1280, 800);
        QTest::newRow("training, large") << int(ShadowResultFlow::training) << QSize(2560, 1440);
        QTest::newRow("lane") << int(ShadowResultFlow::lane) << QSize(1280, 800);
    }
    void theTrainingFlowSetsItsScoresInTheDisplayFace()
    {
        QFETCH(int, flow);
        QFETCH(QSize, window);
        // The faces have to be registered before the fonts are resolved, or the QFontInfo check
        // below would report a substitute.
        QVERIFY(shell::registerBundledFonts());
        ShadowFinalsResultScreen page(
            sampleShadowResult(1.0, QStringLiteral("Maximilian Ortz")), static_cast<ShadowResultFlow>(flow));
        page.resize(window);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const bool training = flow == int(ShadowResultFlow::training);
        // Measured from the window as it stands after showing, not from the size asked for, since
        // the platform may have changed it.
        const shell::ResponsiveMetrics metrics(QSizeF(page.window()->size()));
        for (const QString& name :
            { QStringLiteral("shadowResultUserTotal"), QStringLiteral("shadowResultOpponentTotal") }) {
            auto* total = page.findChild<QLabel*>(name);
            QVERIFY(total);
            // A style sheet's font reaches the label only when it is polished; without this call
            // font() could still return the one from before.
            total->ensurePolished();
            // Compares a bool with a bool, so it checks both sides: training must ask for the face
            // and the lane must not.
            QCOMPARE(total->font().family() == QStringLiteral("Iceland"), training);
            QCOMPARE(total->font().pixelSize(), training ? qRound(metrics.displaySize()) : 32);
            // The bundled face serves the family; the lane's default font is the application's own.
            QCOMPARE(QFontInfo(total->font()).family(), training ? QStringLiteral("Iceland") : shell::kUiFace);
        }
    }

    void equalStagesTieAndAnUnnamedShooterIsYou()
    {
        mode_records::ShadowFinalsResult result = sampleShadowResult(1.0, QStringLiteral("Ana"));
        result.userName.clear();
        // Each stage gives its index, its shot count, the user's score and the medalist's. Level
        // at 20.5 the winner is "-"; at 20.6 against 20.5 the tenth gives the second stage to the
        // user, who shows as "YOU" because the name was cleared.
        result.stageResults[0] = { 0, 5, 20.5, 20.5 };
        result.stageResults[1] = { 1, 5, 20.6, 20.5 };
        ShadowFinalsResultScreen page(result, ShadowResultFlow::training);
        QCOMPARE(textOf(page, QStringLiteral("shadowResultWinner0")), QStringLiteral("-"));
        QCOMPARE(textOf(page, QStringLiteral("shadowResultWinner1")), QStringLiteral("YOU"));
        // A name of one word has no first name to cut to an initial and stays whole.
        QCOMPARE(textOf(page, QStringLiteral("shadowResultHeader2")), QStringLiteral("Ana"));
        QCOMPARE(textOf(page, QStringLiteral("shadowResultUserName")), QStringLiteral("YOU"));
        QVERIFY(showsLabel(page, QStringLiteral("Gold S9  Gold")));
    }

    // Two exports write the name and the name with (1); the dialog names what was asked for.
    void exportsTwiceIntoDownloads()
    {
        // The second file gets its (1) only because the first is already there, so the downloads
        // folder must hold neither name at the start.
        tarvex::test::TestHome home;
        QWidget window;
        window.resize(1000, 700);
        // The window owns the navigator, but no layout sizes it, so it is given the window's size
        // by hand.
        auto* nav = new shell::Navigator(&window);
        nav->resize(window.size());
        window.show();
        auto* page = new ShadowFinalsResultScreen(
            sampleShadowResult(-1.3, QStringLiteral("Ola Nordmann")), ShadowResultFlow::training, [] {});
        nav->push(page);
        QVERIFY(tarvex::test::waitUntil([&] { return page->isVisible(); }));
        // The space in the medalist's name becomes an underscore in the file name. The expected
        // name is checked on disk, while the dialog shows the plain one in both rounds.
        for (const QString& expected : { QStringLiteral("ShadowFinals_vs_Ola_Nordmann.pdf"),
                 QStringLiteral("ShadowFinals_vs_Ola_Nordmann (1).pdf") }) {
            page->button(QStringLiteral("Export PDF"))->click();
            // Starts at null in each round, so the wait below can't pass on the label of the round
            // before.
            QLabel* file = nullptr;
            QVERIFY(tarvex::test::waitUntil([&] {
                file = shownChild<QLabel>(window, QStringLiteral("exportCompleteFile"));
                return file != nullptr;
            }));
            QCOMPARE(file->text(), QStringLiteral("File:  ShadowFinals_vs_Ola_Nordmann.pdf"));
            QVERIFY(QFile::exists(QDir(Paths::downloads()).filePath(expected)));
            auto* ok = shownChild<QPushButton>(window, QStringLiteral("exportCompleteOk"));
            QVERIFY(ok);
            ok->click();
            // The first dialog has to be gone before the next click. Otherwise the next wait would
            // find its label at once and the second file would be looked for too early.
            QVERIFY(tarvex::test::waitUntil(
                [&] { return shownChild<QLabel>(window, QStringLiteral("exportCompleteFile")) == nullptr; }));
        }
        const QString path
            = QDir(Paths::downloads()).filePath(QStringLiteral("ShadowFinals_vs_Ola_Nordmann.pdf"));
        QCOMPARE(tarvex::test::pdfPageCountOf(path), 5);
        const QString text = tarvex::test::pdfToText(path, false, 1, 1);
        QVERIFY(text.contains(QStringLiteral("Ola Nordmann")) && text.contains(QStringLiteral("Tom Quill")));
        // Both totals are in the text, and their difference is the margin the fixture was given:
        // 249.6 - 250.9 = -1.3.
        QVERIFY(text.contains(QStringLiteral("249.6")) && text.contains(QStringLiteral("250.9")));
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output is included after it; without that
// the class has no meta-object to link.
TARVEX_TEST_MAIN(tst_ShadowFinalsResultScreen)
#include "tst_shadow_finals_result_screen.moc"
