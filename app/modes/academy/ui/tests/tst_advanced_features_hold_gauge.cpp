#include "modes/academy/ui/advanced_features_hold_gauge.h"
#include "solo/views/advanced_unlock_hold.h"

#include <QColor>
#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::academy::AdvancedFeaturesHoldGauge;

class tst_AdvancedFeaturesHoldGauge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ringColourAndPercentFollowTheProgress_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("percent");
        QTest::newRow("start") << 0.11 << "#ff9800"
                               << "11%";
        QTest::newRow("below a third") << 0.329 << "#ff9800"
                                       << "32%";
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
        QFETCH(double, progress);
        QTEST(AdvancedFeaturesHoldGauge::ringColour(progress).name(), "colour");
        QTEST(AdvancedFeaturesHoldGauge::percentText(progress), "percent");
    }

    // The lift's notice: the whole seconds left of the ten, truncated; nothing at 30 % or less and
    // nothing once the ring is full.
    void aLiftSaysTheWholeSecondsLeft_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QString>("notice");
        const QString none = QStringLiteral("<none>");
        QTest::newRow("30 %") << 3000 << none;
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
