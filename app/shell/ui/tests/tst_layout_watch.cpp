#include "tests/support/event_loop.h"
#include "tests/support/layout_watch.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

#include "tests/support/test_runner.h"

using tarvex::test::LayoutWatch;

namespace
{

enum class DialogForm {
    shownAlone,
    answeredInItsLoop,
    sheetAnsweredAsItOpens,
    sheetShownInASmallWindow,
};

enum class WatchedForm {
    clippedButton,
    panelGrowingToItsText,
    panelEndingTooShort,
    labelGivenALongerText,
};

// A window of a desktop size that only the test's own watch looks at.
struct WatchedWindow {
    WatchedWindow()
    {
        widget.setProperty(LayoutWatch::kMarkedWindow, true);
        widget.resize(1280, 800);
    }
    QWidget widget;
};

// A panel at a fixed place whose height an animation takes from 6 px to `to`: its label needs
// about 17 px, so it is clipped until the panel is tall enough.
QVariantAnimation* unfoldingPanel(QWidget& window, int to)
{
    auto* panel = new QWidget(&window);
    panel->setGeometry(40, 40, 400, 6);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("A panel that unfolds"), panel);
    label->setObjectName(QStringLiteral("unfoldingLabel"));
    column->addWidget(label);
    auto* animation = new QVariantAnimation(panel);
    animation->setStartValue(6);
    animation->setEndValue(to);
    animation->setDuration(250);
    QObject::connect(animation, &QVariantAnimation::valueChanged, panel,
        [panel](const QVariant& value) { panel->setFixedHeight(value.toInt()); });
    return animation;
}

} // namespace

Q_DECLARE_METATYPE(WatchedForm)
Q_DECLARE_METATYPE(DialogForm)

class tst_LayoutWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_watch = std::make_unique<LayoutWatch>(QStringList {}, nullptr, LayoutWatch::Windows::marked);
        qApp->installEventFilter(m_watch.get());
    }

    void cleanup()
    {
        qApp->removeEventFilter(m_watch.get());
        m_watch.reset();
    }

    // A runner's dialogs are drawn as the application draws them, so the watch judges every one: the
    // theme is in force before any test opens a window, without the test asking for it.
    void theRunnerDrawsInTheApplicationsTheme()
    {
        QCOMPARE(qApp->styleSheet(), tarvex::shell::darkStyleSheet());
        QCOMPARE(QApplication::palette().color(QPalette::Window), tarvex::shell::palette::background);
    }

    // What a user would see stays; what a frame in the middle of an animation or a relayout shows
    // does not count, also when the machine is so busy that the test's event loop stalls.
    void judgesTheSettledWindow_data()
    {
        QTest::addColumn<WatchedForm>("form");
        QTest::addColumn<bool>("starved");
        QTest::addColumn<QStringList>("expected");
        const QStringList clippedButton { QStringLiteral("QWidget QPushButton#narrowButton clipped") };
        const QStringList shortPanel { QStringLiteral("QWidget QLabel#unfoldingLabel clipped") };
        QTest::newRow("a button too narrow for its text") << WatchedForm::clippedButton << false << clippedButton;
        QTest::newRow("a button too narrow for its text, starved") << WatchedForm::clippedButton << true << clippedButton;
        QTest::newRow("a panel unfolding to its text") << WatchedForm::panelGrowingToItsText << false << QStringList {};
        QTest::newRow("a panel unfolding to its text, starved")
            << WatchedForm::panelGrowingToItsText << true << QStringList {};
        QTest::newRow("a panel that unfolds too little") << WatchedForm::panelEndingTooShort << false << shortPanel;
        QTest::newRow("a panel that unfolds too little, starved")
            << WatchedForm::panelEndingTooShort << true << shortPanel;
        QTest::newRow("a label given a longer text") << WatchedForm::labelGivenALongerText << false << QStringList {};
    }

    void judgesTheSettledWindow()
    {
        QFETCH(WatchedForm, form);
        QFETCH(bool, starved);
        QFETCH(QStringList, expected);

        WatchedWindow window;
        QVariantAnimation* animation = nullptr;
        QLabel* growing = nullptr;
        switch (form) {
        case WatchedForm::clippedButton: {
            auto* button = new QPushButton(QStringLiteral("A text far wider than its button"), &window.widget);
            button->setObjectName(QStringLiteral("narrowButton"));
            button->setGeometry(40, 40, 60, 40);
            break;
        }
        case WatchedForm::panelGrowingToItsText:
            animation = unfoldingPanel(window.widget, 60);
            break;
        case WatchedForm::panelEndingTooShort:
            animation = unfoldingPanel(window.widget, 8);
            break;
        case WatchedForm::labelGivenALongerText: {
            auto* row = new QHBoxLayout(&window.widget);
            growing = new QLabel(QStringLiteral("Short"), &window.widget);
            growing->setObjectName(QStringLiteral("growingLabel"));
            row->addWidget(growing);
            row->addStretch(1);
            break;
        }
        }
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        tarvex::test::spinFor(50);
        if (animation != nullptr) {
            animation->start();
        }
        // A busy machine: the loop gets the processor back only now and then, long after the
        // animation's and the layout's steps fell due; each time it comes back a frame is drawn.
        QTimer starver;
        int stalls = 0;
        starver.setInterval(40);
        connect(&starver, &QTimer::timeout, this, [&] {
            if (growing != nullptr) {
                growing->setText(growing->text() + QStringLiteral(" and longer"));
            }
            if (++stalls > 6) {
                starver.stop();
                return;
            }
            window.widget.update();
            QThread::msleep(350);
            window.widget.update();
        });
        if (starved) {
            starver.start();
        } else if (growing != nullptr) {
            growing->setText(growing->text() + QStringLiteral(" and longer"));
        }
        tarvex::test::spinFor(starved ? 3500 : 1500);
        window.widget.hide();
        QCOMPARE(m_watch->faultKeys(), expected);
    }

    // A screen that a test leaves at once (it fills a field and presses on) is never settled in
    // its window, which stays: its last look, as it is covered, counts what an earlier look saw.
    void judgesAScreenCoveredSoonAfterItOpened_data()
    {
        QTest::addColumn<int>("shownMs");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<QStringList>("expected");
        const QStringList clippedButton { QStringLiteral("QWidget QPushButton#narrowButton clipped") };
        QTest::newRow("covered after a look") << 30 << true << clippedButton;
        QTest::newRow("covered after a look, whole") << 30 << false << QStringList {};
        QTest::newRow("covered before any look") << 0 << true << QStringList {};
    }

    void judgesAScreenCoveredSoonAfterItOpened()
    {
        QFETCH(int, shownMs);
        QFETCH(bool, clipped);
        QFETCH(QStringList, expected);

        WatchedWindow window;
        auto* stack = new QStackedWidget(&window.widget);
        stack->setGeometry(0, 0, 1280, 800);
        auto* first = new QWidget;
        auto* button = new QPushButton(QStringLiteral("A text far wider than its button"), first);
        button->setObjectName(QStringLiteral("narrowButton"));
        button->setGeometry(40, 40, clipped ? 60 : 400, 40);
        stack->addWidget(first);
        stack->addWidget(new QWidget);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        if (shownMs > 0) {
            tarvex::test::spinFor(shownMs);
        }
        stack->setCurrentIndex(1);
        tarvex::test::spinFor(50);
        QCOMPARE(m_watch->faultKeys(), expected);
        window.widget.hide();
        QCOMPARE(m_watch->faultKeys(), expected);
    }

    // A label given a longer text just before its screen is covered, in one turn of the event loop
    // that had already queued a look and the covering: the layout pass the text asked for comes
    // after both, so what the two looks found was never drawn. Given that turn, it is laid out whole.
    void ignoresATextCoveredBeforeItsLayoutPass_data()
    {
        QTest::addColumn<bool>("passBeforeCovering");
        QTest::newRow("covered in the same turn") << false;
        QTest::newRow("covered a turn later") << true;
    }

    void ignoresATextCoveredBeforeItsLayoutPass()
    {
        QFETCH(bool, passBeforeCovering);

        WatchedWindow window;
        auto* stack = new QStackedWidget(&window.widget);
        stack->setGeometry(0, 0, 1280, 800);
        auto* first = new QWidget;
        auto* row = new QHBoxLayout(first);
        auto* label = new QLabel(QStringLiteral("2 lanes"), first);
        label->setObjectName(QStringLiteral("growingLabel"));
        row->addWidget(label);
        row->addStretch(1);
        auto* painted = new QWidget(first);
        row->addWidget(painted);
        stack->addWidget(first);
        stack->addWidget(new QWidget);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        tarvex::test::spinFor(50);
        QVERIFY(m_watch->faultKeys().isEmpty());

        // A drawn widget queues a look; the covering is queued next, and the text's layout pass last.
        QPaintEvent paint(QRect(0, 0, 1, 1));
        QCoreApplication::sendEvent(painted, &paint);
        if (passBeforeCovering) {
            QTimer::singleShot(20, stack, [stack] { stack->setCurrentIndex(1); });
        } else {
            QMetaObject::invokeMethod(stack, [stack] { stack->setCurrentIndex(1); }, Qt::QueuedConnection);
        }
        label->setText(QStringLiteral("2 lanes active and a longer count of their shots"));
        tarvex::test::spinFor(50);
        QCOMPARE(stack->currentIndex(), 1);
        QCOMPARE(m_watch->faultKeys(), QStringList {});
    }

    // A dialog is judged whatever it opens from (a unit test's small window, or none), and also
    // when the test answers it before it was ever looked at: a dialog run in its own loop and
    // accepted from a zero timer, a sheet closed in the same turn it opened.
    void judgesEveryDialogOnce_data()
    {
        QTest::addColumn<DialogForm>("form");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("themed");
        QTest::addColumn<QStringList>("expected");
        const QStringList dialogButton { QStringLiteral("QDialog QPushButton#answerButton contrast") };
        const QStringList sheetLabel { QStringLiteral("QLabel QLabel#sheetLabel contrast") };
        QTest::newRow("a dialog of its own") << DialogForm::shownAlone << false << true << dialogButton;
        QTest::newRow("a dialog of its own, readable") << DialogForm::shownAlone << true << true << QStringList {};
        QTest::newRow("a dialog answered in its loop") << DialogForm::answeredInItsLoop << false << true << dialogButton;
        QTest::newRow("a dialog answered in its loop, readable")
            << DialogForm::answeredInItsLoop << true << true << QStringList {};
        QTest::newRow("a sheet answered as it opens") << DialogForm::sheetAnsweredAsItOpens << false << true << sheetLabel;
        QTest::newRow("a sheet answered as it opens, readable")
            << DialogForm::sheetAnsweredAsItOpens << true << true << QStringList {};
        QTest::newRow("a sheet in a small window") << DialogForm::sheetShownInASmallWindow << false << true << sheetLabel;
        QTest::newRow("a sheet in a small window, readable")
            << DialogForm::sheetShownInASmallWindow << true << true << QStringList {};
        // Drawn without the application's theme, which its words are made for: not what a user sees.
        QTest::newRow("a dialog of its own, without the theme")
            << DialogForm::shownAlone << false << false << QStringList {};
        QTest::newRow("a sheet answered as it opens, without the theme")
            << DialogForm::sheetAnsweredAsItOpens << false << false << QStringList {};
    }

    void judgesEveryDialogOnce()
    {
        QFETCH(DialogForm, form);
        QFETCH(bool, readable);
        QFETCH(bool, themed);
        QFETCH(QStringList, expected);

        const QString styleSheet = qApp->styleSheet();
        const QPalette palette = QApplication::palette();
        const auto restore = qScopeGuard([&] {
            qApp->setStyleSheet(styleSheet);
            QApplication::setPalette(palette);
        });
        // The runner draws in the application's theme; a row without it takes it away.
        if (themed) {
            tarvex::shell::applyDarkTheme(*qApp);
        } else {
            qApp->setStyleSheet(QString());
        }

        // Red words on a gold face read at about 2.7 : 1; black on white at 21 : 1.
        const QString face = readable ? QStringLiteral("background: #FFFFFF; color: #000000;")
                                      : QStringLiteral("background: #D4A017; color: #C62828;");
        if (form == DialogForm::shownAlone || form == DialogForm::answeredInItsLoop) {
            QDialog dialog;
            dialog.setProperty(LayoutWatch::kMarkedWindow, true);
            dialog.resize(420, 240);
            auto* button = new QPushButton(QStringLiteral("Answer"), &dialog);
            button->setObjectName(QStringLiteral("answerButton"));
            button->setStyleSheet(face);
            button->setGeometry(40, 40, 200, 48);
            if (form == DialogForm::shownAlone) {
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                tarvex::test::spinFor(50);
                QCOMPARE(m_watch->faultKeys(), expected);
            } else {
                QTimer::singleShot(0, &dialog, &QDialog::accept);
                QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            }
            dialog.hide();
            QCOMPARE(m_watch->faultKeys(), expected);
            return;
        }
        QWidget window;
        window.setProperty(LayoutWatch::kMarkedWindow, true);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* overlay = new tarvex::shell::ModalOverlay(&window, tarvex::shell::ModalOverlay::Kind::dialog);
        auto* label = new QLabel(QStringLiteral("What the sheet asks"));
        label->setObjectName(QStringLiteral("sheetLabel"));
        overlay->setContent(label);
        // The text lies on the sheet's own face, as the application's dialogs draw it.
        overlay->surface()->setStyleSheet(
            QStringLiteral("QWidget#modalSurface { %1 } QLabel { background: transparent; %2 padding: 12px; }")
                .arg(face.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';'),
                    face.section(QLatin1Char(';'), 1, 1) + QLatin1Char(';')));
        overlay->open();
        if (form == DialogForm::sheetAnsweredAsItOpens) {
            overlay->close(QVariant(true));
        }
        tarvex::test::spinFor(50);
        QCOMPARE(m_watch->faultKeys(), expected);
        if (form == DialogForm::sheetShownInASmallWindow) {
            overlay->dismiss();
        }
        tarvex::test::spinFor(20);
        QCOMPARE(m_watch->faultKeys(), expected);
    }

private:
    std::unique_ptr<LayoutWatch> m_watch;
};

TARVEX_TEST_MAIN(tst_LayoutWatch)
#include "tst_layout_watch.moc"
