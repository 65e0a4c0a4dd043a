/*
 * Checks the words the result dialog gives a win, a loss and an unrecorded run, and then how a
 * built dialog draws its signs and answers its button. successContent, failContent and
 * notRecordedContent turn a session and a streak into a title and rows without any widget, so the
 * text tests compare plain strings. The later tests pass such content to the dialog's constructor
 * together with the callback for leaving, and look up its labels and button by object name.
 */
#include "modes/ui/catch_me_result_dialog.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using modes::CatchMeResultDialog;
using modes::CatchMeStage;
using training::EventType;

namespace
{

// A run of one virtual shot and one shooter's shot whose combined total is the given one.
modes::CatchMeSession runOf(EventType event, CatchMeStage stage, double combined, double target)
{
    modes::CatchMeSession run;
    run.eventType = event;
    run.stage = stage;
    run.virtualShotCount = 1;
    // The shooter's single shot takes whatever the ghost's 10.0 leaves: for a combined 487.9 it is
    // 477.9. No real shot scores that, but the tests look only at the sum. The counts are set by
    // hand and must agree with the two lists: 1 + 1 = 2.
    run.virtualShotScores = { 10.0 };
    run.totalShots = 2;
    run.shooterShots = 1;
    run.shotScores = { combined - 10.0 };
    run.targetScore = target;
    return run;
}

// The title goes first, so lines.first() is the title and a search through the list covers title
// and rows alike.
QStringList texts(const CatchMeResultDialog::Content& content)
{
    QStringList lines { content.title };
    for (const auto& row : content.rows) {
        lines << (row.value.isEmpty() ? row.text : row.text + QLatin1Char(' ') + row.value);
    }
    return lines;
}

} // namespace

class tst_CatchMeResultDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void successTellsTheStageStreakAndUnlock_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<CatchMeStage>("stage");
        QTest::addColumn<int>("streakAfter");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<double>("combined");
        QTest::addColumn<double>("target");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("absent");
        // 487.9 shows as 487, so a pistol total is cut and not rounded. The streak after the run
        // is 0 because the cleared stage starts a new count, yet the line must tell 1/1, the count
        // that cleared it. The total is below the target and the win text still comes: whether the
        // run was won is decided before this content is asked for.
        QTest::newRow("first beginner win, air pistol")
            << EventType::airPistol10m << CatchMeStage::beginner << 0 << true << 487.9 << 500.0
            << QStringList { QStringLiteral("LEVEL COMPLETE!"), QStringLiteral("Combined: 487 / 500"),
                   QStringLiteral("\u2197 Streak: 1/1 \u2192 Amateur"),
                   QStringLiteral("Amateur UNLOCKED! 3 wins with target ~500"),
                   QStringLiteral("The comeback is always stronger than the setback.") }
            << QString();
        // Without a cleared stage the streak comes straight from the progress, 2 of the 3 wins
        // needed, and no unlock line may appear.
        QTest::newRow("amateur win not clearing")
            << EventType::airPistol10m << CatchMeStage::amateur << 2 << false << 505.0 << 500.0
            << QStringList { QStringLiteral("YOU CAUGHT IT!"), QStringLiteral("\u2197 Streak: 2/3 \u2192 Pro") }
            << QStringLiteral("UNLOCKED");
        // Air rifle keeps one decimal even for a whole target: 608.0, not 608.
        QTest::newRow("pro cleared, air rifle, one decimal")
            << EventType::airRifle10m << CatchMeStage::pro << 0 << true << 600.4 << 608.0
            << QStringList { QStringLiteral("Combined: 600.4 / 608.0"),
                   QStringLiteral("Champion UNLOCKED! 10 wins with target ~627") }
            << QString();
        QTest::newRow("champion win never clears")
            << EventType::airRifle10m << CatchMeStage::champion << 4 << false << 630.0 << 627.0
            << QStringList { QStringLiteral("CHAMPION WIN!"), QStringLiteral("\u2197 Streak: 4/10 \u2192 Olympic"),
                   QStringLiteral("The Olympic champion is the one who recovers fastest.") }
            << QStringLiteral("UNLOCKED");
        // The unlocked stage is the same as in the first row, but its target is ~470 instead of
        // ~500, so that figure depends on the event. It is also not the run's own target of 475.
        QTest::newRow("25 m event targets 470")
            << EventType::sportsPistol25m << CatchMeStage::beginner << 0 << true << 480.0 << 475.0
            << QStringList { QStringLiteral("Amateur UNLOCKED! 3 wins with target ~470") } << QString();
    }
    void successTellsTheStageStreakAndUnlock()
    {
        QFETCH(EventType, event);
        QFETCH(CatchMeStage, stage);
        QFETCH(int, streakAfter);
        QFETCH(bool, cleared);
        QFETCH(double, combined);
        QFETCH(double, target);
        QFETCH(QStringList, expected);
        QFETCH(QString, absent);
        // Only the streak is set on the fresh progress. The stage that was played is passed
        // separately, since after a cleared stage the two need not agree.
        modes::CatchMeProgress after = modes::newCatchMeProgress(event, QStringLiteral("p1"));
        after.currentStreak = streakAfter;
        const QStringList lines
            = texts(CatchMeResultDialog::successContent(stage, after, runOf(event, stage, combined, target), cleared, event));
        for (const QString& line : expected) {
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" not in ") + lines.join('|')));
        }
        // Every line contains the empty text, so filtering by it would match them all and fail the
        // rows that name nothing to be absent.
        if (!absent.isEmpty()) {
            QVERIFY(lines.filter(absent).isEmpty());
        }
    }

    void failureTellsTheResetStreak_data()
    {
        QTest::addColumn<int>("streakBefore");
        QTest::addColumn<QString>("line");
        QTest::newRow("a streak of 4") << 4 << QStringLiteral("\u21BB Streak Reset: 4 \u2192 0");
        // With no streak to lose, the line is still shown, as 0 to 0.
        QTest::newRow("no progress before") << 0 << QStringLiteral("\u21BB Streak Reset: 0 \u2192 0");
    }
    void failureTellsTheResetStreak()
    {
        QFETCH(int, streakBefore);
        QFETCH(QString, line);
        // The streak in the line is the one from before the run; the session supplies only the
        // score, shown without decimals for air pistol.
        const QStringList lines = texts(CatchMeResultDialog::failContent(
            streakBefore, runOf(EventType::airPistol10m, CatchMeStage::pro, 540.0, 560.0)));
        QCOMPARE(lines.first(), QStringLiteral("NOT THIS TIME"));
        QVERIFY(lines.contains(line));
        QVERIFY(lines.contains(QStringLiteral("Combined: 540 / 560")));
    }

    void theTitleAndTheLinesDrawTheKitsSigns_data()
    {
        // This kind is just the number of a case in the test's switch, not a value of an enum in
        // the application, so the two must be changed together.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QList<int>>("rowSigns");
        QTest::newRow("not caught") << 0 << int(shell::KitIcon::close) << QList<int> {};
        QTest::newRow("a stage cleared")
            << 1 << int(shell::KitIcon::trophy) << QList<int> { int(shell::KitIcon::unlock) };
        // A champion win shows stars where a cleared lower stage shows the trophy, and it has no
        // unlock line to sign.
        QTest::newRow("a champion win") << 2 << int(shell::KitIcon::stars) << QList<int> {};
        QTest::newRow("not recorded")
            << 3 << int(shell::KitIcon::save) << QList<int> { int(shell::KitIcon::pause) };
    }
    // The title's sign and a signed line's are the kit's painted ones, in the line's order: the
    // range machine's fonts drew the picture characters in colour or as empty boxes.
    void theTitleAndTheLinesDrawTheKitsSigns()
    {
        QFETCH(int, kind);
        QFETCH(int, sign);
        QFETCH(QList<int>, rowSigns);
        const EventType event = EventType::airPistol10m;
        const modes::CatchMeProgress after = modes::newCatchMeProgress(event, QStringLiteral("p1"));
        CatchMeResultDialog::Content content;
        switch (kind) {
        case 0:
            content = CatchMeResultDialog::failContent(2, runOf(event, CatchMeStage::pro, 540.0, 560.0));
            break;
        case 1:
            content = CatchMeResultDialog::successContent(CatchMeStage::beginner, after,
                runOf(event, CatchMeStage::beginner, 505.0, 500.0), true, event);
            break;
        case 2:
            content = CatchMeResultDialog::successContent(CatchMeStage::champion, after,
                runOf(event, CatchMeStage::champion, 630.0, 627.0), false, event);
            break;
        default:
            content = CatchMeResultDialog::notRecordedContent(3);
        }
        // The callback is left empty because nothing here presses the button.
        CatchMeResultDialog dialog(content, {});
        auto* title = dialog.findChild<QLabel*>(QStringLiteral("catchMeResultSign"));
        QVERIFY(title != nullptr && !title->pixmap().isNull());
        QCOMPARE(title->property("kitSign").toInt(), sign);
        QList<int> shown;
        for (int index = 0; index < content.rows.size(); ++index) {
            // The label's name holds the row's index, so going through the rows in order collects
            // the signs in line order. A row without a sign has no such label and is passed over.
            if (auto* mark = dialog.findChild<QLabel*>(QStringLiteral("catchMeResultRow%1Sign").arg(index))) {
                QVERIFY(!mark->pixmap().isNull());
                shown << mark->property("kitSign").toInt();
            }
        }
        QCOMPARE(shown, rowSigns);
        const QStringList left = tarvex::test::shownPictureCharacters(dialog);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    }

    // The one way out is the button; the dialog calls back once per press.
    void theButtonLeaves()
    {
        int left = 0;
        // The callback holds left by reference, so the counter is declared before the dialog and
        // outlives it.
        CatchMeResultDialog dialog(CatchMeResultDialog::notRecordedContent(3), [&left] { ++left; });
        auto* back = dialog.findChild<QPushButton*>(QStringLiteral("catchMeBackToAcademy"));
        QVERIFY(back);
        QCOMPARE(back->text(), QStringLiteral("Back to Academy"));
        // Led by the Academy's school cap.
        QVERIFY(!back->icon().isNull());
        QTest::mouseClick(back, Qt::LeftButton);
        // The click is delivered directly and the callback runs within it, so the count can be
        // read at once.
        QCOMPARE(left, 1);
        QVERIFY(texts(dialog.content()).contains(QStringLiteral("Streak unchanged at 3.")));
    }
};

TARVEX_TEST_MAIN(tst_CatchMeResultDialog)
#include "tst_catch_me_result_dialog.moc"
