/*
 * Tests the coach card by what it shows and paints: helpers find labels by object name, click the
 * toggle and compare pixels of grabbed pictures with expected colours. One fixture analysis feeds
 * the card tests, and those that need another case change their copy of it. The pager test needs
 * no widget and runs on a clock moved by hand, so its timing does not depend on the speed of the
 * machine.
 */
#include "analysis/ui/coach_insight_card.h"
#include "analysis/ui/report_pager.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/manual_ticker.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/drawn_contrast.h"
#include "tests/support/painted_texts.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;

namespace
{

CoachFinding cardFinding(const QString& title, FindingSeverity severity)
{
    CoachFinding f;
    f.id = title.toLower();
    f.title = title;
    f.detail = title + QStringLiteral(" detail.");
    f.severity = severity;
    return f;
}

// Holds four findings and four action items, one more of each than the card may show, so the tests
// can see the cut after three. The first three findings differ in severity, which lets the chip
// test tell them apart by colour and order.
InstantAnalysis cardAnalysis()
{
    InstantAnalysis a;
    a.headline = QStringLiteral("571  -  Solid work.");
    a.summary = QStringLiteral("A steady match with a small group.");
    a.findings = { cardFinding(QStringLiteral("Flinch"), FindingSeverity::severe),
        cardFinding(QStringLiteral("Drift"), FindingSeverity::moderate),
        cardFinding(QStringLiteral("Pace"), FindingSeverity::mild),
        cardFinding(QStringLiteral("Fourth"), FindingSeverity::severe) };
    a.actionItems
        = { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four") };
    CoachingSections sections;
    sections.headline = a.headline;
    sections.performance = QStringLiteral("Performance text");
    sections.technique = QStringLiteral("Technique text");
    sections.rhythm = QStringLiteral("Rhythm text");
    sections.vsBaseline = QStringLiteral("Baseline text");
    sections.breakRecovery = QStringLiteral("Recovery text");
    a.sections = sections;
    return a;
}

// Gives the accessible names, not the drawn texts, so a label that sets none appears as an empty
// string. isVisibleTo leaves the card's own visibility out: a label counts as shown when neither
// it nor a parent inside the card is hidden.
QStringList cardShownTexts(const QWidget& card, const QString& name)
{
    QStringList texts;
    for (const QLabel* label : card.findChildren<QLabel*>(name)) {
        if (label->isVisibleTo(&card)) {
            texts.append(label->accessibleName());
        }
    }
    return texts;
}

// Hidden tiles are listed as well, so an empty result means that the tiles do not exist, not
// merely that they are out of sight.
QStringList cardTileLabels(const QWidget& card)
{
    QStringList labels;
    for (const QWidget* tile : card.findChildren<QWidget*>(QStringLiteral("coachSectionTile"))) {
        labels.append(tile->property("sectionLabel").toString());
    }
    return labels;
}

// A failed QVERIFY leaves only this helper; the calling test goes on, which is why callers check
// isExpanded() afterwards.
void cardClickToggle(CoachInsightCard& card)
{
    QWidget* toggle = card.findChild<QWidget*>(QStringLiteral("coachCardToggle"));
    QVERIFY(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    // The flip runs after the click, and the new rows show one turn later.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The colour of the chip's fill: the severity at 10 % over the panel.
QColor chipTint(const QColor& severity, const QColor& under)
{
    // For the severe red (248, 81, 73) over the card face (22, 27, 34) this gives 24.8 + 19.8 =
    // 44.6, so 45 for red, and in the same way 32 and 38 for green and blue.
    const auto mix = [](int a, int b) { return qRound(a * 0.1 + b * 0.9); };
    return QColor(mix(severity.red(), under.red()), mix(severity.green(), under.green()),
        mix(severity.blue(), under.blue()));
}

// The margin of 3 per channel takes up rounding but stays well below the step from face to tint,
// which for a severe chip is 22 to 45 in red. The scans for chip edges rely on that gap.
bool chipNear(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
        && std::abs(a.blue() - b.blue()) <= 3;
}

// The colour each text of the card is written in, by its name: the name, badge, section labels,
// arrows and toggle in the accent, the headline in white, the summary, section texts and action
// items in grey.
QColor cardInkOf(const QString& name)
{
    if (name == QLatin1String("coachCardHeadline")) {
        return QColor(0xFF, 0xFF, 0xFF);
    }
    if (name == QLatin1String("coachCardSummary") || name == QLatin1String("coachSectionText")
        || name == QLatin1String("coachActionItem")) {
        return QColor(0x8B, 0x94, 0x9E);
    }
    // Any name not listed above falls through to the accent, so a new label in another ink is
    // reported until its name is added.
    return QColor(0x58, 0xA6, 0xFF);
}

// Every text the card shows, as "name: fault" where it is not written in its colour or does not
// read at 4.5 : 1 on the face the window draws behind it.
QStringList cardInkFaults(QWidget& window, CoachInsightCard& card)
{
    QStringList faults;
    // One picture serves all labels, and it shows the whole window, so each label's place has to
    // be mapped to window coordinates before its contrast is measured.
    const QImage picture = window.grab().toImage();
    for (QLabel* label : card.findChildren<QLabel*>()) {
        // Labels without text, such as the header's icon, have no words to read and are passed
        // over.
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) {
            continue;
        }
        const QString name = label->objectName();
        const QColor ink = label->palette().color(QPalette::WindowText);
        // rgb() leaves the alpha value out, so only the three colour channels are compared. A
        // label can be reported twice, once for its ink and once for its contrast.
        if (ink.rgb() != cardInkOf(name).rgb()) {
            faults << name + QStringLiteral(": written in ") + ink.name();
        }
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        const double contrast = tarvex::test::pictureContrastWithin(picture, place);
        if (contrast < 4.5) {
            faults << name + QStringLiteral(": reads at ") + QString::number(contrast, 'f', 2);
        }
    }
    return faults;
}

} // namespace

class tst_CoachInsightCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theToggleFlipsBetweenSummaryAndSections()
    {
        CoachInsightCard card(cardAnalysis());
        card.resize(420, 300);
        card.show();
        // The header's brain sign, painted in the accent.
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("coachCardIcon"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::psychology, QColor(0x58, 0xA6, 0xFF), 18)
                .pixmap(18, 18)
                .toImage());
        // A new card starts collapsed: the summary shows and no tile has been made yet.
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachCardSummary")),
            QStringList { QStringLiteral("A steady match with a small group.") });
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachCardToggleText")),
            QStringList { QStringLiteral("View Full Analysis") });
        QVERIFY(cardTileLabels(card).isEmpty());
        QVERIFY(cardShownTexts(card, QStringLiteral("coachActionItem")).isEmpty());

        cardClickToggle(card);
        QVERIFY(card.isExpanded());
        QVERIFY(cardShownTexts(card, QStringLiteral("coachCardSummary")).isEmpty());
        // The order is the card's own, not that of the fixture: recovery is filled in after the
        // baseline there but is shown before it.
        QCOMPARE(cardTileLabels(card),
            (QStringList {
                "Performance", "Technique Finding", "Shot Rhythm", "Break Recovery", "vs 688K ISSF Shots" }));
        // The tile's property keeps the label as written, while the title's accessible name is in
        // capitals.
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachSectionTitle")).value(0),
            QStringLiteral("PERFORMANCE"));
        // The fixture's "Four" must be missing here.
        QCOMPARE(
            cardShownTexts(card, QStringLiteral("coachActionItem")), (QStringList { "One", "Two", "Three" }));
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachCardToggleText")),
            QStringList { QStringLiteral("Show Less") });

        // The second click has to bring the first view back completely, with the tiles removed and
        // not just hidden.
        cardClickToggle(card);
        QVERIFY(!card.isExpanded());
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachCardSummary")).size(), 1);
        QVERIFY(cardTileLabels(card).isEmpty());
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachCardToggleText")),
            QStringList { QStringLiteral("View Full Analysis") });
    }

    void theFirstThreeFindingsAreChipsInTheirSeverityColours()
    {
        CoachInsightCard card(cardAnalysis());
        card.resize(420, 300);
        card.show();
        QWidget* row = card.findChild<QWidget*>(QStringLiteral("coachChipRow"));
        QVERIFY(row);
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // As the card draws it: the chips' tints over the card's own face.
        const QImage picture = card.grab(QRect(row->mapTo(&card, QPoint(0, 0)), row->size())).toImage();
        // The bottom right pixel stands for the bare card face, so this test relies on the chips
        // leaving that corner free.
        const QColor panel = picture.pixelColor(picture.width() - 1, picture.height() - 1);
        // Severe, moderate, mild, in the order of the fixture's findings.
        const QList<QColor> expected { QColor(0xF8, 0x51, 0x49), QColor(0xFF, 0x6B, 0x35),
            QColor(0xD2, 0x99, 0x22) };
        // Three chips side by side: each one's fill at its left padding, and nothing after the third.
        // Through the middle of the first row of chips.
        int top = 0;
        // Walks down a column 4 px from the left, which crosses the first chip. This loop stops at
        // the chip's top and the next one at its bottom; with 0 and 24 the scan line below runs at
        // y = 12.
        while (top < picture.height() && chipNear(picture.pixelColor(4, top), panel)) {
            ++top;
        }
        int bottom = top;
        while (bottom < picture.height() && !chipNear(picture.pixelColor(4, bottom), panel)) {
            ++bottom;
        }
        QVERIFY2(top < picture.height(), "no chip row drawn");
        int x = 0;
        const int y = (top + bottom) / 2;
        for (const QColor& colour : expected) {
            // Skips the gap before the chip. x is never set back, so each colour is looked for to
            // the right of the chip before it, and the order of the chips is tested along with
            // their colours.
            while (x < picture.width() && chipNear(picture.pixelColor(x, y), panel)) {
                ++x;
            }
            QVERIFY2(x < picture.width(), "a chip is missing");
            // Three pixels in, the sample is past the smoothed edge.
            const QColor fill = picture.pixelColor(x + 3, y);
            QVERIFY2(chipNear(fill, chipTint(colour, panel)),
                qPrintable(QStringLiteral("chip fill %1 for %2").arg(fill.name(), colour.name())));
            while (x < picture.width() && !chipNear(picture.pixelColor(x, y), panel)) {
                ++x;
            }
        }
        // This looks along one line only. The count of painted texts below also catches a fourth
        // chip that wrapped onto another line.
        for (; x < picture.width(); ++x) {
            QVERIFY2(chipNear(picture.pixelColor(x, y), panel), "a fourth chip is drawn");
        }
        // Each chip's words read on its tint.
        QCOMPARE(tarvex::test::paintedTexts(*row).size(), 3);
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*row);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theCardsRowsLieOnItsFace_data()
    {
        QTest::addColumn<QString>("row");
        // A fraction of the row's width, so the spot moves with the layout: 0.02 of a row 400 px
        // wide is 8 px from its left edge.
        QTest::addColumn<double>("across");
        // Where the row holds nothing: the header's gap between its name and its badge, the toggle's
        // left side before its centred text.
        QTest::newRow("header") << QStringLiteral("coachCardHeader") << 0.5;
        QTest::newRow("toggle row") << QStringLiteral("coachCardToggle") << 0.02;
    }

    void theCardsRowsLieOnItsFace()
    {
        QFETCH(QString, row);
        QFETCH(double, across);
        // Under the application's look, which paints plain widgets in the page's dark.
        CoachInsightCard card(cardAnalysis());
        card.resize(420, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto* shown = card.findChild<QWidget*>(row);
        QVERIFY2(shown && shown->isVisible(), qPrintable(row));
        // Mapped to the card because the picture is of the whole card. A row that painted a
        // background of its own would show here as a colour other than the face.
        const QPoint at = shown->mapTo(&card, QPoint(int(shown->width() * across), shown->height() / 2));
        QCOMPARE(card.grab().toImage().pixelColor(at), QColor(0x16, 0x1B, 0x22));
    }

    // The card keeps its own dark face and its texts their own colours wherever it is shown and
    // whatever its host names it: on the dark screens and on the light match report, whose sheet
    // writes every label in its dark ink.
    void theCardKeepsItsFaceAndInksOnAnyHost_data()
    {
        QTest::addColumn<QString>("hostSheet");
        QTest::addColumn<QString>("name");
        QTest::newRow("the application's dark look") << QString() << QString();
        QTest::newRow("the dark report")
            << QStringLiteral("#host { background: #10141C; } QLabel { color: #E5E7EB; }")
            << QStringLiteral("reportCoachCard");
        // The hardest host: its plain QWidget rule matches the card and its children too, asking
        // for a transparent ground and dark ink. If the card's own styling lost to it, both the
        // face and the ink checks would fail.
        QTest::newRow("the light report")
            << QStringLiteral("QWidget { background-color: transparent; color: #1F2937; }"
                              " #host { background: #F5F6F8; } QLabel { color: #1F2937; }")
            << QStringLiteral("reportCoachCard");
    }

    void theCardKeepsItsFaceAndInksOnAnyHost()
    {
        QFETCH(QString, hostSheet);
        QFETCH(QString, name);
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        // Lets the host paint the background from its sheet, so that a card which let it shine
        // through would be noticed.
        host.setAttribute(Qt::WA_StyledBackground);
        host.setStyleSheet(hostSheet);
        auto* column = new QVBoxLayout(&host);
        auto* card = new CoachInsightCard(cardAnalysis(), &host);
        // The row with an empty name leaves the object name that the card has by itself.
        if (!name.isEmpty()) {
            card->setObjectName(name);
        }
        column->addWidget(card);
        host.resize(460, 1000);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The first pass checks the collapsed card and the second the expanded one. The click at
        // the end of each pass flips the view, so isExpanded() is true after pass 0 and false
        // again after pass 1.
        for (int view = 0; view < 2; ++view) {
            auto* header = card->findChild<QWidget*>(QStringLiteral("coachCardHeader"));
            const QPoint gap = header->mapTo(&host, QPoint(header->width() / 2, header->height() / 2));
            QCOMPARE(host.grab().toImage().pixelColor(gap), QColor(0x16, 0x1B, 0x22));
            const QStringList faults = cardInkFaults(host, *card);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            // Then the same for the expanded card's section tiles and action items.
            cardClickToggle(*card);
            QCOMPARE(card->isExpanded(), view == 0);
        }
    }

    // With neither sections nor findings, the toggle and the chip row must not be created at all;
    // a hidden one would still be found by name and fail the test.
    void withoutSectionsThereIsNoToggle()
    {
        InstantAnalysis a = cardAnalysis();
        a.sections.reset();
        a.findings.clear();
        CoachInsightCard card(a);
        card.show();
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("coachCardToggle")));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("coachChipRow")));
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachCardHeadline")), QStringList { a.headline });
        QCOMPARE(cardShownTexts(card, QStringLiteral("coachCardSummary")).size(), 1);
        // Calling toggle() directly must not expand the card either, since there is no second view
        // to show.
        card.toggle();
        QVERIFY(!card.isExpanded());
    }

    void thePagerStaysWithinItsPagesAndEasesOver300Ms()
    {
        // Declared before the pager and therefore destroyed after it, as the pager is given a
        // pointer to this ticker.
        shell::ManualTicker ticker;
        ReportPager pager(4, &ticker);
        QVERIFY(!pager.showPreviousReportPage());
        QCOMPARE(pager.currentPage(), 0);
        QVERIFY(pager.showNextReportPage());
        QCOMPARE(pager.currentPage(), 1);
        ticker.advance(150);
        // Halfway through the ease-in-out curve, the page is halfway.
        QVERIFY(pager.position() > 0.4 && pager.position() < 0.6);
        // Together 350 ms have passed, more than the animation lasts, and the position has to rest
        // on the page itself without running past it.
        ticker.advance(200);
        QCOMPARE(pager.position(), 1.0);
        // The clock stands still during these calls: the page number changes at once and only the
        // position is eased. Four pages end at index 3, so from page 1 two steps succeed and the
        // third is refused.
        QVERIFY(pager.showNextReportPage());
        QVERIFY(pager.showNextReportPage());
        QVERIFY(!pager.showNextReportPage());
        QCOMPARE(pager.currentPage(), 3);

        // Only a key-down pages.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        // If releases paged too, one press of the left key would go back two pages.
        QVERIFY(!pager.handleKeyEvent(&up));
        QCOMPARE(pager.currentPage(), 3);
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QVERIFY(pager.handleKeyEvent(&left));
        QCOMPARE(pager.currentPage(), 2);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QVERIFY(pager.handleKeyEvent(&right));
        QCOMPARE(pager.currentPage(), 3);
    }
};

TARVEX_TEST_MAIN(tst_CoachInsightCard)
#include "tst_coach_insight_card.moc"
