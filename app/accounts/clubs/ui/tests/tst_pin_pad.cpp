/*
 * Presses the PIN pad's real buttons in a shown window and checks its texts, key states and
 * outcome against a checker with scripted verdicts. A test builds the checker, lets PadRun open
 * the pad in a coroutine that runs beside the test, and then clicks keys found by object name. The
 * fourth digit sets off the check without a confirm key. The coroutine stores the dialog's answer
 * when it ends, so the tests wait for that through the event loop. Checker and run are reached by
 * pointer from the coroutines and have to outlive them.
 */
#include "accounts/clubs/ui/pin_pad_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// A checker that answers the scripted verdicts in turn, after delayMs, and keeps what it was given.
struct ScriptedCheck {
    QList<PinVerifyResult> verdicts;
    QStringList entries;
    int delayMs = 0;

    PinPadVerify verify()
    {
        return [this](QString entry) -> QCoro::Task<PinVerifyResult> {
            entries.append(entry);
            // takeFirst needs a non-empty list, so a test scripts one verdict for each check it
            // sets off. The entry is recorded before any wait, which lets a test see it while the
            // check is still running.
            const PinVerifyResult verdict = verdicts.takeFirst();
            // Without a delay nothing suspends, so the result can be read right after the fourth
            // key. With a delay the pad stays busy until the event loop has run the timer.
            if (delayMs > 0) {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(delayMs);
                co_await timer;
            }
            co_return verdict;
        };
    }
};

struct PadRun {
    QWidget window;
    // Empty while the dialog is open, which keeps "not answered yet" apart from the answer false.
    std::optional<bool> outcome;

    void open(PinPadVerify verify, PinPadLockRemaining lockRemaining = {})
    {
        window.resize(800, 700);
        window.show();
        // The lambda captures nothing: parameters move into the coroutine frame, while captures
        // would die with this temporary closure at the first suspension.
        [](PadRun* run, PinPadVerify check, PinPadLockRemaining lock) -> QCoro::Task<> {
            run->outcome = co_await showPinPad(&run->window, std::move(check),
                QStringLiteral("Club admin PIN\nRename club"), std::move(lock));
        }(this, std::move(verify), std::move(lockRemaining));
    }

    // Looked up afresh on each call, so it is null when the window holds no pad; the helpers below
    // need an open one.
    PinPadDialog* pad() const { return window.findChild<PinPadDialog*>(); }
    QString message() const { return pad()->findChild<QLabel*>(QStringLiteral("pinPadMessage"))->text(); }
    void type(const QString& digits) const
    {
        // click() does nothing on a disabled button, so typing on a locked pad behaves like a real
        // press.
        for (const QChar digit : digits) {
            pad()->findChild<QPushButton*>(QStringLiteral("pinPadKey") + digit)->click();
        }
    }
    int filledDots() const
    {
        int filled = 0;
        for (const QLabel* dot : pad()->findChildren<QLabel*>(QStringLiteral("pinPadDot"))) {
            filled += dot->property("filled").toBool() ? 1 : 0;
        }
        return filled;
    }
};

} // namespace

class tst_PinPad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrongCountsUpThenLockedIsFinalAndCancelGivesFalse()
    {
        ScriptedCheck check { { PinVerifyResult::wrong, PinVerifyResult::lockedOut } };
        PadRun run;
        // A started second counts as a whole one: 24100 ms left is shown as 25 s.
        run.open(check.verify(), [] { return qint64(24'100); });
        QVERIFY(run.pad());
        QCOMPARE(run.pad()->findChild<QLabel*>(QStringLiteral("pinPadTitle"))->text(),
            QStringLiteral("Club admin PIN\nRename club"));
        run.type(QStringLiteral("123"));
        QCOMPARE(run.filledDots(), 3);
        run.pad()->findChild<QToolButton*>(QStringLiteral("pinPadBackspace"))->click();
        QCOMPARE(run.pad()->entry(), QStringLiteral("12"));
        QVERIFY(check.entries.isEmpty());
        // The backspace left "12", so these two digits complete "1234" and set off the first
        // check.
        run.type(QStringLiteral("34"));
        QCOMPARE(check.entries, QStringList { QStringLiteral("1234") });
        QCOMPARE(run.message(), QStringLiteral("Wrong PIN (1 of 3)"));
        QCOMPARE(run.filledDots(), 0);

        run.type(QStringLiteral("4812"));
        QVERIFY(run.pad()->isLocked());
        QCOMPARE(run.message(), QStringLiteral("Locked — try again in 25 s"));
        QVERIFY(!run.pad()->findChild<QPushButton*>(QStringLiteral("pinPadKey4"))->isEnabled());
        run.type(QStringLiteral("4812"));
        // Still two entries: the digits typed during the lock reached no check. A third check
        // would also have found no verdict left.
        QCOMPARE(check.entries.size(), 2);
        QVERIFY(!run.outcome);
        run.pad()->findChild<QPushButton*>(QStringLiteral("pinPadCancel"))->click();
        QTRY_VERIFY(run.outcome);
        QCOMPARE(*run.outcome, false);
    }

    void theLockCountsDownWithItsKeysDrawnDisabledAndEndsWithTheCheckersLock()
    {
        ScriptedCheck check { { PinVerifyResult::lockedOut, PinVerifyResult::ok } };
        // The pad reads this through the reference, so the test moves the lock by assignment
        // instead of waiting it out: 2100 shows 3 s, 1100 shows 2 s, and 0 unlocks.
        qint64 remainingMs = 2'100;
        PadRun run;
        run.open(check.verify(), [&remainingMs] { return remainingMs; });
        QVERIFY(run.pad());
        auto* five = run.pad()->findChild<QPushButton*>(QStringLiteral("pinPadKey5"));
        const QImage enabled = five->grab().toImage();
        run.type(QStringLiteral("1234"));
        QVERIFY(run.pad()->isLocked());
        QCOMPARE(run.message(), QStringLiteral("Locked — try again in 3 s"));
        QVERIFY(!five->isEnabled());
        // A locked key must look it, not only refuse the press.
        QVERIFY(five->grab().toImage() != enabled);

        remainingMs = 1'100;
        QTRY_COMPARE(run.message(), QStringLiteral("Locked — try again in 2 s"));
        QVERIFY(run.pad()->isLocked());
        remainingMs = 0;
        QTRY_VERIFY(!run.pad()->isLocked());
        QCOMPARE(run.message(), QString());
        QVERIFY(five->isEnabled());
        run.type(QStringLiteral("4812"));
        QTRY_VERIFY(run.outcome);
        QCOMPARE(*run.outcome, true);
        QCOMPARE(check.entries, (QStringList { QStringLiteral("1234"), QStringLiteral("4812") }));
    }

    void digitsWhileCheckingAreDroppedAndOkClosesWithTrue()
    {
        ScriptedCheck check { { PinVerifyResult::ok }, {}, 50 };
        PadRun run;
        run.open(check.verify());
        // The leading zeros must survive, which they do because the entry is text and not a
        // number.
        run.type(QStringLiteral("0007"));
        QVERIFY(run.pad()->isBusy());
        run.type(QStringLiteral("9"));
        run.pad()->findChild<QToolButton*>(QStringLiteral("pinPadBackspace"))->click();
        QCOMPARE(run.pad()->entry(), QStringLiteral("0007"));
        QTRY_VERIFY(run.outcome);
        QCOMPARE(*run.outcome, true);
        QCOMPARE(check.entries, QStringList { QStringLiteral("0007") });
    }

    void aTapOutsideGivesFalseAndALateVerdictIsIgnored()
    {
        ScriptedCheck check { { PinVerifyResult::ok }, {}, 50 };
        PadRun run;
        run.open(check.verify());
        run.type(QStringLiteral("1111"));
        run.window.findChild<shell::ModalOverlay*>()->dismiss();
        QTRY_VERIFY(run.outcome);
        QCOMPARE(*run.outcome, false);
        // Waits longer than the 50 ms check, so its ok has come in by now and must not have turned
        // the answer to true.
        QTest::qWait(100);
        QCOMPARE(*run.outcome, false);
    }
};

TARVEX_TEST_MAIN(tst_PinPad)
#include "tst_pin_pad.moc"
