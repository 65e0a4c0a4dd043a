/*
 * Checks how ResponsiveMetrics turns a window size into a form factor and into font, icon, padding
 * and button sizes. Data functions supply windows with expected values, and the test function of
 * the same stem runs once per row. Size rows name their getter as text, which getterNamed turns
 * into a member function pointer. The rows pin three classes of window, large, desktop and
 * standard, and standard is split again into landscape with fixed values and portrait scaled
 * between bounds. Zero, negative and not-a-number sizes are covered too.
 */
#include "shell/responsive_metrics.h"
#include "tests/support/test_home.h"

#include <QTest>
#include <cmath>
#include <limits>
#include "tests/support/test_runner.h"

using tarvex::shell::ResponsiveMetrics;

namespace
{

using Getter = double (ResponsiveMetrics::*)() const;

// Lets a data row pick a getter by name, since a table cell holds text more readably than a member
// pointer. An unknown name yields a null pointer, because QHash::value returns a value-initialised
// Getter for a missing key, so the caller must test the result before calling through it.
Getter getterNamed(const QString& name)
{
    // Built once, on the first call. A new getter needs an entry here before a row of sizes_data
    // can name it.
    static const QHash<QString, Getter> getters {
        { "cardPadding", &ResponsiveMetrics::cardPadding },
        { "bodyFontSize", &ResponsiveMetrics::bodyFontSize },
        { "titleFontSize", &ResponsiveMetrics::titleFontSize },
        { "squareSize", &ResponsiveMetrics::squareSize },
        { "iconSize", &ResponsiveMetrics::iconSize },
        { "captionFontSize", &ResponsiveMetrics::captionFontSize },
        { "largeIconSize", &ResponsiveMetrics::largeIconSize },
        { "spacing", &ResponsiveMetrics::spacing },
        { "pagePadding", &ResponsiveMetrics::pagePadding },
        { "headlineSize", &ResponsiveMetrics::headlineSize },
        { "displaySize", &ResponsiveMetrics::displaySize },
        { "titleSize", &ResponsiveMetrics::titleSize },
        { "labelSize", &ResponsiveMetrics::labelSize },
        { "spacingSize", &ResponsiveMetrics::spacingSize },
        { "buttonHeight", &ResponsiveMetrics::buttonHeight },
        { "buttonWidth", &ResponsiveMetrics::buttonWidth },
        { "scaleFactor", &ResponsiveMetrics::scaleFactor },
    };
    return getters.value(name);
}

} // namespace

class tst_ResponsiveMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formFactor_data();
    void formFactor();
    void sizes_data();
    void sizes();
    void standardLandscapeUsesFixedValues();
    void unlaidOutWindowGetsLowerStandardBounds();
    void notANumberCountsAsStandard();
    void mediumWidth_data();
    void mediumWidth();
    void scaleHelpersKeepBetweenBounds_data();
    void scaleHelpersKeepBetweenBounds();

private:
    // A member, so it exists before the first test function runs and lasts until the test object
    // is destroyed.
    tarvex::test::TestHome m_home;
};

void tst_ResponsiveMetrics::formFactor_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("landscape");

    // The large class starts at a shortest side of 1440. This row sits on that edge, and the
    // 2559x1439 row lies just below it.
    QTest::newRow("2560x1440 large") << QSizeF(2560, 1440) << true << false << true;
    QTest::newRow("3840x2160 large") << QSizeF(3840, 2160) << true << false << true;
    QTest::newRow("portrait 1440x2560 large by shortest side")
        << QSizeF(1440, 2560) << true << false << false;
    // Wide enough for desktop and only 2000 across, yet 1500 on the shorter side makes it large.
    // Large is decided first, so the two flags are not set together.
    QTest::newRow("2000x1500 large, not desktop") << QSizeF(2000, 1500) << true << false << true;
    QTest::newRow("1920x1080 desktop") << QSizeF(1920, 1080) << false << true << true;
    QTest::newRow("2559x1439 desktop") << QSizeF(2559, 1439) << false << true << true;
    // One unit narrower than the 1920x1080 row, which pins 1920 as the smallest desktop width at
    // this height.
    QTest::newRow("1919x1080 standard") << QSizeF(1919, 1080) << false << false << true;
    QTest::newRow("1440x900 standard") << QSizeF(1440, 900) << false << false << true;
    QTest::newRow("800x1000 standard portrait") << QSizeF(800, 1000) << false << false << false;
    // Landscape needs the width to be strictly greater than the height, so equal sides count as
    // portrait and take the scaled sizes.
    QTest::newRow("square is not landscape") << QSizeF(700, 700) << false << false << false;
    QTest::newRow("0x0 standard") << QSizeF(0, 0) << false << false << false;
}

void tst_ResponsiveMetrics::formFactor()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, large);
    QFETCH(bool, desktop);
    QFETCH(bool, landscape);
    const ResponsiveMetrics m(size);
    QCOMPARE(m.isLargeDisplay(), large);
    QCOMPARE(m.isDesktopDisplay(), desktop);
    QCOMPARE(m.isLandscape, landscape);
    QCOMPARE(m.width, size.width());
    QCOMPARE(m.height, size.height());
}

void tst_ResponsiveMetrics::sizes_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<double>("expected");

    // Large: fraction of the base, raised or lowered to the large bounds.
    QTest::newRow("2560x1440 bodyFontSize raised") << QSizeF(2560, 1440) << "bodyFontSize" << 36.0;
    // Written as a product to keep the fraction visible: 3840 * 0.018 = 69.12, which lies inside
    // the large bounds and so is neither raised nor lowered.
    QTest::newRow("3840x2160 titleFontSize inside") << QSizeF(3840, 2160) << "titleFontSize" << 3840 * 0.018;
    QTest::newRow("3840x2160 iconSize lowered") << QSizeF(3840, 2160) << "iconSize" << 56.0;
    // Paddings follow the height: 2160 * 0.022 = 47.52, while the same fraction of the width would
    // be 84.48. The pagePadding row works the same way and gives 108.
    QTest::newRow("3840x2160 cardPadding by height") << QSizeF(3840, 2160) << "cardPadding" << 2160 * 0.022;
    QTest::newRow("3840x2160 pagePadding by height") << QSizeF(3840, 2160) << "pagePadding" << 2160 * 0.05;
    QTest::newRow("3840x2160 buttonWidth lowered") << QSizeF(3840, 2160) << "buttonWidth" << 384.0;
    QTest::newRow("1440x2560 titleSize raised") << QSizeF(1440, 2560) << "titleSize" << 28.0;
    QTest::newRow("large scaleFactor") << QSizeF(2560, 1440) << "scaleFactor" << 2.5;
    // Desktop.
    QTest::newRow("1920x1080 spacing") << QSizeF(1920, 1080) << "spacing" << 1080 * 0.008;
    QTest::newRow("1920x1080 bodyFontSize") << QSizeF(1920, 1080) << "bodyFontSize" << 19.2;
    QTest::newRow("1920x1080 buttonHeight") << QSizeF(1920, 1080) << "buttonHeight" << 54.0;
    QTest::newRow("1920x1080 largeIconSize") << QSizeF(1920, 1080) << "largeIconSize" << 38.4;
    QTest::newRow("1920x1080 spacingSize") << QSizeF(1920, 1080) << "spacingSize" << 3.84;
    // At 1300 on the shorter side this window is still desktop, but wide enough for the caption to
    // reach its upper bound of 14.4.
    QTest::newRow("2400x1300 captionFontSize lowered") << QSizeF(2400, 1300) << "captionFontSize" << 14.4;
    QTest::newRow("desktop scaleFactor") << QSizeF(1920, 1080) << "scaleFactor" << 1.3;
    // Standard portrait: fraction of the base, kept between the standard bounds.
    QTest::newRow("800x1000 bodyFontSize lowered") << QSizeF(800, 1000) << "bodyFontSize" << 20.0;
    QTest::newRow("800x1000 labelSize") << QSizeF(800, 1000) << "labelSize" << 16.0;
    QTest::newRow("400x800 bodyFontSize") << QSizeF(400, 800) << "bodyFontSize" << 14.0;
    QTest::newRow("500x900 titleFontSize") << QSizeF(500, 900) << "titleFontSize" << 20.0;
    // 5.4 is 0.006 of the height of 900. Taken from the width of 500 it would be 3.0, so the row
    // shows which side is used.
    QTest::newRow("500x900 spacing by height") << QSizeF(500, 900) << "spacing" << 5.4;
    QTest::newRow("500x900 buttonWidth") << QSizeF(500, 900) << "buttonWidth" << 100.0;
    QTest::newRow("300x600 spacingSize") << QSizeF(300, 600) << "spacingSize" << 1.8;
    QTest::newRow("standard scaleFactor") << QSizeF(800, 1000) << "scaleFactor" << 0.9;
}

void tst_ResponsiveMetrics::sizes()
{
    QFETCH(QSizeF, size);
    QFETCH(QString, getter);
    QFETCH(double, expected);
    // Goes through the static of() where formFactor uses the constructor, so both ways of making
    // the metrics are exercised.
    const ResponsiveMetrics m = ResponsiveMetrics::of(size);
    const Getter get = getterNamed(getter);
    // Stops the row here if its getter name is misspelt or not in the table, as calling through a
    // null member pointer is undefined.
    QVERIFY(get != nullptr);
    // Products such as 1080 * 0.008 are not exact in binary, so a tiny absolute difference is
    // allowed. The message carries the actual value, which the failed expression alone would not
    // show.
    QVERIFY2(std::abs((m.*get)() - expected) < 1e-9, qPrintable(QString::number((m.*get)())));
}

void tst_ResponsiveMetrics::standardLandscapeUsesFixedValues()
{
    // 1440 x 900 is wider than high but under the desktop width, so it takes the landscape branch,
    // where the sizes are constants rather than fractions. The body font is 16 here, while an 800
    // x 1000 portrait window gets 20.
    const ResponsiveMetrics m(QSizeF(1440, 900));
    QCOMPARE(m.cardPadding(), 16.0);
    QCOMPARE(m.bodyFontSize(), 16.0);
    QCOMPARE(m.titleFontSize(), 20.0);
    QCOMPARE(m.squareSize(), 10.0);
    QCOMPARE(m.iconSize(), 20.0);
    QCOMPARE(m.captionFontSize(), 10.0);
    QCOMPARE(m.largeIconSize(), 26.0);
    QCOMPARE(m.spacing(), 8.0);
    QCOMPARE(m.pagePadding(), 30.0);
    QCOMPARE(m.headlineSize(), 22.0);
    QCOMPARE(m.displaySize(), 24.0);
    QCOMPARE(m.titleSize(), 14.0);
    QCOMPARE(m.labelSize(), 12.0);
    QCOMPARE(m.spacingSize(), 2.0);
    QCOMPARE(m.buttonHeight(), 42.0);
    QCOMPARE(m.buttonWidth(), 120.0);
    QCOMPARE(m.scaleFactor(), 0.9);
}

void tst_ResponsiveMetrics::unlaidOutWindowGetsLowerStandardBounds()
{
    // 0 > 0 is false, so an empty window is treated as portrait and scaled. A fraction of 0 is 0,
    // which is then raised to the lower bound: the body font becomes 14, not the 16 of the
    // landscape constants.
    const ResponsiveMetrics m(QSizeF(0, 0));
    QCOMPARE(m.cardPadding(), 12.0);
    QCOMPARE(m.bodyFontSize(), 14.0);
    QCOMPARE(m.titleFontSize(), 16.0);
    QCOMPARE(m.squareSize(), 6.0);
    QCOMPARE(m.iconSize(), 16.0);
    QCOMPARE(m.captionFontSize(), 9.0);
    QCOMPARE(m.largeIconSize(), 20.0);
    QCOMPARE(m.spacing(), 4.0);
    QCOMPARE(m.pagePadding(), 24.0);
    QCOMPARE(m.headlineSize(), 16.0);
    QCOMPARE(m.displaySize(), 20.0);
    QCOMPARE(m.titleSize(), 12.0);
    QCOMPARE(m.labelSize(), 10.0);
    QCOMPARE(m.spacingSize(), 1.0);
    QCOMPARE(m.buttonHeight(), 32.0);
    QCOMPARE(m.buttonWidth(), 90.0);
}

void tst_ResponsiveMetrics::notANumberCountsAsStandard()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons such as < and > with NaN are false, so the width can satisfy none of the class
    // checks. The height of 3000 would be ample for a large display, which makes the NaN alone
    // decide the outcome.
    const ResponsiveMetrics m(QSizeF(nan, 3000));
    QVERIFY(!m.isLargeDisplay());
    QVERIFY(!m.isDesktopDisplay());
    QVERIFY(!m.isLandscape);
    QVERIFY(!m.isMediumWidth());
    QCOMPARE(m.scaleFactor(), 0.9);
}

// The medium range is half open: 600 is inside, 599 and 1200 are outside.
void tst_ResponsiveMetrics::mediumWidth_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("medium");
    QTest::newRow("700x1000") << QSizeF(700, 1000) << true;
    QTest::newRow("600x600 lower edge") << QSizeF(600, 600) << true;
    QTest::newRow("1300x1250") << QSizeF(1300, 1250) << false;
    QTest::newRow("1200x1300 upper edge") << QSizeF(1200, 1300) << false;
    QTest::newRow("599x900") << QSizeF(599, 900) << false;
    // The sign is dropped before the comparison: -800 counts as 800, which lies between 600 and
    // 1200. Compared with its sign it would fall below 600.
    QTest::newRow("negative width counts by size") << QSizeF(-800, 1000) << true;
}

void tst_ResponsiveMetrics::mediumWidth()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, medium);
    QCOMPARE(ResponsiveMetrics(size).isMediumWidth(), medium);
}

void tst_ResponsiveMetrics::scaleHelpersKeepBetweenBounds_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("byWidth");
    QTest::addColumn<double>("byHeight");
    // A 1000 x 500 window.
    QTest::newRow("inside") << 0.02 << 5.0 << 30.0 << 20.0 << 10.0;
    // 0.001 gives 1.0 by width and 0.5 by height, and both are raised to the minimum of 4.
    QTest::newRow("raised") << 0.001 << 4.0 << 30.0 << 4.0 << 4.0;
    // Half of the width is 500, lowered to the maximum of 300, while half of the height is 250 and
    // stays as it is.
    QTest::newRow("lowered") << 0.5 << 4.0 << 300.0 << 300.0 << 250.0;
}

void tst_ResponsiveMetrics::scaleHelpersKeepBetweenBounds()
{
    QFETCH(double, fraction);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, byWidth);
    QFETCH(double, byHeight);
    // The width is twice the height, so a helper that used the wrong side would give a different
    // number in the inside and lowered rows.
    const ResponsiveMetrics m(QSizeF(1000, 500));
    QCOMPARE(m.scaleByWidth(fraction, min, max), byWidth);
    QCOMPARE(m.scaleByHeight(fraction, min, max), byHeight);
}

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included below
// it; without that its meta-object and test slots would be undefined.
TARVEX_TEST_GUILESS_MAIN(tst_ResponsiveMetrics)
#include "tst_responsive_metrics.moc"
