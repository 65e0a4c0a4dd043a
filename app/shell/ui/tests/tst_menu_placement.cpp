#include "shell/ui/menu_placement.h"

#include "tests/support/event_loop.h"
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
};

TARVEX_TEST_MAIN(tst_MenuPlacement)
#include "tst_menu_placement.moc"
