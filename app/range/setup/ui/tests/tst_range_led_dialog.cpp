/*
 * Builds the LED brightness dialog over three connected lanes, clicks its child widgets by object
 * name and compares the commands it hands to its send callback. The fixture records each send as a
 * lane and the dumped JSON text, so a comparison with sent checks recipients, order and text at
 * once. Each test builds its own fixture, and the scope it passes or clicks decides which lanes a
 * level reaches.
 */
#include "range/setup/ui/range_led_dialog.h"

#include "range/controller/lane_manager.h"
#include "range/setup/ui/lane_multi_select.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "target/setup/ui/led_level_panel.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"

#include "tests/support/test_runner.h"
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

struct LedDialog {
    // lanes and sent are declared before dialog, so they are destroyed after it: the dialog is
    // given a pointer to the one and a callback into the other.
    LaneManager lanes;
    QList<QPair<int, QString>> sent;
    std::unique_ptr<RangeLedDialog> dialog;

    explicit LedDialog(ApplyScope scope, std::optional<QSet<int>> selection = std::nullopt)
    {
        // Added as 3, 1, 2, so the ascending order the tests expect cannot come from the order of
        // insertion.
        for (int lane : { 3, 1, 2 }) {
            lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane + 1));
            lanes.updateLane(lane, [](const LaneState& state) {
                LaneChanges changes;
                changes.connected = true;
                return state.with(changes);
            });
        }
        RangeLedDialog::Inputs inputs;
        inputs.lanes = &lanes;
        inputs.configuredLanes = { 3, 1, 2 };
        inputs.thisLane = 3;
        inputs.scope = scope;
        inputs.selection = std::move(selection);
        // The callback captures this, so the fixture has to stay where it was built. It returns
        // true for every lane: no send fails here.
        inputs.send = [this](int lane, const Json& command) {
            sent.append({ lane, QString::fromStdString(command.dump()) });
            return true;
        };
        dialog = std::make_unique<RangeLedDialog>(std::move(inputs));
        dialog->show();
    }

    void click(const QString& name) { dialog->findChild<QAbstractButton*>(name)->click(); }
};

} // namespace

class tst_RangeLedDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allLanesGoInAscendingOrderWithHundredAsNinetyNine()
    {
        LedDialog led(ApplyScope::all);
        QCOMPARE(led.dialog->levels()->level(), 75);
        led.click(QStringLiteral("ledLevelHigh"));
        const QList<QPair<int, QString>> high { { 1, "{\"LED_BRIGHT\":75}" }, { 2, "{\"LED_BRIGHT\":75}" },
            { 3, "{\"LED_BRIGHT\":75}" } };
        QCOMPARE(led.sent, high);
        led.sent.clear();
        QSlider* slider = led.dialog->levels()->slider();
        // Moves the slider as a drag does: down, new value, release. Exactly three records must
        // follow, one per lane, however many signals the gesture raises. Position 20 is the top
        // level, which goes out as 99, not 100.
        slider->setSliderDown(true);
        slider->setValue(20);
        slider->setSliderDown(false);
        QCOMPARE(led.sent.size(), 3);
        QCOMPARE(led.sent.first().second, QStringLiteral("{\"LED_BRIGHT\":99}"));
        QVERIFY(led.dialog->findChild<QPushButton*>(QStringLiteral("ledLevelMax"))->isChecked());
    }

    void theTitleLeadsWithTheKitsSun()
    {
        LedDialog led(ApplyScope::single);
        QCOMPARE(led.dialog->findChild<QLabel*>(QStringLiteral("rangeLedTitle"))->text(),
            QStringLiteral("LED Brightness"));
        auto* sun = led.dialog->findChild<QLabel*>(QStringLiteral("rangeLedSign"));
        QVERIFY(sun != nullptr && sun->isVisible());
        QCOMPARE(sun->property("sign").toInt(), int(shell::KitIcon::sun));
        // QImage's equality takes the pixel format into account, so both sides are converted to
        // ARGB32 first.
        QCOMPARE(sun->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(shell::KitIcon::sun, shell::palette::text, 20)
                .pixmap(20, 20)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(tarvex::test::shownPictureCharacters(*led.dialog).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*led.dialog).join(QLatin1Char('|'))));
    }

    void selectedWithNoLaneSendsNothingAndSaysSo()
    {
        LedDialog led(ApplyScope::all);
        led.click(QStringLiteral("ledScopeSelected"));
        QLabel* hint = led.dialog->findChild<QLabel*>(QStringLiteral("ledSelectHint"));
        QVERIFY(!hint->isVisible());
        led.click(QStringLiteral("laneSelectNone"));
        QVERIFY(tarvex::test::waitUntil([&] { return hint->isVisible(); }));
        QCOMPARE(hint->text(), QStringLiteral("Select at least one lane"));
        led.click(QStringLiteral("ledLevelOff"));
        QVERIFY(led.sent.isEmpty());
        led.click(QStringLiteral("laneChip2"));
        QVERIFY(tarvex::test::waitUntil([&] { return !hint->isVisible(); }));
        // The whole list is compared below, so this also shows that the Off click made with no
        // lane chosen was not kept and sent later.
        led.click(QStringLiteral("ledLevelLow"));
        const QList<QPair<int, QString>> low { { 2, "{\"LED_BRIGHT\":25}" } };
        QCOMPARE(led.sent, low);
    }

    void thisLaneAndACopiedSelection()
    {
        LedDialog single(ApplyScope::single);
        single.click(QStringLiteral("ledLevelMedium"));
        const QList<QPair<int, QString>> one { { 3, "{\"LED_BRIGHT\":50}" } };
        QCOMPARE(single.sent, one);
        // The set has no order of its own; the sends must still come as 1, then 3. Lane 2 gets
        // nothing, and Off is a real command with level 0.
        LedDialog picked(ApplyScope::selected, QSet<int> { 3, 1 });
        QCOMPARE(picked.dialog->findChild<QLabel*>(QStringLiteral("laneSelectCount"))->text(),
            QStringLiteral("Selected: 2 / 3"));
        picked.click(QStringLiteral("ledLevelOff"));
        const QList<QPair<int, QString>> two { { 1, "{\"LED_BRIGHT\":0}" }, { 3, "{\"LED_BRIGHT\":0}" } };
        QCOMPARE(picked.sent, two);
    }
};

TARVEX_TEST_MAIN(tst_RangeLedDialog)
#include "tst_range_led_dialog.moc"
