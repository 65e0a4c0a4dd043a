/*
 * Checks the text, colour and duration of the two kinds of snack bar, and how a hidden or null
 * screen is treated. The screen is a child widget of a shown window, and the outcome is read back
 * from the SnackBarMessenger found for the screen or for its window.
 */
#include "reports/ui/status_snack.h"

#include "shell/ui/snack_bar_messenger.h"

#include <QTest>
#include <QWidget>

#include <functional>

#include "tests/support/test_runner.h"

using tarvex::shell::SnackBarMessenger;

using SnackCall = std::function<void(QWidget*, const QString&, bool)>;
// Lets a test data column hold the std::function, so each row can name the function it calls.
Q_DECLARE_METATYPE(SnackCall)

class tst_StatusSnack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheColourOfTheKind_data()
    {
        QTest::addColumn<SnackCall>("call");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<QColor>("colour");
        const SnackCall status
            = [](QWidget* w, const QString& m, bool e) { tarvex::reports::showStatusSnack(w, m, e); };
        const SnackCall exported
            = [](QWidget* w, const QString& m, bool e) { tarvex::reports::showExportSnack(w, m, e); };
        QTest::newRow("status") << status << false << QColor(0x58, 0xA6, 0xFF);
        QTest::newRow("status error") << status << true << QColor(0xF8, 0x51, 0x49);
        QTest::newRow("export") << exported << false << QColor(0x3F, 0xB9, 0x50);
        QTest::newRow("export error") << exported << true << QColor(0xF8, 0x51, 0x49);
    }
    void showsTheColourOfTheKind()
    {
        QFETCH(SnackCall, call);
        QFETCH(bool, isError);
        QFETCH(QColor, colour);
        QWidget window;
        window.resize(400, 300);
        auto* screen = new QWidget(&window);
        // The child was created before this call, so it becomes visible along with the window; a
        // hidden screen would get no snack bar.
        window.show();
        call(screen, QStringLiteral("Saved"), isError);
        SnackBarMessenger* messenger = SnackBarMessenger::of(screen);
        QVERIFY(messenger->isShowing());
        QCOMPARE(messenger->currentText(), QStringLiteral("Saved"));
        QCOMPARE(messenger->background(), colour);
        QCOMPARE(messenger->durationMs(), 4000);
    }

    void staysQuietForAScreenNoLongerShown()
    {
        QWidget window;
        auto* screen = new QWidget(&window);
        window.show();
        // Hidden while its window stays up, so it is the screen's own visibility that decides.
        screen->hide();
        tarvex::reports::showStatusSnack(screen, QStringLiteral("late"), true);
        QVERIFY(!SnackBarMessenger::of(&window)->isShowing());
        // There is no messenger to ask for a null screen; the test is that the call returns.
        tarvex::reports::showStatusSnack(nullptr, QStringLiteral("gone"));
    }
};

TARVEX_TEST_MAIN(tst_StatusSnack)
#include "tst_status_snack.moc"
