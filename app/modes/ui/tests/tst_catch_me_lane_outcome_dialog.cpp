/*
 * Carries a finished solo run's outcome through JSON and back and checks that the dialog picked
 * for it has the right class, name, text and drawn signs. outcomeToPublish fills the outcome,
 * toJson and fromJson carry it, and pickCatchMeDialog builds the dialog the tests then inspect.
 * Two tests are table-driven: the column names and types in a _data function must match the QFETCH
 * calls of the test it feeds. The last test skips the round trip and hands fromJson a broken
 * object directly.
 */
#include "modes/ui/catch_me_lane_outcome_dialog.h"
#include "shell/readable_ink.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/painted_sign_ink.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using tarvex::modes::SoloCatchMeOutcome;
using tarvex::modes::SoloCatchMeOutcomeKind;

namespace
{

// Joins a row's text and value with one space, as the expected lines are written. A row without a
// value gives its text alone, so no trailing space spoils an exact match. The title is not among
// the lines and is compared separately.
QStringList laneOutcomeLines(const modes::CatchMeResultDialog::Content& content)
{
    QStringList lines;
    for (const modes::CatchMeResultDialog::Row& row : content.rows) {
        lines << (row.value.isEmpty() ? row.text : row.text + QLatin1Char(' ') + row.value);
    }
    return lines;
}

// The outcome the lane publishes for the kind, with the figures every dialog reads.
// An outcome as the solo screen fills it in before it publishes it.
SoloCatchMeOutcome outcomeToPublish(
    SoloCatchMeOutcomeKind kind, bool gameOver, training::EventType event = training::EventType::airPistol10m)
{
    SoloCatchMeOutcome published;
    published.kind = kind;
    published.eventType = event;
    published.stage = modes::CatchMeStage::beginner;
    published.streakBefore = 4;
    // The total beats the target for each kind, the lost ones too. The tests still expect the fail
    // dialog for notCaught, so the dialog has to follow the kind and not compare the two figures.
    // The decimals matter as well: air rifle shows 601.4 / 598.2, air pistol 601 / 598.
    published.target = 598.2;
    published.total = 601.4;
    published.totalShots = 41;
    published.gameOver = gameOver;
    published.stageCleared = true;
    published.progress = modes::newCatchMeProgress(published.eventType, QStringLiteral("p7"));
    // The time-expired dialog counts from these two: 41 of 60 fired leaves 60 - 41 = 19 unfired
    // shots.
    published.shotsFired = 41;
    published.shotLimit = 60;
    return published;
}

// The outcome as the lane reads it back from what was published.
SoloCatchMeOutcome publishedOutcome(SoloCatchMeOutcomeKind kind, bool gameOver)
{
    return SoloCatchMeOutcome::fromJson(outcomeToPublish(kind, gameOver).toJson());
}

} // namespace

class tst_CatchMeLaneOutcomeDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The outcome travels as JSON: the dialog reads back the figures the run published.
    void eachKindShowsItsDialogFromThePublishedJson_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("gameOver");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dialogClass");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("mustHold");

        QTest::newRow("won on air rifle, one decimal")
            << int(SoloCatchMeOutcomeKind::caught) << int(training::EventType::airRifle10m) << false
            << "solo_catch_me_win_dialog" << "tarvex::modes::CatchMeWinDialog" << "LEVEL COMPLETE!"
            << QStringList { "Combined score beat the target!", "Combined: 601.4 / 598.2" };
        // Only this row sets gameOver, which brings the elimination line; the 41 in it matches
        // totalShots.
        QTest::newRow("eliminated on air pistol, whole numbers")
            << int(SoloCatchMeOutcomeKind::notCaught) << int(training::EventType::airPistol10m) << true
            << "solo_catch_me_fail_dialog"
            << "tarvex::modes::CatchMeFailDialog"
            << "NOT THIS TIME"
            << QStringList { "Combined: 601 / 598", "Game Over: Mathematically eliminated after 41 shots",
                   "\u21BB Streak Reset: 4 \u2192 0" };
        QTest::newRow("short without elimination has no game-over line")
            << int(SoloCatchMeOutcomeKind::notCaught) << int(training::EventType::airPistol10m) << false
            << "solo_catch_me_fail_dialog" << "tarvex::modes::CatchMeFailDialog" << "NOT THIS TIME" << QStringList { "\u21BB Streak Reset: 4 \u2192 0" };
        QTest::newRow("time ran out at 41 of 60")
            << int(SoloCatchMeOutcomeKind::timerExpired) << int(training::EventType::airPistol10m) << false
            << "solo_catch_me_timer_expired_dialog" << "tarvex::modes::CatchMeTimeExpiredDialog" << "Time Expired"
            << QStringList { "Session Failed", "\u2022 Shots on target: 41/60 (including 9 ghost shots)",
                   "\u2022 Unfired shots: 19", "\u21BB Streak Reset: 4 \u2192 0" };
        QTest::newRow("not recorded keeps the streak")
            << int(SoloCatchMeOutcomeKind::notRecorded) << int(training::EventType::airPistol10m) << false
            << "solo_catch_me_not_recorded_dialog"
            << "tarvex::modes::CatchMeNotRecordedDialog"
            << "NOT RECORDED" << QStringList { "Streak unchanged at 4." };
    }

    void eachKindShowsItsDialogFromThePublishedJson()
    {
        QFETCH(int, kind);
        QFETCH(int, event);
        QFETCH(bool, gameOver);
        QFETCH(QString, key);
        QFETCH(QString, dialogClass);
        QFETCH(QString, title);
        QFETCH(QStringList, mustHold);
        SoloCatchMeOutcome published
            = outcomeToPublish(SoloCatchMeOutcomeKind(kind), gameOver, training::EventType(event));
        // outcomeToPublish leaves the ghost count unset, so it is set here, before toJson, or the
        // time-expired row would miss its "including 9 ghost shots".
        published.virtualShotCount = 9;
        const SoloCatchMeOutcome read = SoloCatchMeOutcome::fromJson(published.toJson());
        QCOMPARE(read.kind, published.kind);
        QCOMPARE(read.progress.has_value(), true);

        // The pointer owns the dialog and the reference below only borrows it, so it must stay in
        // scope for the whole test.
        const std::unique_ptr<modes::CatchMeLaneOutcomeDialog> picked = modes::pickCatchMeDialog(read);
        modes::CatchMeLaneOutcomeDialog& dialog = *picked;
        // className gives the name with its namespaces, and for a subclass without its own
        // Q_OBJECT it would give the base's name, so this also holds each dialog to having one.
        QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), dialogClass);
        QCOMPARE(dialog.objectName(), key);
        QCOMPARE(dialog.content().title, title);
        const QStringList lines = laneOutcomeLines(dialog.content());
        // Each expected line must equal a whole line, but further lines are allowed. What must be
        // absent needs its own check, as for the game-over line below.
        for (const QString& line : mustHold) {
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" not in ") + lines.join('|')));
        }
        QCOMPARE(lines.filter(QStringLiteral("Game Over:")).size(), gameOver ? 1 : 0);
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("solo_catch_me_dialog_close")));
    }

    void eachKindDrawsTheKitsSigns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("gameOver");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QList<int>>("rowSigns");
        QTest::newRow("won, the next stage unlocked")
            << int(SoloCatchMeOutcomeKind::caught) << false << int(shell::KitIcon::trophy)
            << QList<int> { int(shell::KitIcon::unlock) };
        QTest::newRow("eliminated") << int(SoloCatchMeOutcomeKind::notCaught) << true
                                    << int(shell::KitIcon::close)
                                    << QList<int> { int(shell::KitIcon::error) };
        // An empty list means that no line of this dialog may carry a sign, while its title still
        // does.
        QTest::newRow("time ran out") << int(SoloCatchMeOutcomeKind::timerExpired) << false
                                      << int(shell::KitIcon::timer) << QList<int> {};
        QTest::newRow("not recorded")
            << int(SoloCatchMeOutcomeKind::notRecorded) << false << int(shell::KitIcon::save)
            << QList<int> { int(shell::KitIcon::pause) };
    }

    // The title's sign and a signed line's are the kit's painted ones, each reading on the dialog's
    // face or its line's tint; no picture character is left for the range machine's fonts to draw in
    // colour or as an empty box.
    void eachKindDrawsTheKitsSigns()
    {
        QFETCH(int, kind);
        QFETCH(bool, gameOver);
        QFETCH(int, sign);
        QFETCH(QList<int>, rowSigns);
        const std::unique_ptr<modes::CatchMeLaneOutcomeDialog> dialog
            = modes::pickCatchMeDialog(publishedOutcome(SoloCatchMeOutcomeKind(kind), gameOver));
        auto* title = dialog->findChild<QLabel*>(QStringLiteral("solo_catch_me_dialog_sign"));
        QVERIFY(title != nullptr && !title->pixmap().isNull());
        QCOMPARE(title->property("kitSign").toInt(), sign);
        // The title's sign is measured from its pixmap alone, before the dialog is shown, so the
        // background has to be given by hand. If the dialog's face changes colour, this value must
        // follow.
        const QColor face(0x16, 0x1B, 0x22);
        QVERIFY(shell::contrastRatio(tarvex::test::paintedSignInk(title->pixmap()), face) >= 4.5);
        // The row signs are measured where they lie, so the dialog needs a size, a finished layout
        // and an exposed window first. Before that, mapTo and size could give places the layout
        // has not settled yet.
        dialog->resize(520, 640);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QList<int> shown;
        for (QLabel* mark : dialog->findChildren<QLabel*>(QStringLiteral("solo_catch_me_dialog_row_sign"))) {
            QVERIFY(!mark->pixmap().isNull());
            shown << mark->property("kitSign").toInt();
            // Measured as the dialog draws it, the line's tint behind it.
            const QRect area(mark->mapTo(dialog.get(), QPoint(0, 0)), mark->size());
            // The grabbed picture starts at its own origin, so the rectangle goes from 0,0 with
            // the mark's size and not from the mark's place in the dialog.
            const double contrast = tarvex::test::pictureContrastWithin(
                dialog->grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
            QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        }
        // Compares order and number as well as kind: a missing, extra or swapped sign fails.
        QCOMPARE(shown, rowSigns);
        const QStringList left = tarvex::test::shownPictureCharacters(*dialog);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    }

    // Outside text that is not an outcome reads as an unrecorded run, never as a win.
    void aMalformedOutcomeReadsAsNotRecorded()
    {
        // Each field is wrong in its own way: a kind that must not pass for a win, a progress
        // whose id is a number and which has no other field, and a null certificate. The kind has
        // to fall back to notRecorded, and the two optional parts must stay empty rather than half
        // filled.
        const SoloCatchMeOutcome read = SoloCatchMeOutcome::fromJson(
            Json { { "kind", "won" }, { "progress", Json { { "id", 5 } } }, { "certificate", nullptr } });
        QCOMPARE(read.kind, SoloCatchMeOutcomeKind::notRecorded);
        QVERIFY(!read.progress);
        QVERIFY(!read.certificate);
    }
};

// The test class with its Q_OBJECT is defined in this source file, so its moc output has to be
// included after the class for the meta-object code to be built.
TARVEX_TEST_MAIN(tst_CatchMeLaneOutcomeDialog)
#include "tst_catch_me_lane_outcome_dialog.moc"
