/*
 * Checks that the LED slider reports a level when the handle is released, not while it moves, and
 * that it is disabled without a target.
 */
#include "target/setup/ui/led_brightness_slider.h"

#include "tests/support/test_runner.h"
#include <QLabel>
#include <QSlider>
#include <QTest>

using namespace tarvex::target;

class tst_LedBrightnessSlider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releasedAtTheTopReportsAHundredAndDraggingNothing()
    {
        // Declared before the slider because the callback writes into it by reference.
        QList<int> reported;
        LedBrightnessSlider slider([&reported](int level) { reported << level; }, true);
        QCOMPARE(slider.level(), 75);
        QCOMPARE(slider.valueLabel()->text(), QStringLiteral("75%"));
        slider.slider()->setSliderDown(true);
        // Two moves with the handle held must leave the list empty; the release then reports 100
        // once.
        slider.slider()->setValue(98);
        slider.slider()->setValue(100);
        QVERIFY(reported.isEmpty());
        slider.slider()->setSliderDown(false);
        QCOMPARE(reported, QList<int>({ 100 }));
        slider.slider()->setSliderDown(true);
        // Position 43 is reported and shown as 45, so the raw position is not what the owner
        // receives.
        slider.slider()->setValue(43);
        slider.slider()->setSliderDown(false);
        QCOMPARE(reported.last(), 45);
        QCOMPARE(slider.valueLabel()->text(), QStringLiteral("45%"));
    }

    void disabledWithoutATarget()
    {
        LedBrightnessSlider slider([](int) {}, false);
        QVERIFY(!slider.slider()->isEnabled());
    }
};

TARVEX_TEST_MAIN(tst_LedBrightnessSlider)
#include "tst_led_brightness_slider.moc"
