#include "shell/ui/menu_placement.h"

#include "tests/support/event_loop.h"
#include "tests/support/popped_menu.h"
#include "tests/support/test_runner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tarvex::shell;

// A control at the right end of a window's bar opens its menu towards the right, as a toolbar's
// gear or "more" button does.
class tst_MenuPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MenuPlacement::install(); }

    void aMenuAtTheRightEdgeOpensInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    void aMenuAtTheRightEdgeOpensInsideTheWindow()
    {
        QFETCH(QSize, size);
        QWidget window;
        window.resize(size);
        // The window ends short of the screen's right edge, as a window that does not fill the
        // screen does: Qt alone would keep the menu on the screen, not in the window.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        window.move(screen.right() + 1 - 120 - size.width(), screen.top());
        auto* bar = new QHBoxLayout(&window);
        bar->addStretch();
        auto* gear = new QToolButton(&window);
        gear->setObjectName(QStringLiteral("gear"));
        gear->setText(QStringLiteral("\u2699"));
        gear->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(gear);
        for (const char* entry : { "Show Raw Data", "Show Formatted JSON", "Shots Only", "Auto Scroll",
                 "Clear Filter", "Admin Panel — advanced target settings" }) {
            menu->addAction(QString::fromUtf8(entry));
        }
        gear->setMenu(menu);
        bar->addWidget(gear, 0, Qt::AlignTop);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QRect opened;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (shown != nullptr && shown->isVisible()) {
                opened = shown->geometry();
                shown->close();
            }
        });
        poll.start();
        QTest::mouseClick(gear, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return opened.isValid(); }));
        poll.stop();

        const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY2(area.contains(opened),
            qPrintable(QStringLiteral("menu %1,%2 %3x%4 in window %5,%6 %7x%8")
                           .arg(opened.x())
                           .arg(opened.y())
                           .arg(opened.width())
                           .arg(opened.height())
                           .arg(area.x())
                           .arg(area.y())
                           .arg(area.width())
                           .arg(area.height())));
        // Still by its control: its right edge at the window's, below the button.
        QVERIFY(opened.top() >= gear->mapToGlobal(QPoint(0, 0)).y());
    }

    // A bar or card drawn with a transparent ground passes its style sheet on to the menu its
    // control opens; the menu still has a panel of its own.
    void aMenuHidesWhatIsBehindItWhateverItsControlIsDrawnOn_data()
    {
        QTest::addColumn<QString>("barStyle");
        QTest::newRow("no style") << QString();
        QTest::newRow("transparent ground")
            << QStringLiteral("QWidget { background-color: transparent; color: #1F2937; }");
        QTest::newRow("transparent background") << QStringLiteral("QWidget { background: transparent; }");
        QTest::newRow("see-through ground") << QStringLiteral("QWidget { background: rgba(22, 27, 34, 120); }");
    }

    void aMenuHidesWhatIsBehindItWhateverItsControlIsDrawnOn()
    {
        QFETCH(QString, barStyle);
        QWidget window;
        window.resize(1280, 800);
        auto* bar = new QWidget(&window);
        bar->setStyleSheet(barStyle);
        auto* row = new QHBoxLayout(bar);
        auto* more = new QToolButton(bar);
        more->setText(QStringLiteral("⋮"));
        more->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(more);
        menu->addAction(QStringLiteral("Firmware Update"));
        menu->addSeparator();
        menu->addAction(QStringLiteral("View profile && sessions"));
        more->setMenu(menu);
        row->addWidget(more);
        bar->setGeometry(0, 0, 400, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const tarvex::test::PoppedMenu seen = tarvex::test::popMenu(more);
        QVERIFY(seen.opened);
        QCOMPARE(seen.opaqueShare(), 1.0);
        QCOMPARE(seen.texts.size(), 2);
    }
};

TARVEX_TEST_MAIN(tst_MenuPlacement)
#include "tst_menu_placement.moc"
