/*
 * Checks that, with FieldScrollGuard installed, a wheel turn over an unfocused field scrolls the
 * surrounding page, while a focused field steps its value and leaves the page still. One
 * data-driven test runs this for a combo box, a spin box and a slider inside a scroll area. A
 * second covers a slider with no scroll area around it, which must respond without focus.
 */
#include "shell/ui/field_scroll_guard.h"

#include "tests/support/test_runner.h"
#include "tests/support/wheel_turn.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace tarvex::shell;
using tarvex::test::turnWheelOver;


// A form taller than its window, scrolled with the wheel while the pointer crosses its fields.
class tst_FieldScrollGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots, so the guard is in place for both tests.
    void initTestCase() { FieldScrollGuard::install(); }

    void theWheelScrollsPastAFieldAndStepsItOnlyOncePicked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("choice box") << QStringLiteral("combo");
        QTest::newRow("number box") << QStringLiteral("spin");
        QTest::newRow("slider") << QStringLiteral("slider");
    }

    void theWheelScrollsPastAFieldAndStepsItOnlyOncePicked()
    {
        QFETCH(QString, kind);
        QWidget window;
        window.resize(1280, 800);
        auto* outer = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        column->addWidget(new QLabel(QStringLiteral("Name")));
        QWidget* field = nullptr;
        // Gives the three kinds one way to read their value; the captured pointer stays valid
        // while window owns the field.
        std::function<int()> value;
        if (kind == QLatin1String("combo")) {
            auto* combo = new QComboBox;
            // The first item added becomes current, so the box starts at index 0 and only a
            // downward turn, the one that also scrolls the page, can move it.
            combo->addItems({ QStringLiteral("10m Air Pistol"), QStringLiteral("10m Air Rifle"),
                QStringLiteral("25m Sports Pistol") });
            field = combo;
            value = [combo] { return combo->currentIndex(); };
        } else if (kind == QLatin1String("spin")) {
            auto* spin = new QSpinBox;
            spin->setRange(0, 100);
            spin->setValue(50);
            field = spin;
            value = [spin] { return spin->value(); };
        } else {
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setRange(0, 100);
            slider->setValue(50);
            field = slider;
            value = [slider] { return slider->value(); };
        }
        column->addWidget(field);
        auto* tall = new QLabel(QStringLiteral("Dominant Hand"));
        // Makes the form far taller than the 800-pixel window, so the scroll bar has room to move.
        tall->setMinimumHeight(3000);
        column->addWidget(tall);
        scroll->setWidget(form);
        window.show();
        window.activateWindow();
        // A widget has focus only in an active window, so the focus checks depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!field->hasFocus());
        const int before = value();

        turnWheelOver(field);
        QCOMPARE(value(), before);
        // Qt's combo and spin boxes accept focus from the wheel by default; here the turn must not
        // pick the field.
        QVERIFY(!field->hasFocus());
        QVERIFY(scroll->verticalScrollBar()->value() > 0);

        // Picked by the user, the field takes the wheel.
        field->setFocus(Qt::MouseFocusReason);
        QVERIFY(field->hasFocus());
        // Read after the first turn has moved the page, since the second must leave it exactly
        // there.
        const int scrolled = scroll->verticalScrollBar()->value();
        turnWheelOver(field);
        // Only a change is required, because a downward turn raises a combo's index but lowers a
        // spin box's number.
        QVERIFY(value() != before);
        QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);
    }

    // Where nothing scrolls around it (a zoom slider over the target, say), the wheel is the
    // control's own.
    void aFieldOffAScrollingPageKeepsTheWheel()
    {
        QWidget window;
        window.resize(1280, 800);
        auto* column = new QVBoxLayout(&window);
        auto* zoom = new QSlider(Qt::Vertical, &window);
        // 7 is the middle of the range, so a turn either way can change it.
        zoom->setRange(0, 14);
        zoom->setValue(7);
        column->addWidget(zoom);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        zoom->clearFocus();
        turnWheelOver(zoom);
        QVERIFY(zoom->value() != 7);
    }
};

TARVEX_TEST_MAIN(tst_FieldScrollGuard)
#include "tst_field_scroll_guard.moc"
