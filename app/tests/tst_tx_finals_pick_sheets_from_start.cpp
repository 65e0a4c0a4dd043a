/*
 * Walks the set-up of a final from its entry card through gender, discipline and the list of
 * finals to the lineup, checking the look of the screens on the way. Icons are compared with
 * freshly painted ones, and positions and colours are measured on the live widgets. The steps
 * depend on each other: each click opens the screen the next lookup searches. On the lineup, the
 * scan must be idle before it is started by hand, and the window must be back at its wide size
 * before the pick sheets are measured.
 */
#include "range_simulation_app.h"

#include "tests/support/test_runner.h"

#include "modes/range_simulation/ui/tx_finals_chooser_screen.h"
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"
#include "range/dashboard/ui/range_status_views.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"

#include <QPointer>

#include <cmath>
#include <tuple>

namespace tst_tx_finals_pick_sheets_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// Straight-line distance between two colours in red, green and blue, from 0 for equal to about 441
// for black against white. Alpha is left out.
double distance(const QColor& a, const QColor& b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

} // namespace

// One long test function, so a failed check stops the later steps, which need the screen reached
// before them.
class TstTxFinalsPickSheetsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // The gender and discipline cards each carry their symbol; the lineup's title bar names the
    // controller; its two pick sheets open at 60 % and 70 % of the window, on the page's dark face.
    void theCardsHaveIconsAndTheSheetsTakeTheirShareOfTheWindow()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        SimulationTargets fakes;
        makePlayers({ "Mae Cole" });
        QVERIFY(openSimulationChooser(app, nav));
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simCardTxFinals")));
        auto* chooser = qobject_cast<simulation::TxFinalsChooserScreen*>(nav->top());
        QVERIFY(chooser != nullptr);
        // Gives the text of a card's symbol, or an empty string while the card or its label is
        // missing or hidden, so it can be polled until the cards appear.
        const auto iconOf = [&](const QString& card) -> QString {
            auto* face = chooser->findChild<QPushButton*>(QStringLiteral("simChoice_") + card);
            auto* icon
                = face != nullptr ? face->findChild<QLabel*>(QStringLiteral("simChoiceIcon")) : nullptr;
            return icon != nullptr && icon->isVisible() ? icon->text() : QString();
        };
        // The gender cards show the kit's painted male and female signs in the screen's gold, not
        // picture characters.
        const auto signOf = [&](const QString& card) -> QImage {
            auto* face = chooser->findChild<QPushButton*>(QStringLiteral("simChoice_") + card);
            auto* icon
                = face != nullptr ? face->findChild<QLabel*>(QStringLiteral("simChoiceIcon")) : nullptr;
            return icon != nullptr && icon->isVisible() && icon->text().isEmpty() ? icon->pixmap().toImage()
                                                                                  : QImage();
        };
        // The cards may appear a little after the click, and comparing before that would set a
        // null image against the sign.
        QVERIFY(waitUntil([&] { return !signOf(QStringLiteral("Men")).isNull(); }));
        const QColor gold(0xFF, 0xC1, 0x07);
        // Images are compared pixel by pixel, so another colour, size or drawing fails; the
        // expected sign is painted at the same 44 x 44.
        QCOMPARE(signOf(QStringLiteral("Men")),
            shell::kitIcon(shell::KitIcon::male, gold, 44).pixmap(44, 44).toImage());
        QCOMPARE(signOf(QStringLiteral("Women")),
            shell::kitIcon(shell::KitIcon::female, gold, 44).pixmap(44, 44).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*chooser).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*chooser).join(QLatin1Char('|'))));
        QVERIFY(clickWhenShown(chooser, QStringLiteral("simChoice_Men")));
        // The discipline cards use the same label name as the gender cards, but their symbol is
        // read as text here.
        QVERIFY(waitUntil([&] { return !iconOf(QStringLiteral("Pistol")).isEmpty(); }));
        QVERIFY(!iconOf(QStringLiteral("Rifle")).isEmpty());
        QVERIFY(clickWhenShown(chooser, QStringLiteral("simChoice_Pistol")));
        // The list of finals may arrive late, and first() below needs at least one entry.
        QVERIFY(waitUntil([&] { return !chooser->finals().isEmpty(); }, 15000));
        QVERIFY(clickWhenShown(chooser, QStringLiteral("txFinalsRow_") + chooser->finals().first().id));
        auto* lineup = qobject_cast<simulation::TxFinalsLineupScreen*>(nav->top());
        QVERIFY(lineup != nullptr);
        auto* identity
            = lineup->findChild<range::ControllerIdentityChip*>(QStringLiteral("txFinalsIdentityChip"));
        QVERIFY(identity != nullptr);
        QVERIFY(waitUntil([&] { return identity->isVisible(); }));

        // The scan button with its network sign waits while the scan runs, the small bar beside it.
        auto* scan = lineup->findChild<QPushButton*>(QStringLiteral("txFinalsScanTargets"));
        auto* scanning = lineup->findChild<QWidget*>(QStringLiteral("txFinalsScanning"));
        QVERIFY(scan != nullptr && scanning != nullptr);
        QVERIFY(!scan->icon().isNull());
        // A scan may already be running when the lineup opens; the click below needs an enabled
        // button.
        QVERIFY(waitUntil([&] { return !scanning->isVisible() && scan->isEnabled(); }, 15000));
        QCOMPARE(scan->text(), QStringLiteral("Scan Targets"));
        QTest::mouseClick(scan, Qt::LeftButton);
        // Read straight after the click, without waiting, when the scan may be running or already
        // over. Either state passes as long as the bar, the button and its text agree.
        QVERIFY(scanning->isVisible() == !scan->isEnabled());
        QVERIFY(scan->text()
            == (scan->isEnabled() ? QStringLiteral("Scan Targets") : QStringLiteral("Scanning…")));
        QVERIFY(waitUntil([&] { return !scanning->isVisible() && scan->isEnabled(); }, 15000));

        // The lanes beside the bracket from 900 wide, above it below that.
        const auto placeOf = [&](const char* name) {
            QWidget* part = lineup->findChild<QWidget*>(QString::fromLatin1(name));
            return part != nullptr && part->isVisible() ? QRect(part->mapTo(lineup, QPoint()), part->size())
                                                        : QRect();
        };
        const auto sideBySide = [&] {
            const QRect lanes = placeOf("txFinalsLaneCard_1");
            const QRect bracket = placeOf("txFinalsBracket");
            // QRect::right() is the last column inside the rectangle, so a card ending at 399 and
            // a bracket starting at 400 count as side by side.
            return lanes.isValid() && bracket.isValid() && lanes.right() < bracket.left();
        };
        const auto stacked = [&] {
            const QRect lanes = placeOf("txFinalsLaneCard_1");
            const QRect bracket = placeOf("txFinalsBracket");
            return lanes.isValid() && bracket.isValid() && lanes.bottom() < bracket.top();
        };
        QVERIFY(waitUntil(sideBySide));
        // 860 lies below the 900 limit and 1280 above it, so the layout is made to switch in both
        // directions.
        app.window.resize(860, 800);
        QVERIFY(waitUntil(stacked));
        app.window.resize(1280, 800);
        QVERIFY(waitUntil(sideBySide));

        const QColor page = lineup->palette().color(QPalette::Window);
        for (const auto& [button, content, opening] :
            { std::tuple { QStringLiteral("txFinalsPickTarget_1"), QStringLiteral("targetPickSheet"), 0.6 },
                std::tuple { QStringLiteral("txFinalsPickPlayer_1"), QStringLiteral("finalsPlayerPickSheet"),
                    0.7 } }) {
            // A plain copy for the lambda below, since structured bindings cannot be captured
            // before C++20.
            const double share = opening;
            QVERIFY(clickWhenShown(lineup, button));
            QWidget* sheet = shownOverlayContent(*lineup->window(), content);
            QVERIFY2(sheet != nullptr, qPrintable(content));
            shell::ModalOverlay* overlay = overlayHolding(sheet);
            QVERIFY(overlay != nullptr);
            // In an overlay 800 high the sheets should be 480 and 560 high. The wait lets the
            // sheet reach its height, and 2 pixels are allowed for rounding.
            QVERIFY2(waitUntil([&] {
                return std::abs(overlay->surface()->height() - qRound(share * overlay->height())) <= 2;
            }),
                qPrintable(content + QStringLiteral(": ") + QString::number(overlay->surface()->height())));
            // Drawn dark as the page it opens from, not as a white box.
            const QImage drawn = sheet->grab().toImage();
            // Samples the sheet's empty lower right corner, 4 pixels in. The grabbed image is in
            // device pixels, so at a ratio of 2 the point (396, 476) is read at (792, 952).
            const QColor face = drawn.pixelColor(
                QPoint(sheet->width() - 4, sheet->height() - 4) * drawn.devicePixelRatio());
            // A shift of 10 in each channel is about 17 and passes; 20 in each is about 35 and
            // fails.
            QVERIFY2(distance(face, page) < 30.0, qPrintable(content + QStringLiteral(" ") + face.name()));
            // The overlay may be deleted as it closes. QPointer then turns null, so the wait below
            // does not touch a dead object.
            QPointer<shell::ModalOverlay> closing(overlay);
            // Clicks the overlay itself near its top edge, outside the sheet, to dismiss it. The
            // wait that follows keeps the old overlay from covering the lineup's button in the
            // next round.
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(overlay->width() / 2, 4));
            QVERIFY(waitUntil([&] { return closing.isNull() || closing->isFinished(); }));
        }
    }
};

TARVEX_TEST_MAIN(TstTxFinalsPickSheetsFromStart)
} // namespace tst_tx_finals_pick_sheets_from_start
#include "tst_tx_finals_pick_sheets_from_start.moc"
