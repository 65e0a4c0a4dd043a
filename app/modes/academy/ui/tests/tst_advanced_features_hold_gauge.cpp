/*
 * Checks what the hold gauge shows: the ring's colour and percent for a progress, the signs it
 * paints, and the notice for a hold that ends early. Slots whose names end in _data fill a table,
 * and Qt Test runs the slot of the same name once per row, which reads its columns through QFETCH
 * and QTEST. The gauge is painted straight into in-memory images, so no widget is needed, and no
 * state passes from one slot to the next.
 */
#include "modes/academy/ui/advanced_features_hold_gauge.h"
#include "shell/ui/icon_kit.h"
#include "solo/views/advanced_unlock_hold.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>

#include "tests/support/test_runner.h"

using tarvex::academy::AdvancedFeaturesHoldGauge;

class tst_AdvancedFeaturesHoldGauge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of each colour step, so a step that moves, or a comparison that
    // turns from "at least" into "more than", fails a row. The values just below a step also pin
    // the percent as truncated: 0.329 reads 32%, where rounding would give 33%.
    void ringColourAndPercentFollowTheProgress_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("percent");
        QTest::newRow("start") << 0.11 << "#ff9800"
                               << "11%";
        QTest::newRow("below a third") << 0.329 << "#ff9800"
                                       << "32%";
        // The step lies at 0.33 itself, not at 1/3: 0.33 is smaller than 0.3333 and already takes
        // the second colour.
        QTest::newRow("a third") << 0.33 << "#ffc107"
                                 << "33%";
        QTest::newRow("below two thirds") << 0.659 << "#ffc107"
                                          << "65%";
        QTest::newRow("two thirds") << 0.66 << "#8bc34a"
                                    << "66%";
        QTest::newRow("below 0.9") << 0.899 << "#8bc34a"
                                   << "89%";
        QTest::newRow("0.9") << 0.9 << "#4caf50"
                             << "90%";
        QTest::newRow("full") << 1.0 << "#4caf50"
                              << "100%";
    }

    void ringColourAndPercentFollowTheProgress()
    {
        // QColor::name() writes "#rrggbb" in lower case, so the colour column has to be spelled
        // that way.
        QFETCH(double, progress);
        QTEST(AdvancedFeaturesHoldGauge::ringColour(progress).name(), "colour");
        QTEST(AdvancedFeaturesHoldGauge::percentText(progress), "percent");
    }

    void theBulbAndThePadlockAreTheKitsSigns_data()
    {
        // The two ends of the pulse: the bulb measures 0.8 of the edge at 0 and 0.85 at 1.
        QTest::addColumn<double>("pulse");
        QTest::newRow("at rest") << 0.0;
        QTest::newRow("at the pulse's height") << 1.0;
    }

    // At rest the gauge is the kit's lightbulb alone, painted in its one warm yellow (a colour
    // picture character would bring its own colours, an empty box another shape); near the end of a
    // hold the kit's open padlock shows in green in the top right corner.
    void theBulbAndThePadlockAreTheKitsSigns()
    {
        QFETCH(double, pulse);
        constexpr int edge = 64;
        // The fill comes first because a new QImage holds undefined pixels, and the painter ends
        // before the image is returned, so nothing is still painting on it.
        const auto render = [](bool held, double value, double pulseValue) {
            QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            AdvancedFeaturesHoldGauge::paintGauge(painter, edge, held, value, pulseValue);
            painter.end();
            return image;
        };
        const QImage rest = render(false, 0.0, pulse);
        QImage expected(edge, edge, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            // The block closes this painter before the comparison. The comparison is exact to the
            // pixel, so render hint, rectangle and ink must all match what paintGauge() uses.
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            // For an edge of 64 the bulb is 51.2 wide at rest, starting at 6.4, and 54.4 wide at
            // the pulse's height, starting at 4.8.
            const double bulb = edge * (0.8 + 0.05 * pulse);
            tarvex::shell::paintKitIcon(painter, tarvex::shell::KitIcon::lightbulb,
                QRectF((edge - bulb) / 2, (edge - bulb) / 2, bulb, bulb),
                AdvancedFeaturesHoldGauge::bulbColour());
        }
        QCOMPARE(rest, expected);
        int inked = 0;
        for (int y = 0; y < edge; ++y) {
            for (int x = 0; x < edge; ++x) {
                const QColor pixel = rest.pixelColor(x, y);
                // Only fully opaque pixels are judged: at low alpha the premultiplied format keeps
                // too little of a colour to compare it closely.
                if (pixel.alpha() == 255) {
                    ++inked;
                    // The one ink, give or take the rounding where antialiased strokes overlap.
                    const QColor ink = AdvancedFeaturesHoldGauge::bulbColour();
                    QVERIFY2(std::abs(pixel.red() - ink.red()) <= 2
                            && std::abs(pixel.green() - ink.green()) <= 2
                            && std::abs(pixel.blue() - ink.blue()) <= 2,
                        qPrintable(pixel.name()));
                }
            }
        }
        // Without this floor an empty picture would pass, as the loop above would have had no
        // pixel to judge.
        QVERIFY(inked > 20);
        const QImage nearlyFull = render(true, 0.95, pulse);
        int green = 0;
        // The top right corner in whole pixels: rows 0 to 24 and columns 38 to 63 of the 64.
        for (int y = 0; y < edge * 2 / 5; ++y) {
            for (int x = edge * 3 / 5; x < edge; ++x) {
                green += nearlyFull.pixelColor(x, y) == AdvancedFeaturesHoldGauge::unlockColour() ? 1 : 0;
            }
        }
        QVERIFY(green > 10);
        // Half a hold must leave the same corner free of the unlock colour, so the padlock cannot
        // show from the start.
        const QImage halfway = render(true, 0.5, pulse);
        for (int y = 0; y < edge * 2 / 5; ++y) {
            for (int x = edge * 3 / 5; x < edge; ++x) {
                QVERIFY(halfway.pixelColor(x, y) != AdvancedFeaturesHoldGauge::unlockColour());
            }
        }
    }

    // The lift's notice: the whole seconds left of the ten, truncated; nothing at 30 % or less and
    // nothing once the ring is full.
    void aLiftSaysTheWholeSecondsLeft_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QString>("notice");
        // Stands for an empty optional in a text column; the value_or() below has to use the same
        // word.
        const QString none = QStringLiteral("<none>");
        QTest::newRow("30 %") << 3000 << none;
        // 3001 ms leaves 6999 of the 10000, which truncates to 6. At 8000 exactly 2000 are left,
        // hence 2, and at 9500 the remaining 500 give 0, which takes the plural again.
        QTest::newRow("just past 30 %") << 3001 << "Hold for 6 more seconds to unlock advanced features...";
        QTest::newRow("65 %") << 6500 << "Hold for 3 more seconds to unlock advanced features...";
        QTest::newRow("70 %") << 7000 << "Hold for 3 more seconds to unlock advanced features...";
        QTest::newRow("80 %, two whole seconds left")
            << 8000 << "Hold for 2 more seconds to unlock advanced features...";
        QTest::newRow("85 %") << 8500 << "Hold for 1 more second to unlock advanced features...";
        QTest::newRow("90 %") << 9000 << "Hold for 1 more second to unlock advanced features...";
        QTest::newRow("95 %") << 9500 << "Hold for 0 more seconds to unlock advanced features...";
        QTest::newRow("full") << 10000 << none;
    }
    void aLiftSaysTheWholeSecondsLeft()
    {
        QFETCH(int, heldMs);
        QTEST(tarvex::solo::AdvancedUnlockHold::releaseNotice(heldMs).value_or(QStringLiteral("<none>")),
            "notice");
    }
};

TARVEX_TEST_MAIN(tst_AdvancedFeaturesHoldGauge)
#include "tst_advanced_features_hold_gauge.moc"
