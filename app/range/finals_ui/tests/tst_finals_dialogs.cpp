/*
 * Opens the finals dialogs over a rigged finals screen and checks both what they say and what they
 * do to the session behind them. A test brings the session service into the needed state through
 * the rig, opens a dialog on the rig's window, finds widgets by object name, clicks them and then
 * reads the service or its engine to see the effect. The late shot dialog needs no series shot
 * first, since it is opened from a notice built by hand. Object names and exact wording are part
 * of what is tested, so renaming a widget or rewording a text fails here.
 */
#include "range/finals_ui/finals_dialogs.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "finals_screen_rig.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using namespace tarvex::range::finals_ui;
using tarvex::range::finals_ui::test::FinalsScreenRig;

namespace
{

// Gives null when no child of that type carries the name. Callers that dereference the result at
// once depend on the widget being there, while clickIn checks it first.
template <typename T> T* dialogChild(QWidget* overlay, const char* name)
{
    return overlay->findChild<T*>(QString::fromLatin1(name));
}

// A failed QVERIFY2 returns from this helper only, so the calling test is marked as failed but
// goes on with its next line.
void clickIn(QWidget* overlay, const char* name)
{
    QPushButton* button = dialogChild<QPushButton>(overlay, name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class tst_FinalsDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FinalsScreenRig> m_screens;

private Q_SLOTS:
    void init()
    {
        // Qt Test runs init before each test function and again for each data row, so no row sees
        // shots, clock time or open overlays left by another.
        m_screens = std::make_unique<FinalsScreenRig>(QSize(900, 700), 8, false);
    }

    void cleanup()
    {
        m_screens.reset();
    }

    void timeExpiredDialogExtendsOrCloses_data()
    {
        QTest::addColumn<bool>("extend");
        QTest::newRow("extend") << true;
        QTest::newRow("close with dnf") << false;
    }

    void timeExpiredDialogExtendsOrCloses()
    {
        QFETCH(bool, extend);
        // Passing true leaves lane 5 short of its shots, which is why the dialog's text names that
        // lane. The tests that pass false go straight to the review instead.
        m_screens->shootSeriesOne(true);
        m_screens->clock->advance(250);
        FinalsSessionService& s = *m_screens->rig->service;
        // The notice exists only once the clock has passed the window. This check also guards the
        // dereference in the open call that follows.
        QVERIFY(s.expiryNotice());
        tarvex::shell::ModalOverlay* overlay = TimeExpiredDialog::open(m_screens->window.get(), s, *s.expiryNotice());
        QCOMPARE(dialogChild<QLabel>(overlay, "timeExpiredTitle")->text(),
            QStringLiteral("TIME EXPIRED — Series 1"));
        QCOMPARE(dialogChild<QLabel>(overlay, "timeExpiredText")->text(),
            QStringLiteral(
                "Lane(s) 5 have not fired all shots.\nTechnical issue → EXTEND. Otherwise CLOSE (those "
                "shots score 0.0 DNF)."));
        QCOMPARE(dialogChild<QLineEdit>(overlay, "extraSeconds")->text(), QStringLiteral("50"));
        // A click beside the dialog must not close it, because the session would then still be
        // waiting for a decision.
        QVERIFY(!overlay->isBarrierDismissible());
        if (extend) {
            dialogChild<QLineEdit>(overlay, "extraSeconds")->setText(QStringLiteral("30"));
            clickIn(overlay, "extendWindow");
            // The field came prefilled with 50 and 30 was typed over it, so a countdown of 30
            // shows that the typed value was used and not the default.
            QCOMPARE(s.countdownRemaining(), 30);
            QVERIFY(!s.awaitingExpiryDecision());
        } else {
            clickIn(overlay, "closeWithDnf");
            // Closing writes the missing shot into the engine with its DNF flag set, and the
            // series then moves on to waiting for confirmation.
            QVERIFY(s.engine()->state().entryOnLane(5)->shots.last().d);
            QVERIFY(s.awaitingConfirm());
        }
        QVERIFY(overlay->isFinished());
    }

    void confirmationDialogCorrectsAndConfirms()
    {
        m_screens->shootSeriesOne(false);
        FinalsSessionService& s = *m_screens->rig->service;
        QVERIFY(s.pendingReview());
        tarvex::shell::ModalOverlay* overlay = WindowConfirmDialog::open(m_screens->window.get(), s);
        QCOMPARE(dialogChild<QLabel>(overlay, "confirmTitle")->text(),
            QStringLiteral("Confirm Series 1 — review shots"));
        QWidget* row2 = dialogChild<QWidget>(overlay, "reviewRow2");
        QCOMPARE(row2->findChild<QLabel*>(QStringLiteral("reviewHeading"))->text(),
            QStringLiteral("L2  Finalist 2"));
        QCOMPARE(row2->findChild<QLabel*>(QStringLiteral("reviewShots"))->text(),
            QStringLiteral("9.7  9.7  9.7  9.7  9.7"));

        // Each review row has its own button of this name, so it is looked up inside row 2 and not
        // in the whole overlay.
        QTest::mouseClick(row2->findChild<QPushButton*>(QStringLiteral("correctShot")), Qt::LeftButton);
        // The click opens a second overlay while the review stays open beneath it. Both hang under
        // the same window, so the right one is picked by the type of its content, leaving out any
        // that has already finished.
        tarvex::shell::ModalOverlay* correction = nullptr;
        for (auto* each : m_screens->window->findChildren<tarvex::shell::ModalOverlay*>()) {
            if (qobject_cast<ShotCorrectionDialog*>(each->content()) && !each->isFinished()) {
                correction = each;
            }
        }
        QVERIFY(correction);
        QCOMPARE(dialogChild<QLabel>(correction, "correctionTitle")->text(),
            QStringLiteral("Correct last shot — L2"));
        // 55.0 must be refused: the overlay stays open, the error label shows and the engine still
        // holds 9.7. The same overlay then accepts 10.5, so a refusal does not end the dialog.
        dialogChild<QLineEdit>(correction, "correctedValue")->setText(QStringLiteral("55.0"));
        clickIn(correction, "applyCorrection");
        QVERIFY(!correction->isFinished());
        QVERIFY(dialogChild<QLabel>(correction, "correctionError")->isVisibleTo(correction));
        QCOMPARE(s.engine()->state().entryOnLane(2)->shots.last().s, 9.7);
        dialogChild<QLineEdit>(correction, "correctedValue")->setText(QStringLiteral("10.5"));
        clickIn(correction, "applyCorrection");
        QVERIFY(correction->isFinished());
        // The row is looked up afresh, since the earlier pointer would dangle if the dialog
        // rebuilt its rows after the correction.
        row2 = dialogChild<QWidget>(overlay, "reviewRow2");
        QCOMPARE(row2->findChild<QLabel*>(QStringLiteral("reviewShots"))->text(),
            QStringLiteral("9.7  9.7  9.7  9.7  10.5"));

        clickIn(overlay, "confirmAndContinue");
        QVERIFY(!s.awaitingConfirm());
        // A finished overlay deletes itself.
        const QPointer<tarvex::shell::ModalOverlay> watched(overlay);
        // QPointer turns null when the overlay is destroyed, so the condition holds whether the
        // deletion has happened yet or not.
        QTRY_VERIFY(!watched || watched->isFinished());
    }

    void crossFirePickerOffersTheOtherFinalists()
    {
        m_screens->shootSeriesOne(false);
        FinalsSessionService& s = *m_screens->rig->service;
        tarvex::shell::ModalOverlay* overlay = WindowConfirmDialog::open(m_screens->window.get(), s);
        auto* dialog = qobject_cast<WindowConfirmDialog*>(overlay->content());
        // The picker is opened by calling the dialog's method directly, which is why the overlay's
        // content has to be cast first.
        tarvex::shell::ModalOverlay* picker = dialog->openCrossFirePicker(4);
        QCOMPARE(dialogChild<QLabel>(picker, "crossFireTitle")->text(),
            QStringLiteral("Cross-fire on L4 — who really fired it?"));
        QVERIFY(!dialogChild<QPushButton>(picker, "crossFireLane4"));
        // Eight finalists less lane 4 make seven. The count takes in every push button in the
        // picker, so adding one for another purpose would change it.
        QCOMPARE(picker->findChildren<QPushButton*>().size(), 7);
        clickIn(picker, "crossFireLane6");
        // Picking lane 6 takes the last of lane 4's five shots away, leaving four, and lane 6
        // alone is then armed.
        QCOMPARE(s.engine()->state().entryOnLane(4)->shots.size(), 4);
        QCOMPARE(s.engine()->state().armedLanes, QList<int> { 6 });
        // A finished overlay deletes itself.
        const QPointer<tarvex::shell::ModalOverlay> watched(overlay);
        QTRY_VERIFY(!watched || watched->isFinished());
    }

    // The time and late shot dialogs lead their titles with the kit's painted warning in the finals'
    // orange, which reads on the dialog's dark face: the style's stock warning was its own picture.
    void theWarningsAreTheKitsSign_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("sign");
        // Qt Test stores a plain string literal in a data row as a QString, so it fits the QString
        // column.
        QTest::newRow("time expired") << true << "timeExpiredSign";
        QTest::newRow("late shot") << false << "lateShotSign";
    }

    void theWarningsAreTheKitsSign()
    {
        QFETCH(bool, expired);
        QFETCH(QString, sign);
        tarvex::shell::ModalOverlay* overlay = nullptr;
        if (expired) {
            m_screens->shootSeriesOne(true);
            m_screens->clock->advance(250);
            FinalsSessionService& s = *m_screens->rig->service;
            QVERIFY(s.expiryNotice());
            overlay = TimeExpiredDialog::open(m_screens->window.get(), s, *s.expiryNotice());
        } else {
            overlay = LateShotDialog::open(m_screens->window.get(), LateShotNotice { 5, 9.8, 0 });
        }
        auto* shown = overlay->findChild<QLabel*>(sign);
        QVERIFY(shown != nullptr && shown->isVisible());
        const QColor orange(0xFF, 0x98, 0x00);
        QVERIFY(tarvex::shell::contrastRatio(orange, tarvex::shell::palette::background) >= 4.5);
        // The expected picture is rendered with the same sign, colour and size, so a different
        // icon, tint or scale fails the comparison.
        QCOMPARE(shown->pixmap().toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::warning, orange, 24).pixmap(24, 24).toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*overlay), QStringList());
    }

    void lateShotDialogNamesTheShot()
    {
        // The lane and the value reappear in the text as "Lane 5" and "(9.8)".
        LateShotNotice notice { 5, 9.8, 0 };
        tarvex::shell::ModalOverlay* overlay = LateShotDialog::open(m_screens->window.get(), notice);
        QCOMPARE(
            dialogChild<QLabel>(overlay, "lateShotTitle")->text(), QStringLiteral("LATE SHOT — AFTER STOP"));
        QCOMPARE(dialogChild<QLabel>(overlay, "lateShotText")->text(),
            QStringLiteral(
                "Lane 5 fired after the STOP command (9.8).\nNot scored — held for jury in the finals shot "
                "log."));
        clickIn(overlay, "acknowledgeLateShot");
        QVERIFY(overlay->isFinished());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
TARVEX_TEST_MAIN(tst_FinalsDialogs)
#include "tst_finals_dialogs.moc"
