/*
 * Checks the results screen against display states built by hand, from the header's total and
 * information line to the series tiles. The tests that build a SessionResultsScreen first fill a
 * DisplayStateService through setResults, so the screen starts from a finished match and not from
 * a change. Tests that read only texts leave the screen unshown; those that look at painted signs,
 * geometry or visibility show it and wait for its exposure. The service is declared ahead of the
 * screen and so outlives it, and is disposed while the screen still exists.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/ui/session_results_screen.h"

#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using tarvex::training::Shot;

namespace
{

// count shots of the given decimal score (its integer part as score), the first innerTens marked.
QList<Shot> resultShots(int count, double decimal, int innerTens = 0)
{
    QList<Shot> shots;
    for (int i = 0; i < count; ++i) {
        Shot shot;
        shot.decimalScore = decimal;
        // The cast cuts the fraction off and does not round: 10.6 gives 10 and 9.5 gives 9. The
        // whole-score totals expected below rest on this.
        shot.score = static_cast<int>(decimal);
        shot.isInnerTen = i < innerTens;
        shot.x = 0.1 * i;
        shots.append(shot);
    }
    return shots;
}

void setResults(DisplayStateService& service, const QList<Shot>& shots, const QString& event,
    const QString& mode, bool decimal, std::optional<ShooterConfig> shooter = std::nullopt)
{
    service.updateDisplayState([&](DisplayState& s) {
        s.mode = DisplayMode::results;
        s.endStage = EndStage::review;
        s.matchShots = shots;
        // The name and the 10 are the same for whatever event is passed, so a row with
        // sportsPistol25m differs from an air rifle row here by the first string only.
        s.event = EventConfig { event, QStringLiteral("10m Air Rifle"), 10, QString() };
        SessionTypeConfig session;
        session.type = mode;
        s.session = session;
        s.useDecimalScoringForAR = decimal;
        // Assigned even when empty, so a call without a shooter also removes one that an earlier
        // call had set.
        s.shooter = shooter;
    });
}

} // namespace

class tst_SessionResultsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHeaderLineTellsTheTotal_data()
    {
        QTest::addColumn<QList<Shot>>("shots");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("line");
        // 59 x 10.2 = 601.8, and the last 10.6 makes 612.4. The inner tens follow the total as a
        // count, and the 10.6 shot, made by a second call, is not marked as one.
        QTest::newRow("decimals with inner tens")
            << (resultShots(59, 10.2, 31) + resultShots(1, 10.6)) << true << "FINAL  612.4-31x";
        // With decimals off the whole scores are added: 45 x 10 + 15 x 9 = 585. Adding the
        // decimals would give 606, so the row tells the two sums apart.
        QTest::newRow("whole scores")
            << (resultShots(45, 10.3, 31) + resultShots(15, 9.5)) << false << "FINAL  585-31x";
        // 54 x 10 = 540. With no inner ten the suffix is left out altogether; the line does not
        // end in "-0x".
        QTest::newRow("no inner ten") << resultShots(54, 10.0) << false << "FINAL  540";
    }
    void theHeaderLineTellsTheTotal()
    {
        QFETCH(QList<Shot>, shots);
        QFETCH(bool, decimal);
        QFETCH(QString, line);
        DisplayStateService service;
        setResults(service, shots, QStringLiteral("airRifle10m"), QStringLiteral("match60"), decimal);
        SessionResultsScreen screen(service, {});
        QCOMPARE(screen.resultText(), line);
        service.dispose();
    }

    // The header's done mark and its Disconnect are the kit's painted check and broken link, each
    // reading on the header card: the tablet's fonts drew the characters in colour or as boxes.
    void theHeaderDrawsTheKitsSigns()
    {
        // Grabs the part's area from its window instead of grabbing the part alone, so the picture
        // holds the card painted behind it. The area is in window coordinates, while the grabbed
        // image starts at its own corner, hence the second rectangle at (0, 0).
        const auto readsOn = [](QWidget& part) {
            QWidget* window = part.window();
            const QRect area(part.mapTo(window, QPoint(0, 0)), part.size());
            return tarvex::test::pictureContrastWithin(
                window->grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
        };
        DisplayStateService service;
        setResults(
            service, resultShots(10, 10.2), QStringLiteral("airRifle10m"), QStringLiteral("match60"), true);
        SessionResultsScreen screen(service, {});
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* sign = screen.findChild<QLabel*>(QStringLiteral("resultSign"));
        QVERIFY(sign != nullptr && !sign->pixmap().isNull());
        QVERIFY2(readsOn(*sign) >= 4.5, qPrintable(QString::number(readsOn(*sign))));
        auto* disconnect = screen.findChild<QPushButton*>(QStringLiteral("resultDisconnect"));
        QCOMPARE(disconnect->text(), QStringLiteral("Disconnect"));
        QVERIFY(!disconnect->icon().isNull());
        QVERIFY2(readsOn(*disconnect) >= 4.5, qPrintable(QString::number(readsOn(*disconnect))));
        // Looks over the whole screen, not just the two signs, and prints the characters found,
        // joined by a bar, when there are some.
        QVERIFY2(tarvex::test::shownPictureCharacters(screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(screen).join(QLatin1Char('|'))));
        service.dispose();
    }

    // Rows pair an event, a mode and a shot count with the shots expected on each tile and the
    // columns expected at one screen size. The first two rows differ in size alone: six tiles
    // stand in 3 columns at 1400x800 and in 2 at 480x1600.
    void theSeriesTilesFollowTheEventAndTheGrid_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("shots");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("tileShots");
        QTest::addColumn<int>("columns");
        QTest::newRow("60 shots, a wide grid")
            << "airRifle10m"
            << "match60" << 60 << QSize(1400, 800) << QList<int>({ 10, 10, 10, 10, 10, 10 }) << 3;
        QTest::newRow("60 shots, a tall grid")
            << "airRifle10m"
            << "match60" << 60 << QSize(480, 1600) << QList<int>({ 10, 10, 10, 10, 10, 10 }) << 2;
        // 24 shots fill two tiles of ten and leave a third with 4, so the last tile counts the
        // shots it has and not its capacity.
        QTest::newRow("a 24-shot final")
            << "airRifle10m"
            << "finals" << 24 << QSize(1400, 800) << QList<int>({ 10, 10, 4 }) << 3;
        QTest::newRow("25 m in fives")
            << "sportsPistol25m"
            << "match60" << 30 << QSize(1400, 800) << QList<int>({ 5, 5, 5, 5, 5, 5 }) << 3;
        // Two tiles take two columns at the size where six take three: no column is left empty.
        QTest::newRow("two series side by side")
            << "airRifle10m"
            << "match60" << 20 << QSize(1400, 800) << QList<int>({ 10, 10 }) << 2;
        // Without shots there is neither a tile nor a column, and the grid shows its empty label
        // instead.
        QTest::newRow("no match shots") << "airRifle10m"
                                        << "match60" << 0 << QSize(1400, 800) << QList<int>() << 0;
    }
    void theSeriesTilesFollowTheEventAndTheGrid()
    {
        QFETCH(QString, event);
        QFETCH(QString, mode);
        QFETCH(int, shots);
        QFETCH(QSize, size);
        QFETCH(QList<int>, tileShots);
        QFETCH(int, columns);
        DisplayStateService service;
        setResults(service, resultShots(shots, 9.8), event, mode, true);
        SessionResultsScreen screen(service, {});
        screen.resize(size);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        SeriesResultsGrid* grid = screen.grid();
        QCOMPARE(grid->tileCount(), tileShots.size());
        QList<int> counts;
        for (int j = 0; j < grid->tileCount(); ++j) {
            // Tiles are looked up by name, numbered from 0 in series order, so the counts are
            // compared in that order. The name and the shotCount property must stay as they are
            // for this lookup to work.
            counts.append(grid->findChild<QWidget*>(QStringLiteral("seriesTile%1").arg(j))
                              ->property("shotCount")
                              .toInt());
        }
        QCOMPARE(counts, tileShots);
        QCOMPARE(grid->layoutNow().columns, columns);
        auto* empty = grid->findChild<QLabel*>(QStringLiteral("seriesGridEmpty"));
        // isVisible() is true only when the parents are shown too, which is why the screen was
        // shown and exposed above.
        QCOMPARE(empty->isVisible(), tileShots.isEmpty());
        auto* header = screen.findChild<QLabel*>(QStringLiteral("allShotsHeader"));
        QCOMPARE(header->text(), QStringLiteral("ALL %1 SHOTS").arg(shots));
        service.dispose();
    }

    void tilesShareTheGridWithEightBetween()
    {
        // Three tiles of 200 and two gaps of 8 make 616; two tiles and one gap make 408. The last
        // tile therefore starts at 2 x 208 = 416 across and 208 down, with no gap outside the
        // outer tiles.
        const SeriesGridLayout grid = seriesGridLayout(6, QSize(616, 408));
        QCOMPARE(grid.columns, 3);
        QCOMPARE(grid.rows, 2);
        QCOMPARE(grid.tiles.first(), QRect(0, 0, 200, 200));
        QCOMPARE(grid.tiles.last(), QRect(416, 208, 200, 200));
    }

    void theInformationLineIsFittedToTheRoomItIsGiven_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("whole");
        QTest::newRow("landscape 1280x800: the whole line") << QSize(1280, 800) << true;
        QTest::newRow("portrait 600x960: cut, beside the result") << QSize(600, 960) << false;
    }

    void theInformationLineIsFittedToTheRoomItIsGiven()
    {
        QFETCH(QSize, size);
        QFETCH(bool, whole);
        DisplayStateService service;
        ShooterConfig shooter;
        shooter.name = QStringLiteral("Anna Maria Lindqvist-Berg");
        setResults(service, resultShots(23, 10.0, 23), QStringLiteral("airRifle10m"),
            QStringLiteral("match60"), false, shooter);
        // As the lane's main screen does: the results screen is made for a window already shown and
        // shown itself afterwards, so its header's first layout comes only then.
        QWidget window;
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* screen = new SessionResultsScreen(service, {});
        layout->addWidget(screen);
        screen->show();
        // Lets the event loop run so that the layout is done and the line is fitted to its final
        // width before anything is measured.
        QTest::qWait(50);
        // The shooter has no bib number, so the full line is just the name and the event.
        const QString line = QStringLiteral("Anna Maria Lindqvist-Berg · 10m Air Rifle");
        auto* result = screen->findChild<QLabel*>(QStringLiteral("resultLine"));
        auto* info = screen->findChild<QLabel*>(QStringLiteral("resultInfo"));
        QVERIFY(result && info);
        if (whole) {
            QCOMPARE(screen->infoText(), line);
        } else {
            // A cut line ends in the ellipsis character, and the tooltip then keeps the full text
            // readable.
            QVERIFY2(screen->infoText() != line && screen->infoText().endsWith(QChar(0x2026)),
                qPrintable(screen->infoText()));
            QCOMPARE(info->toolTip(), line);
        }
        // The result line is drawn whole and the information line beside it, never over it.
        QVERIFY(result->width() >= result->fontMetrics().horizontalAdvance(result->text()));
        QVERIFY2(info->geometry().left() >= result->geometry().right(),
            qPrintable(
                QStringLiteral("%1 over %2").arg(info->geometry().left()).arg(result->geometry().right())));
        // Measures the text the label really holds against the area inside its margins, so a line
        // fitted to a wider room than it got would fail here.
        QVERIFY(info->fontMetrics().horizontalAdvance(info->text()) <= info->contentsRect().width());
        service.dispose();
    }

    void theInformationLineNamesShooterBibAndEvent()
    {
        DisplayStateService service;
        ShooterConfig shooter;
        shooter.name = QStringLiteral("Asha Verma");
        shooter.bibNumber = 117;
        setResults(service, resultShots(10, 10.1), QStringLiteral("airRifle10m"), QStringLiteral("match60"),
            true, shooter);
        SessionResultsScreen screen(service, {});
        // Reads the line straight from the service's state, so fitting to a width plays no part
        // and the full text can be compared.
        QCOMPARE(resultInfoLine(service.state()), QStringLiteral("Asha Verma · BIB 117 · 10m Air Rifle"));
        // Without a bib its part goes together with its separator, leaving a single dot between
        // name and event.
        shooter.bibNumber.reset();
        setResults(service, resultShots(10, 10.1), QStringLiteral("airRifle10m"), QStringLiteral("match60"),
            true, shooter);
        QCOMPARE(resultInfoLine(service.state()), QStringLiteral("Asha Verma · 10m Air Rifle"));
        service.dispose();
    }
};

TARVEX_TEST_MAIN(tst_SessionResultsScreen)
#include "tst_session_results_screen.moc"
