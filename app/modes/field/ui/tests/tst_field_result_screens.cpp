/*
 * Checks the three result pages and the TX Finals standings dialog as widgets, in the lane and the
 * desktop flow, against results from the shared fixtures. Most tests come as a pair: a data slot
 * lists the cases and the slot of the same name builds a page, shows it where sizes or visibility
 * matter, and reads labels, tiles and table lines back by object name or position. The export
 * tests click the real buttons and read the document's text, with a test home set up first to
 * receive the files.
 */
#include "modes/field/field_pdf_inputs.h"
#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/field_result_palette.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field/ui/tests/field_result_fixtures.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/field/ui/tx_finals_standings_dialog.h"
#include "modes/records/documents/field_result_pdfs.h"
#include "platform/paths.h"
#include "shell/responsive_metrics.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/navigator.h"

#include "shell/font_families.h"
#include "tests/support/event_loop.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::field;

// Test table columns carry their values through Qt's meta-type system, so the enum is declared to
// it. The macro has to stand at global scope, hence the full name.
Q_DECLARE_METATYPE(tarvex::field::FieldResultFlow)

namespace
{

QString labelText(QWidget& page, const QString& name)
{
    const auto* label = page.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

QStringList lineTexts(QWidget* line)
{
    QStringList texts;
    // Labels come in child order, which the tests rely on as column order: index 0 is the rank, 2
    // the name, 3 to 8 the six series where a mode has them, and the last one the status or total.
    for (QLabel* label : line->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

QStringList buttonTexts(QWidget& page)
{
    QStringList texts;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        texts.append(button->text());
    }
    return texts;
}

void addFlows()
{
    // Declares the column only; each caller adds its own rows, and has to stream the flow first
    // because values are matched to columns in order.
    QTest::addColumn<FieldResultFlow>("flow");
}

QString flowName(FieldResultFlow flow)
{
    // The trailing space is part of the result, so callers can append the case directly, as in
    // "lane gold". Every flow other than lane is named desktop.
    return flow == FieldResultFlow::lane ? QStringLiteral("lane ") : QStringLiteral("desktop ");
}

// One row a flow, a mode and a window size, for the screens every result mode shares.
void addFlowModeSizeRows(const QList<QSize>& sizes)
{
    // Columns have to exist before the first row is added. Each size gives six rows, two flows by
    // three modes, so two sizes make 12 rows and three make 18.
    QTest::addColumn<FieldResultFlow>("flow");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QSize>("size");
    for (const QSize size : sizes) {
        for (const FieldResultFlow flow : { FieldResultFlow::lane, FieldResultFlow::training }) {
            for (const QString& mode :
                { QStringLiteral("rankMe"), QStringLiteral("champSim"), QStringLiteral("txFinals") }) {
                // Gives names such as "lane rankMe 1280". The bytes are held in a variable so that
                // the pointer passed to newRow stays valid during the call.
                const QByteArray name
                    = (flowName(flow) + mode + QLatin1Char(' ') + QString::number(size.width())).toUtf8();
                QTest::newRow(name.constData()) << flow << mode << size;
            }
        }
    }
}

// What a shown tile leaves of its figure: empty when the whole text is drawn.
QString cutFigures(const FieldResultPage& page)
{
    QStringList cut;
    for (FieldResultStatTile* tile : page.tiles()) {
        const auto* value = tile->findChild<QLabel*>(QStringLiteral("fieldResultStatValue"));
        // A missing label, a hidden one and one narrower than its text all count as cut.
        // isVisible() is true only once the page itself is shown, so a call before show() would
        // report every tile.
        if (value == nullptr || !value->isVisible()
            || value->contentsRect().width() < value->fontMetrics().horizontalAdvance(value->text())) {
            // Each entry reads label=value@width, with -1 for a tile without a value label, so a
            // failed comparison with the empty string names the tile and its width.
            cut.append(tile->label() + QLatin1Char('=') + tile->value() + QLatin1Char('@')
                + QString::number(value ? value->width() : -1));
        }
    }
    return cut.join(QLatin1Char(' '));
}

// One of the three result pages in the given flow, filled from the shared fixtures.
std::unique_ptr<FieldResultPage> resultPage(const QString& mode, FieldResultFlow flow)
{
    if (mode == QLatin1String("rankMe")) {
        // Third of 21 gives a table long enough to go with the scroll bar case in the column
        // alignment test.
        return std::make_unique<RankMeResultScreen>(fixtures::rankMeAt(3, 21), flow);
    }
    if (mode == QLatin1String("champSim")) {
        return std::make_unique<ChampSimResultScreen>(
            fixtures::champSimWith(585.0, 5, false, -5.0), flow, [] {});
    }
    const TXFinalsResult result = fixtures::txFinalsAt(4);
    // The lane page takes its own, flatter struct. It is filled by position, so the order here has
    // to follow the order of its members.
    SoloTxFinalsResult laneResult { result.standings, result.userPlacement, result.userTotal, result.userName,
        result.eventType, result.competitionName, result.competitionCity };
    // The constructor chosen by the argument's type decides the flow: the lane struct makes a lane
    // page, the full result with a history callback a desktop page. Any mode name other than the
    // two tested above ends up here.
    return flow == FieldResultFlow::lane ? std::make_unique<TxFinalsResultScreen>(laneResult)
                                         : std::make_unique<TxFinalsResultScreen>(result, [] {});
}

// The fixed-width table texts a shown page cuts: empty when every figure is drawn whole.
QString cutTableTexts(const FieldResultPage& page)
{
    QStringList cut;
    for (QWidget* line : page.tableLines()) {
        for (QLabel* label : line->findChildren<QLabel*>()) {
            // Equal minimum and maximum widths mark a column of fixed width. Only those are
            // measured; a column that may stretch or shrink is passed over, even if its text is
            // longer than its label.
            if (label->minimumWidth() == label->maximumWidth()
                && label->contentsRect().width() < label->fontMetrics().horizontalAdvance(label->text())) {
                cut.append(label->text() + QLatin1Char('@') + QString::number(label->width()));
            }
        }
    }
    return cut.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs each private slot as a test, except the _data slots, which it calls first to fill
// the table of the slot with the same name. Renaming one of a pair without the other leaves the
// test without its rows.
class tst_FieldResultScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summaryTilesShowTheirWholeFigures_data()
    {
        addFlowModeSizeRows({ QSize(1280, 800), QSize(1920, 1080) });
    }
    void summaryTilesShowTheirWholeFigures()
    {
        QFETCH(FieldResultFlow, flow);
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        const std::unique_ptr<FieldResultPage> page = resultPage(mode, flow);
        page->resize(size);
        page->show();
        // Label widths are settled only when the window has been laid out and shown, so the wait
        // has to come before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCOMPARE(page->tiles().size(), 3);
        for (FieldResultStatTile* tile : page->tiles()) {
            QVERIFY(!tile->value().isEmpty());
        }
        // Comparing with an empty string, instead of testing for emptiness, puts the list of cut
        // tiles into the failure message.
        QCOMPARE(cutFigures(*page), QString());
    }

    // The desktop's table reads at the application's body size for its window (its figures in the
    // digital face as tall as that text), its columns widened by the window's scale; the lane keeps
    // its fixed sizes. No figure is cut at either.
    void tableTextFollowsTheWindow_data()
    {
        addFlowModeSizeRows({ QSize(1024, 700), QSize(1280, 800), QSize(1920, 1080) });
    }
    void tableTextFollowsTheWindow()
    {
        QFETCH(FieldResultFlow, flow);
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        const std::unique_ptr<FieldResultPage> page = resultPage(mode, flow);
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        const bool lane = flow == FieldResultFlow::lane;
        // The expected sizes are worked out from the size the page was resized to, so they hold
        // only if the window really gets that size.
        const shell::ResponsiveMetrics metrics(size);
        const int cellPixels = lane ? 13 : qRound(metrics.bodyFontSize());
        const int headerPixels = lane ? 10 : qRound(metrics.captionFontSize());
        const double scale = lane ? 1.0 : metrics.scaleFactor();
        QVERIFY(!page->tableLines().isEmpty());
        for (QWidget* line : page->tableLines()) {
            const QList<QLabel*> cells = line->findChildren<QLabel*>();
            if (cells.size() < 3) {
                continue; // the cut line between the finalists and the rest
            }
            // TX Finals' last column, the status word, is in the titles' smaller type at weight 600.
            const bool statusColumn = mode == QLatin1String("txFinals");
            for (QLabel* cell : cells) {
                // Only the last cell of a TX Finals line is the status word; in the other modes
                // the last cell is held to the ordinary cell size.
                const bool status = statusColumn && cell == cells.last();
                // The desktop's figures in the digital face are set larger, to stand as tall as the
                // text's.
                const bool digital = cell->font().family() == shell::kDigitalFiguresFamily;
                // The digital face belongs to the desktop alone: a lane cell in that family fails
                // here before its size is looked at.
                QVERIFY(!digital || !lane);
                QCOMPARE(cell->font().pixelSize(),
                    status ? headerPixels : (digital ? shell::digitalFiguresPixels(cellPixels) : cellPixels));
                if (status) {
                    QCOMPARE(cell->font().weight(), QFont::DemiBold);
                }
            }
            // "Rk" is 32 wide before the scale on every page; a figure never narrows it.
            QCOMPARE(cells.first()->width(), qRound(32 * scale));
            // Width equal to minimum width shows that the layout has not stretched the rank column
            // to fill spare room.
            QCOMPARE(cells.first()->width(), cells.first()->minimumWidth());
        }
        const QList<QLabel*> titles = page->findChildren<QLabel*>(QStringLiteral("fieldResultColumnTitle"));
        QVERIFY(!titles.isEmpty());
        for (QLabel* title : titles) {
            QCOMPARE(title->font().pixelSize(), headerPixels);
        }
        QCOMPARE(cutTableTexts(*page), QString());
        // Every column title stands over its column's cells, scroll bar or not (once the layouts the
        // scroll bar's showing asks for have run).
        for (int pass = 0; pass < 3; ++pass) {
            // Layout requests are delivered first, then everything they caused. Handling one
            // request can post another for a nested layout, hence several rounds instead of one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QList<QLabel*> firstLine = page->tableLines().first()->findChildren<QLabel*>();
        // The loop below pairs titles and cells by index, so the counts have to agree before
        // either list is indexed.
        QCOMPARE(titles.size(), firstLine.size());
        for (int c = 0; c < titles.size(); ++c) {
            // Title and cell sit in different parent widgets, so both are mapped to the page
            // before their edges are compared. One pixel of difference is allowed on each side.
            const QRect title(titles[c]->mapTo(page.get(), QPoint(0, 0)), titles[c]->size());
            const QRect cell(firstLine[c]->mapTo(page.get(), QPoint(0, 0)), firstLine[c]->size());
            QVERIFY2(std::abs(title.left() - cell.left()) <= 1 && std::abs(title.right() - cell.right()) <= 1,
                qPrintable(titles[c]->text()
                    + QStringLiteral(": title %1-%2, cell %3-%4")
                          .arg(title.left())
                          .arg(title.right())
                          .arg(cell.left())
                          .arg(cell.right())));
        }
    }

    void txFinalsBadgeAndTilesFollowThePlace_data()
    {
        addFlows();
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("medal");
        QTest::addColumn<bool>("trophy");
        QTest::addColumn<QString>("placement");
        QTest::addColumn<bool>("blueTile");
        for (const FieldResultFlow flow : { FieldResultFlow::lane, FieldResultFlow::training }) {
            // The plain literals are streamed into QString columns; Qt Test converts a const char
            // pointer to QString, so those columns have to stay declared as QString.
            QTest::addRow("%sgold", qPrintable(flowName(flow)))
                << flow << 1 << "GOLD" << true << "GOLD" << false;
            QTest::addRow("%sbronze", qPrintable(flowName(flow)))
                << flow << 3 << "BRONZE" << true << "BRONZE" << false;
            QTest::addRow("%s4th", qPrintable(flowName(flow)))
                << flow << 4 << "4th" << false << "4th Place" << true;
            QTest::addRow("%s8th", qPrintable(flowName(flow)))
                << flow << 8 << "8th" << false << "8th Place" << true;
        }
    }
    void txFinalsBadgeAndTilesFollowThePlace()
    {
        QFETCH(FieldResultFlow, flow);
        QFETCH(int, place);
        QFETCH(QString, medal);
        QFETCH(bool, trophy);
        QFETCH(QString, placement);
        QFETCH(bool, blueTile);
        // The fixture moves only the user: fourth place has a total of 242.0 and first 248.0, with
        // eight rows in each case.
        const TXFinalsResult result = fixtures::txFinalsAt(place);
        const bool lane = flow == FieldResultFlow::lane;
        SoloTxFinalsResult laneResult { result.standings, result.userPlacement, result.userTotal,
            result.userName, result.eventType, result.competitionName, result.competitionCity };
        std::unique_ptr<TxFinalsResultScreen> page = lane
            ? std::make_unique<TxFinalsResultScreen>(laneResult)
            : std::make_unique<TxFinalsResultScreen>(result, [] {});
        // The same label carries a different object name in each flow, so the lookup depends on
        // the flow; the lane's names start with "solo_".
        QCOMPARE(
            labelText(*page,
                lane ? QStringLiteral("solo_tx_finals_result_medal") : QStringLiteral("fieldResultMedal")),
            medal);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("fieldResultTrophy")) != nullptr, trophy);
        QCOMPARE(page->tiles().size(), 3);
        QCOMPARE(page->tiles()[0]->label(), QStringLiteral("Placement"));
        QCOMPARE(page->tiles()[0]->value(), placement);
        // The medal rows expect a gold first tile, in a shade that depends on the flow. Bronze
        // counts as well: third place takes gold here, and blue starts at fourth.
        const QColor gold = lane ? palette::brightGold : palette::amber;
        QCOMPARE(page->tiles()[0]->colour(), blueTile ? palette::blue : gold);
        QCOMPARE(page->tiles()[1]->value(), QString::number(result.userTotal, 'f', 1));
        QCOMPARE(page->tiles()[2]->value(), QStringLiteral("8"));
        QCOMPARE(page->tableLines().size(), 8);
        // Lines and banner carry these names in the lane only, so the desktop has to answer with
        // null for both.
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("solo_tx_finals_result_row_1")) != nullptr, lane);
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("solo_tx_finals_result_banner")) != nullptr, lane);
        const QStringList buttons = lane
            ? QStringList { QStringLiteral("Export PDF"), QStringLiteral("Done") }
            : QStringList { QStringLiteral("PDF"), QStringLiteral("History"),
                  QStringLiteral("Back to Academy") };
        QCOMPARE(buttonTexts(*page), buttons);
        // The user's line is marked wherever the user stands; an eliminated medal rank shows its round.
        QWidget* userLine = page->tableLines()[place - 1];
        QVERIFY(userLine->property("userLine").toBool());
        QCOMPARE(lineTexts(page->tableLines()[2]).last(), QStringLiteral("Elim Rd6"));
        QCOMPARE(lineTexts(page->tableLines()[0]).last(), QStringLiteral("GOLD"));
    }

    // Every result page's tiles, the TX Finals trophy and the qualified chip are the kit's painted signs
    // in their colours: the range machine's fonts drew the picture characters in the colour face's own
    // colours or as empty boxes.
    void resultPagesPaintTheKitsSigns_data()
    {
        addFlows();
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<int>>("signs");
        QTest::addColumn<QString>("extra");
        // Signs are kept as int, so the column can be a plain QList<int> and a mismatch prints as
        // two numbers.
        const auto sign = [](shell::KitIcon icon) { return static_cast<int>(icon); };
        for (const FieldResultFlow flow : { FieldResultFlow::lane, FieldResultFlow::training }) {
            // Rank Me has no further sign outside its tiles; the empty last column makes the test
            // skip that check.
            QTest::addRow("%srankMe", qPrintable(flowName(flow)))
                << flow << QStringLiteral("rankMe")
                << QList<int> { sign(shell::KitIcon::medal), sign(shell::KitIcon::person),
                       sign(shell::KitIcon::groups) }
                << QString();
            QTest::addRow("%schampSim qualified", qPrintable(flowName(flow)))
                << flow << QStringLiteral("champSim")
                << QList<int> { sign(shell::KitIcon::trendingUp), sign(shell::KitIcon::person),
                       sign(shell::KitIcon::groups) }
                << QStringLiteral("fieldResultQualifiedSign");
            QTest::addRow("%stxFinals gold", qPrintable(flowName(flow)))
                << flow << QStringLiteral("txFinals")
                << QList<int> { sign(shell::KitIcon::trophy), sign(shell::KitIcon::targetCross),
                       sign(shell::KitIcon::groups) }
                << QStringLiteral("fieldResultTrophy");
        }
    }
    void resultPagesPaintTheKitsSigns()
    {
        QFETCH(FieldResultFlow, flow);
        QFETCH(QString, mode);
        QFETCH(QList<int>, signs);
        QFETCH(QString, extra);
        std::unique_ptr<FieldResultPage> page;
        // The shared resultPage() gives a missed cut and a fourth place, which have no chip and no
        // trophy. These two modes are therefore built here in a qualified and a winning state;
        // only Rank Me uses the shared page.
        if (mode == QLatin1String("champSim")) {
            page = std::make_unique<ChampSimResultScreen>(fixtures::champSimWith(595.5, 12, true, 5.5), flow);
        } else if (mode == QLatin1String("txFinals")) {
            const TXFinalsResult result = fixtures::txFinalsAt(1);
            SoloTxFinalsResult laneResult { result.standings, result.userPlacement, result.userTotal,
                result.userName, result.eventType, result.competitionName, result.competitionCity };
            page = flow == FieldResultFlow::lane ? std::make_unique<TxFinalsResultScreen>(laneResult)
                                                 : std::make_unique<TxFinalsResultScreen>(result, [] {});
        } else {
            page = resultPage(mode, flow);
        }
        page->resize(1280, 800);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Comparing the sizes first keeps the index below inside both lists.
        QCOMPARE(page->tiles().size(), signs.size());
        for (qsizetype i = 0; i < signs.size(); ++i) {
            FieldResultStatTile* tile = page->tiles()[i];
            QCOMPARE(static_cast<int>(tile->sign()), signs[i]);
            const auto* painted = tile->findChild<QLabel*>(QStringLiteral("fieldResultStatSign"));
            QVERIFY(painted != nullptr && painted->isVisible());
            // A sign has to be a pixmap on a label without text. A character set as the label's
            // text would pass the visibility check and fail the two checks here.
            QVERIFY(!painted->pixmap().isNull());
            QVERIFY(painted->text().isEmpty());
        }
        if (!extra.isEmpty()) {
            // The lookup uses one name for both flows, so chip sign and trophy must be named alike
            // on lane and desktop.
            const auto* painted = page->findChild<QLabel*>(extra);
            QVERIFY2(painted != nullptr && painted->isVisible(), qPrintable(extra));
            QVERIFY(!painted->pixmap().isNull());
        }
        // Covers the whole page and not just the tiles, and prints the characters found when it
        // fails.
        QVERIFY2(test::shownPictureCharacters(*page).isEmpty(),
            qPrintable(test::shownPictureCharacters(*page).join(QLatin1Char('|'))));
    }

    void txFinalsCompetitionLineAndHistoryByFlow()
    {
        TXFinalsResult result = fixtures::txFinalsAt(2);
        result.competitionCity.clear();
        // The empty braces are an empty history callback, and that alone decides whether the
        // History button exists; the PDF button does not depend on it.
        TxFinalsResultScreen desktop(result, {});
        // With the city cleared the desktop line keeps its separator, while the lane line below is
        // the bare competition name.
        QCOMPARE(desktop.competitionLine(), QStringLiteral("Olympic Games  -  "));
        QVERIFY(!desktop.button(QStringLiteral("History")));
        QVERIFY(desktop.button(QStringLiteral("PDF")));
        // The placement is written out as 2 to match the fixture's place, which is what makes the
        // accent silver.
        const SoloTxFinalsResult lane { result.standings, 2, result.userTotal, result.userName,
            result.eventType, QStringLiteral("TX Finals"), QString() };
        TxFinalsResultScreen onLane(lane);
        QCOMPARE(onLane.competitionLine(), QStringLiteral("TX Finals"));
        QCOMPARE(onLane.accent(), palette::silver);
    }

    void rankMeBadgeTakesThePercentileColour_data()
    {
        addFlows();
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("fieldSize");
        QTest::addColumn<QColor>("accent");
        for (const FieldResultFlow flow : { FieldResultFlow::lane, FieldResultFlow::training }) {
            // The cases stand on both sides of each colour change, taken as rank over field size:
            // 1 of 10 is 10 percent and amber, 1 of 9 is 11.1 and green, 5 of 10 is 50 and still
            // green, 6 of 10 is 60 and blue. A shooter alone is at 100 percent, so blue.
            QTest::addRow("%s1 of 10", qPrintable(flowName(flow))) << flow << 1 << 10 << palette::amber;
            QTest::addRow("%s1 of 9", qPrintable(flowName(flow))) << flow << 1 << 9 << palette::green;
            QTest::addRow("%s5 of 10", qPrintable(flowName(flow))) << flow << 5 << 10 << palette::green;
            QTest::addRow("%s6 of 10", qPrintable(flowName(flow))) << flow << 6 << 10 << palette::blue;
            QTest::addRow("%salone", qPrintable(flowName(flow))) << flow << 1 << 1 << palette::blue;
        }
    }
    void rankMeBadgeTakesThePercentileColour()
    {
        QFETCH(FieldResultFlow, flow);
        QFETCH(int, rank);
        QFETCH(int, fieldSize);
        QFETCH(QColor, accent);
        const bool lane = flow == FieldResultFlow::lane;
        // The page is never shown: colours, texts and object names are set while it is built, so
        // nothing here waits for a window.
        RankMeResultScreen page(fixtures::rankMeAt(rank, fieldSize), flow);
        QCOMPARE(page.accent(), accent);
        QCOMPARE(labelText(page,
                     lane ? QStringLiteral("solo_rankme_result_rank") : QStringLiteral("fieldResultRank")),
            QStringLiteral("#%1").arg(rank));
        QCOMPARE(
            labelText(page, QStringLiteral("fieldResultRankOf")), QStringLiteral("of %1").arg(fieldSize));
        // The fixture's total is 590 less the rank, so rank 5 reads "585-20x".
        QCOMPARE(labelText(page,
                     lane ? QStringLiteral("solo_rankme_result_total") : QStringLiteral("fieldResultTotal")),
            QStringLiteral("%1-20x").arg(590 - rank));
        QCOMPARE(page.tiles()[0]->value(), QStringLiteral("#%1").arg(rank));
        // The user is left out of the count of those who could be beaten: 5 of 10 gives 100 * 5 /
        // 9, shown as 55.6%. A field of one would divide by zero and counts as 100.0%, although
        // its badge is blue.
        QCOMPARE(page.tiles()[1]->value(),
            QString::number(fieldSize < 2 ? 100.0 : 100.0 * (fieldSize - rank) / (fieldSize - 1), 'f', 1)
                + QLatin1Char('%'));
        QCOMPARE(page.tiles()[2]->value(), QString::number(fieldSize));
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("solo_rankme_result_rankstat")) != nullptr, lane);
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("solo_rankme_row_Tom Quill")) != nullptr, lane);
        // A series of 0 keeps its column.
        QCOMPARE(lineTexts(page.tableLines()[rank - 1]).mid(3, 6),
            (QStringList { "97", "98", "0", "99", "96", "97" }));
        // The page was built without a history callback, so neither flow may offer the button.
        QVERIFY(!page.button(QStringLiteral("History")));
    }

    void champSimRowsTiedForEighthAllGoToTheFinal_data()
    {
        addFlows();
        QTest::newRow("lane") << FieldResultFlow::lane;
        QTest::newRow("desktop") << FieldResultFlow::training;
    }
    void champSimRowsTiedForEighthAllGoToTheFinal()
    {
        QFETCH(FieldResultFlow, flow);
        // With 585.0 the user is behind the last entry on 589.0 and so stands 11th, outside the
        // final.
        ChampSimResultScreen page(fixtures::champSimWith(585.0, 5, false, -5.0), flow, [] {});
        const QList<QWidget*> lines = page.tableLines();
        // Eleven rows and the cut line after the two sharing 8th.
        QCOMPARE(lines.size(), 12);
        const QString cutKey = flow == FieldResultFlow::lane ? QStringLiteral("solo_champsim_result_cut")
                                                             : QStringLiteral("fieldResultCut");
        // Nine rows, index 0 to 8, come before the cut: seven clear finalists and both entries on
        // 590 with 10 inner tens. A cut drawn after exactly eight rows would be at index 8.
        QCOMPARE(lines[9]->objectName(), cutKey);
        QCOMPARE(lineTexts(lines[7]).first(), QStringLiteral("8"));
        QCOMPARE(lineTexts(lines[7]).last(), QStringLiteral("Q"));
        QCOMPARE(lineTexts(lines[8]).first(), QStringLiteral("8"));
        QCOMPARE(lineTexts(lines[8]).last(), QStringLiteral("Q"));
        // The two sharing 8th use up places 8 and 9, so the next row is 10th and has no "Q". From
        // here on a line's index is one more than its row's, because of the cut line.
        QCOMPARE(lineTexts(lines[10]).first(), QStringLiteral("10"));
        QCOMPARE(lineTexts(lines[10]).last(), QString());
        QCOMPARE(lineTexts(lines[11]).at(2), QStringLiteral("Tom Quill"));
        // The gap comes straight from the fixture's argument, shown with its sign and one decimal.
        QCOMPARE(page.tiles()[0]->value(), QStringLiteral("-5.0"));
        QCOMPARE(page.tiles()[0]->colour(), palette::red);
        QCOMPARE(page.tiles()[2]->value(), QStringLiteral("11"));
        // A field entry with four series shows "-" in the last two columns.
        QCOMPARE(lineTexts(lines[0]).mid(3, 6), (QStringList { "98.0", "99.0", "100.0", "97.0", "-", "-" }));
    }

    void champSimNinthOnInnerTensIsNotShownQualified_data()
    {
        addFlows();
        QTest::newRow("lane") << FieldResultFlow::lane;
        QTest::newRow("desktop") << FieldResultFlow::training;
    }
    void champSimNinthOnInnerTensIsNotShownQualified()
    {
        QFETCH(FieldResultFlow, flow);
        const bool lane = flow == FieldResultFlow::lane;
        // The user ties on 590.0 but has 9 inner tens to the other's 10. The result still says the
        // cut was made and the gap is 0.0, so the page must decide by the place and not by that
        // flag.
        ChampSimResult result = fixtures::champSimWith(590.0, 9, true, 0.0);
        // Index 8 is the second entry on 590. Without it eight entries are ahead of the user,
        // seven clear ones and one on inner tens, which makes the user exactly 9th of 10.
        result.field.removeAt(8);
        result.totalCompetitors = static_cast<int>(result.field.size()) + 1;
        ChampSimResultScreen page(result, flow);
        // The result's own rank is still 1 from the fixture, so "#9" can only come from comparing
        // totals and inner tens.
        QCOMPARE(labelText(page,
                     lane ? QStringLiteral("solo_champsim_result_rank") : QStringLiteral("fieldResultRank")),
            QStringLiteral("#9"));
        QVERIFY(!page.findChild<QLabel*>(lane ? QStringLiteral("solo_champsim_result_qualified")
                                              : QStringLiteral("fieldResultQualified")));
        QVERIFY(page.accent() != palette::green);
        QCOMPARE(page.tiles()[0]->value(), QStringLiteral("0.0"));
        // A gap of 0.0 is red here: level on points is not enough when the place is outside the
        // final.
        QCOMPARE(page.tiles()[0]->colour(), palette::red);
        QWidget* user = nullptr;
        // The user's line is found by its property, because the cut line in the table makes an
        // index depend on where the cut falls.
        for (QWidget* line : page.tableLines()) {
            if (line->property("userLine").toBool()) {
                user = line;
            }
        }
        QVERIFY(user);
        QCOMPARE(lineTexts(user).first(), QStringLiteral("9"));
        QCOMPARE(lineTexts(user).last(), QString());
        // The document says the same.
        const mode_records::ChampSimPdfRecord record = champSimPdfRecord(result);
        // The rows are searched for the user instead of indexed, and the end check comes before
        // the iterator is used.
        const auto found = std::find_if(
            record.rows.begin(), record.rows.end(), [](const auto& row) { return row.isUser; });
        QVERIFY(found != record.rows.end());
        QCOMPARE(found->rank, 9);
        // Set up before the export, so that the document is written with the test home in place.
        test::TestHome home;
        const QString text = test::pdfToText(mode_records::exportChampSimPdf(record).path);
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("Tom Quill"))) {
                // simplified() turns the column spacing of the extracted text into single spaces,
                // so a qualified row would end in " Q" and this one starts with "9 Tom Quill".
                QVERIFY2(!line.simplified().endsWith(QStringLiteral(" Q")), qPrintable(line));
                QVERIFY(line.simplified().startsWith(QStringLiteral("9 Tom Quill")));
            }
        }
    }

    void champSimQualifiedShowsTheChip()
    {
        // 595.5 falls between the entries on 596.0 and 595.0, which makes the user 6th and well
        // inside the final. A positive gap is shown with a plus sign.
        ChampSimResultScreen page(fixtures::champSimWith(595.5, 12, true, 5.5), FieldResultFlow::lane);
        QCOMPARE(labelText(page, QStringLiteral("solo_champsim_result_qualified")),
            QStringLiteral("FINALS QUALIFIED"));
        QCOMPARE(page.accent(), palette::green);
        QCOMPARE(page.tiles()[0]->value(), QStringLiteral("+5.5"));
        QCOMPARE(page.tiles()[0]->colour(), palette::green);
        QCOMPARE(labelText(page, QStringLiteral("solo_champsim_result_total")), QStringLiteral("595.5-12x"));
    }

    void desktopPdfLandsInDownloadsUnderAFreeName()
    {
        // Declared first and so destroyed last: the navigator and its pages are gone before the
        // test home is.
        test::TestHome home;
        shell::Navigator navigator;
        navigator.resize(900, 700);
        navigator.show();
        // A plain page underneath gives the Back button something to return to, which the last
        // check looks for.
        auto* below = new QWidget;
        navigator.push(below);
        auto* page = new RankMeResultScreen(fixtures::rankMeAt(2, 5), FieldResultFlow::training);
        navigator.push(page);
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        // Two clicks in a row ask for the same file name twice; the second document has to get "
        // (1)" instead of replacing the first.
        QTest::mouseClick(page->button(QStringLiteral("PDF")), Qt::LeftButton);
        QTest::mouseClick(page->button(QStringLiteral("PDF")), Qt::LeftButton);
        const QDir downloads(Paths::downloads());
        // The desktop export is waited for, not expected to be finished when the click returns.
        // Both files must exist before either is read. Spaces in tier and event become underscores
        // in the name.
        QVERIFY(test::waitUntil([&] {
            return downloads.exists(QStringLiteral("RankMe_World_Class_10m_Air_Pistol.pdf"))
                && downloads.exists(QStringLiteral("RankMe_World_Class_10m_Air_Pistol (1).pdf"));
        }));
        const QString text
            = test::pdfToText(downloads.filePath(QStringLiteral("RankMe_World_Class_10m_Air_Pistol.pdf")));
        QVERIFY(text.contains(QStringLiteral("Rank #2 of 5")));
        QVERIFY(text.contains(QStringLiteral("Tom Quill")));
        // Dialogs still open on the page are closed first, so that Back is clicked on the page
        // alone.
        for (QDialog* dialog : page->findChildren<QDialog*>()) {
            dialog->close();
        }
        QTest::mouseClick(page->button(QStringLiteral("Back to Academy")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return navigator.top() == below; }));
    }

    void standingsDialogGoesOnByItself()
    {
        // Step 0 without an elimination is the break after the first series, which normally counts
        // down from 60 seconds.
        TXFinalsStandingsSnapshot snapshot
            = txFinalsSnapshot(0, fixtures::txFinalsAt(5).standings, std::nullopt);
        // The time is shortened in the snapshot, before the dialog is made from it, so the test
        // takes about a second. The ten second limit below only leaves room for a slow machine.
        snapshot.autoContinue = std::chrono::seconds(1);
        TxFinalsStandingsDialog dialog(snapshot, FieldResultFlow::lane);
        dialog.open();
        QVERIFY(dialog.autoContinueRunning());
        QVERIFY(test::waitUntil([&] { return !dialog.isVisible(); }, 10000));
        // Running out ends the dialog as accepted, not as rejected, so a caller that checks the
        // result can go on.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void laneExportHandsTheDocumentToTheShareSheet_data()
    {
        // The kind selects the page in the test's switch: 0 for TX Finals, 1 for Rank Me, and
        // anything else for the championship.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("tx finals") << 0 << "TXFinals_10m_Air_Rifle.pdf";
        QTest::newRow("zive da") << 1 << "RankMe_World_Class_10m_Air_Pistol.pdf";
        // The name is made from the city and the event, Lima and ARM, and not from the
        // competition's name.
        QTest::newRow("championship sim") << 2 << "Championship_Lima_ARM.pdf";
    }
    void laneExportHandsTheDocumentToTheShareSheet()
    {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        test::TestHome home;
        // Stands in for the system's share sheet and keeps the paths handed to it, so the test can
        // open the very file that was shared.
        auto recorder = std::make_shared<shell::test::RecordingSystemActions>();
        std::unique_ptr<FieldResultPage> page;
        const TXFinalsResult tx = fixtures::txFinalsAt(4);
        switch (kind) {
        case 0:
            page = std::make_unique<TxFinalsResultScreen>(
                SoloTxFinalsResult { tx.standings, tx.userPlacement, tx.userTotal, tx.userName, tx.eventType,
                    tx.competitionName, tx.competitionCity },
                recorder);
            break;
        case 1:
            page = std::make_unique<RankMeResultScreen>(
                fixtures::rankMeAt(3, 8), FieldResultFlow::lane, std::function<void()>(), recorder);
            break;
        default:
            page = std::make_unique<ChampSimResultScreen>(fixtures::champSimWith(585.0, 5, false, -5.0),
                FieldResultFlow::lane, std::function<void()>(), recorder);
            break;
        }
        QTest::mouseClick(page->button(QStringLiteral("Export PDF")), Qt::LeftButton);
        // Checked right after the click without waiting: the lane export has to write and share
        // the document before the click returns.
        QCOMPARE(recorder->shared.size(), 1);
        QCOMPARE(QFileInfo(recorder->shared.first()).fileName(), fileName);
        QVERIFY(test::pdfToText(recorder->shared.first()).contains(QStringLiteral("Tom Quill")));
        // The lane hands over its file without leaving one of that name in Downloads, unlike the
        // desktop export.
        QVERIFY(!QDir(Paths::downloads()).exists(fileName));
    }

    void standingsDialogFollowsTheBreak_data()
    {
        addFlows();
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("eliminatedPlace");
        QTest::addColumn<bool>("userOut");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("autoSeconds");
        QTest::addColumn<QString>("button");
        for (const FieldResultFlow flow : { FieldResultFlow::lane, FieldResultFlow::training }) {
            // Steps count from 0, so step 2 is "Series 3". A place of 0 means nobody went out. The
            // break lasts 60 seconds without an elimination and 30 with one; 0 means no countdown,
            // for a user who is out and has to press the button.
            QTest::addRow("%sseries 1", qPrintable(flowName(flow)))
                << flow << 0 << 0 << false << "First Stage"
                << "" << 60 << "Continue";
            QTest::addRow("%sseries 3", qPrintable(flowName(flow)))
                << flow << 2 << 8 << false << "Elimination"
                << "Finalist 8 ELIMINATED  -  8th Place" << 30 << "Continue";
            QTest::addRow("%sthird place", qPrintable(flowName(flow)))
                << flow << 7 << 3 << false << "Elimination"
                << "Finalist 3 ELIMINATED  -  3rd Place" << 30 << "Continue";
            QTest::addRow("%suser out", qPrintable(flowName(flow)))
                << flow << 2 << 8 << true << "Elimination"
                << "YOU HAVE BEEN ELIMINATED" << 0 << "View Results";
        }
    }
    void standingsDialogFollowsTheBreak()
    {
        QFETCH(FieldResultFlow, flow);
        QFETCH(int, step);
        QFETCH(int, eliminatedPlace);
        QFETCH(bool, userOut);
        QFETCH(QString, stage);
        QFETCH(QString, banner);
        QFETCH(int, autoSeconds);
        QFETCH(QString, button);
        std::optional<TXFinalsEliminationRound> round;
        // Without an elimination the optional stays empty, which is what leaves the banner out.
        if (eliminatedPlace > 0) {
            round = TXFinalsEliminationRound { userOut ? QStringLiteral("Tom Quill")
                                                       : QStringLiteral("Finalist %1").arg(eliminatedPlace),
                eliminatedPlace, userOut };
        }
        // The standings have the user in fifth place in every row; who has gone out comes only
        // from the round, so the last case can say the user is out at place 8.
        TxFinalsStandingsDialog dialog(
            txFinalsSnapshot(step, fixtures::txFinalsAt(5).standings, round), flow);
        const bool lane = flow == FieldResultFlow::lane;
        QCOMPARE(labelText(dialog, QStringLiteral("txFinalsStandingsTitle")),
            QStringLiteral("Standings after Series %1").arg(step + 1));
        QCOMPARE(labelText(dialog, QStringLiteral("txFinalsStandingsStage")), stage);
        const QString bannerKey = lane ? QStringLiteral("solo_tx_finals_elimination_banner")
                                       : QStringLiteral("txFinalsEliminationBanner");
        QCOMPARE(banner.isEmpty() ? QString() : labelText(dialog, bannerKey), banner);
        QCOMPARE(dialog.findChild<QLabel*>(bannerKey) != nullptr, !banner.isEmpty());
        const QString autoKey
            = lane ? QStringLiteral("solo_tx_finals_auto") : QStringLiteral("txFinalsStandingsAuto");
        // Read before open(): the countdown already runs, or stays off, once the dialog has been
        // made.
        QCOMPARE(dialog.autoContinueRunning(), autoSeconds > 0);
        if (autoSeconds > 0) {
            QCOMPARE(
                labelText(dialog, autoKey), QStringLiteral("Auto-continuing in %1s...").arg(autoSeconds));
        } else {
            QVERIFY(!dialog.findChild<QLabel*>(autoKey));
        }
        QCOMPARE(dialog.continueButton()->text(), button);
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("solo_tx_finals_row_1")) != nullptr, lane);
        dialog.open();
        // A QDialog closes on Escape by default. This one has to stay open, so that the break ends
        // only through the button or the countdown.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.continueButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // The button must stop the countdown as well as hide the dialog, or it would still fire on
        // a dialog that is already closed.
        QVERIFY(!dialog.autoContinueRunning());
    }
};

TARVEX_TEST_MAIN(tst_FieldResultScreens)
#include "tst_field_result_screens.moc"
