/*
 * Drives the quick start dialog through a real window, a temporary database and simulated input,
 * and checks its chips, its start button and the lane steps it triggers. Tests of the dialog alone
 * open it directly; those that need the outcome run runQuickStartAll() as a coroutine beside the
 * test, click through the dialog and wait for the result. RecordedSteps stands in for the lanes
 * and notes each call in order. Dialog and players appear some time after opening, so the tests
 * poll for them before acting.
 */
#include "players/player_repository.h"
#include "range/controller/lane_manager.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>

using namespace tarvex;
using namespace tarvex::range;
using shell::RangeType;

namespace
{

// The order of the members matters. The helper's path comes from home, and the repository needs
// the helper. Destruction runs backwards, so the window and the dialog inside it go before the
// repository and database they use, and the home folder goes last.
struct QuickStartFixture {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    players::PlayerRepository players { helper };
    QWidget window;

    QuickStartFixture()
    {
        window.resize(900, 500);
        // A child widget counts as visible only when its window is shown, and dialog() and many
        // checks below rely on isVisible().
        window.show();
    }

    void addPlayer(const QString& name)
    {
        players::Player player;
        player.name = name;
        player.pin = QStringLiteral("4711");
        // An empty result means the insert failed. QVERIFY returns from this helper only, so a
        // failure is recorded but the calling test carries on.
        QVERIFY(!QCoro::waitFor(players.insertPlayerRow(player)).isEmpty());
    }

    // The built-in guest of a fresh database goes too.
    void removeAllPlayers()
    {
        QCoro::waitFor(helper.database())->rawQuery(QStringLiteral("DELETE FROM players"));
    }

    int indexOf(const QuickStartAllDialog* dialog, const QString& name) const
    {
        // Gives the position that selectPlayer() takes. It is -1 as long as the name is not in the
        // list, so tests can poll it until the players have loaded.
        for (qsizetype i = 0; i < dialog->players().size(); ++i) {
            if (dialog->players()[i].name == name) {
                return int(i);
            }
        }
        return -1;
    }

    QuickStartAllDialog* dialog() const
    {
        QuickStartAllDialog* found = nullptr;
        // Looks the dialog up afresh on each poll, since it may not exist yet on the first.
        // Callers check for null in case the wait runs out.
        test::waitUntil([this, &found] {
            found = window.findChild<QuickStartAllDialog*>();
            return found != nullptr && found->isVisible();
        });
        return found;
    }
};

// What the steps were asked, in order.
struct RecordedSteps {
    QStringList calls;
    // The steps write to this object through a captured pointer, so it must outlive the run that
    // uses them. Every start reports success at once, so no lane fails in these tests.
    QuickStartLaneSteps steps()
    {
        return { [this](int lane, const QuickStartChoice& choice) {
                    calls.append(QStringLiteral("assign %1 %2 %3")
                                     .arg(lane)
                                     .arg(choice.player.name, training::eventShortName(choice.event)));
                },
            [this](int lane, training::MatchPhase phase) -> QCoro::Task<bool> {
                calls.append(QStringLiteral("start %1 %2").arg(lane).arg(training::toStoredName(phase)));
                co_return true;
            } };
    }
};

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the test of the same name.
class tst_QuickStartAllDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offersTheEventsOfTheRange_data()
    {
        QTest::addColumn<RangeType>("range");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("10m") << RangeType::range10m << QStringList { "AP 10m", "AR 10m" };
        QTest::newRow("25m") << RangeType::range25m
                             << QStringList { "SP 25m", "STP 25m", "CFP 25m", "RFP 25m" };
        QTest::newRow("50m") << RangeType::range50m << QStringList { "FP 50m", "R 50m Prone", "R 50m 3P" };
    }

    void offersTheEventsOfTheRange()
    {
        QFETCH(RangeType, range);
        QFETCH(QStringList, chips);
        QuickStartFixture f;
        QuickStartAllDialog::open(&f.window, 3, range, &f.players);
        QuickStartAllDialog* dialog = f.dialog();
        QVERIFY(dialog != nullptr);
        QStringList shown;
        for (QPushButton* chip : dialog->eventChips()) {
            shown.append(chip->text());
        }
        // Compares whole lists, so a missing, extra or reordered chip fails the row.
        QCOMPARE(shown, chips);
    }

    void everyChipShowsItsWholeLabelAndTheChosenOnesStandOut_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<RangeType>("range");
        QTest::newRow("1280 x 800, 10 m") << QSize(1280, 800) << RangeType::range10m;
        QTest::newRow("1920 x 1080, 25 m") << QSize(1920, 1080) << RangeType::range25m;
    }
    void everyChipShowsItsWholeLabelAndTheChosenOnesStandOut()
    {
        QFETCH(QSize, size);
        QFETCH(RangeType, range);
        QuickStartFixture f;
        // The application's own look, which gives every button its padding and fill.
        f.window.setStyleSheet(shell::darkStyleSheet());
        f.window.resize(size);
        f.addPlayer(QStringLiteral("Anna Berg"));
        QuickStartAllDialog::open(&f.window, 1, range, &f.players);
        QuickStartAllDialog* dialog = f.dialog();
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(dialog->eventChips().at(0), Qt::LeftButton);
        // Gives layout and repaint a moment, as sizes and pixels are measured next.
        QTest::qWait(50);
        QList<QPushButton*> chips = dialog->eventChips();
        chips += dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^quickStartMode_")));
        // The four mode buttons are found by the start of their object names. For the 10 m row
        // that makes 2 event chips + 4 modes = 6, for the 25 m row 4 + 4 = 8. The count also keeps
        // the loop below from passing on an empty search.
        QCOMPARE(chips.size(), dialog->eventChips().size() + 4);
        for (QPushButton* chip : chips) {
            // A button narrower than its size hint would cut its label.
            QVERIFY2(chip->width() >= chip->sizeHint().width(),
                qPrintable(chip->text()
                    + QStringLiteral(" %1 < %2").arg(chip->width()).arg(chip->sizeHint().width())));
            // The chip's position is relative to its parent, so it is mapped to the window before
            // being compared with the window's rectangle.
            const QRect place(chip->mapTo(&f.window, QPoint(0, 0)), chip->size());
            QVERIFY2(f.window.rect().contains(place), qPrintable(chip->text()));
        }
        // One event and the default mode are chosen; they do not look like the others.
        const auto fill
            = [](QPushButton* chip) { return chip->grab().toImage().pixelColor(chip->width() / 2, 4); };
        QPushButton* chosen = dialog->eventChips().at(0);
        QPushButton* other = dialog->eventChips().at(1);
        QVERIFY(chosen->isChecked() && !other->isChecked());
        // The sample is taken at half the width and four pixels down, near the top edge and away
        // from the middle line of the label, so it is the fill that gets compared.
        QVERIFY2(fill(chosen) != fill(other), qPrintable(fill(chosen).name()));
    }

    void startNeedsAPlayerAndAnEvent()
    {
        QuickStartFixture f;
        f.addPlayer(QStringLiteral("Anna Berg"));
        QuickStartAllDialog::open(&f.window, 1, RangeType::range10m, &f.players);
        QuickStartAllDialog* dialog = f.dialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("quickStartTitle"))->text(),
            QStringLiteral("▶  Quick Start All (1 lane)"));
        QCOMPARE(dialog->startButton()->text(), QStringLiteral("▶  Start 1 Lanes"));
        QVERIFY(
            test::waitUntil([&f, dialog] { return f.indexOf(dialog, QStringLiteral("Anna Berg")) >= 0; }));
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("quickStartPlayer"));
        QVERIFY(list->isVisible());
        // Loading the players selects none of them; the officer has to choose.
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(!dialog->startButton()->isEnabled());
        // A player alone must not enable the button; it takes the event click below as well.
        dialog->selectPlayer(f.indexOf(dialog, QStringLiteral("Anna Berg")));
        QVERIFY(!dialog->startButton()->isEnabled());
        QTest::mouseClick(dialog->eventChips().at(1), Qt::LeftButton);
        QVERIFY(dialog->startButton()->isEnabled());
        // No mode was clicked, so this is the default.
        QCOMPARE(dialog->selectedSessionType(), SessionType::unlimited);
        // The chosen chip stays chosen when tapped again.
        QTest::mouseClick(dialog->eventChips().at(1), Qt::LeftButton);
        // The 10 m chips are AP 10m and AR 10m in that order, so index 1 is the air rifle. A
        // toggle that switched off on the second tap would leave no event here.
        QCOMPARE(dialog->selectedEvent(), std::optional(training::EventType::airRifle10m));
        QVERIFY(dialog->eventChips().at(1)->isChecked());
    }

    // The officer picks the shooter with the arrow keys as well as with the pointer.
    void upAndDownChooseThePlayer()
    {
        QuickStartFixture f;
        f.addPlayer(QStringLiteral("Anna Berg"));
        f.addPlayer(QStringLiteral("Bo Lund"));
        QuickStartAllDialog::open(&f.window, 1, RangeType::range10m, &f.players);
        QuickStartAllDialog* dialog = f.dialog();
        QVERIFY(dialog != nullptr);
        // The built-in guest may be listed beside the two added players, so the count can be
        // three. For the same reason the text is compared with the dialog's own list and not with
        // a fixed name.
        QVERIFY(test::waitUntil([dialog] { return dialog->players().size() >= 2; }));
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("quickStartPlayer"));
        list->setFocus();
        QVERIFY(test::waitUntil([list] { return list->hasFocus(); }));
        QTest::mouseClick(dialog->eventChips().at(1), Qt::LeftButton);
        // The click on the chip can take the focus away, and the arrow keys are meant for the
        // list.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        // Down from no selection (-1) lands on the first entry. As the event is already chosen,
        // the keyboard choice alone must enable the button. The next keys then go from 0 to 1 and
        // back to 0.
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(dialog->startButton()->isEnabled());
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(list->currentText(), dialog->players()[1].name);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(dialog->startButton()->isEnabled());
    }

    void withoutPlayersItSaysSo()
    {
        QuickStartFixture f;
        f.removeAllPlayers();
        QuickStartAllDialog::open(&f.window, 2, RangeType::range10m, &f.players);
        QuickStartAllDialog* dialog = f.dialog();
        QVERIFY(dialog != nullptr);
        // There is no player to poll for, so a short fixed wait lets the empty list arrive.
        QTest::qWait(20);
        auto* noPlayers = dialog->findChild<QLabel*>(QStringLiteral("quickStartNoPlayers"));
        QVERIFY(noPlayers->isVisible());
        // The line is drawn in the quiet grey, not in the headings' light text, and still reads.
        const QImage drawn = f.window.grab().toImage();
        const QRect line(noPlayers->mapTo(&f.window, QPoint(0, 0)), noPlayers->size());
        const QColor ink = test::pictureInkWithin(drawn, line);
        // Drawn text is blended at its edges, so the ink may differ a little from the theme
        // colour. With a muted lightness of 150, for example, 138 to 162 would pass.
        QVERIFY2(
            std::abs(ink.lightness() - shell::palette::textMuted.lightness()) <= 12, qPrintable(ink.name()));
        const double contrast = test::pictureContrastWithin(drawn, line);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        // The player list still exists as a child and is only hidden, so it can be looked up and
        // asked.
        QVERIFY(!dialog->findChild<QComboBox*>(QStringLiteral("quickStartPlayer"))->isVisible());
        // With an event chosen, the missing player is the one thing left that keeps the button
        // disabled.
        dialog->selectEvent(training::EventType::airPistol10m);
        QVERIFY(!dialog->startButton()->isEnabled());
    }

    void startAssignsEveryLaneThenStartsThem_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("label");
        // Qt Test stores a plain string literal in a row as a QString, which fits the column types
        // above. Unlimited goes straight to the match phase, while the other two modes begin with
        // sighting.
        QTest::newRow("unlimited") << "quickStartMode_unlimited"
                                   << "MatchPhase.match"
                                   << "Unlimited";
        QTest::newRow("60-shot") << "quickStartMode_match60"
                                 << "MatchPhase.sighting"
                                 << "60-Shot";
        QTest::newRow("finals") << "quickStartMode_finals"
                                << "MatchPhase.sighting"
                                << "Finals";
    }

    void startAssignsEveryLaneThenStartsThem()
    {
        QFETCH(QString, mode);
        QFETCH(QString, phase);
        QFETCH(QString, label);
        QuickStartFixture f;
        f.addPlayer(QStringLiteral("Anna Berg"));
        RecordedSteps recorded;
        std::optional<int> started;
        // A named list: GCC 12 cannot build a braced list inside a co_await expression.
        const QList<int> lanes { 2, 5, 7 };
        // The coroutine reaches its captures through this closure, so the closure is a named
        // variable that lives as long as the test. A temporary would be gone by the time the
        // dialog is answered.
        auto run = [&]() -> QCoro::Task<void> {
            started = co_await runQuickStartAll(
                &f.window, lanes, RangeType::range10m, &f.players, recorded.steps());
        };
        // Runs until the dialog waits for an answer and then returns here, so the test can do the
        // clicking. The result is set only once the run has finished.
        run();
        QuickStartAllDialog* dialog = f.dialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(
            test::waitUntil([&f, dialog] { return f.indexOf(dialog, QStringLiteral("Anna Berg")) >= 0; }));
        dialog->selectPlayer(f.indexOf(dialog, QStringLiteral("Anna Berg")));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("quickStartEvent_airRifle10m")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(mode), Qt::LeftButton);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(test::waitUntil([&started] { return started.has_value(); }));
        // The count of started lanes: all three starts report true.
        QCOMPARE(*started, 3);
        QVERIFY(!dialog->isVisible());
        // All lanes are assigned before the first one starts, and both rounds keep the order of
        // the list. Starting each lane right after its assignment would give the same six calls in
        // another order and fail.
        const QStringList expected { "assign 2 Anna Berg AR 10m", "assign 5 Anna Berg AR 10m",
            "assign 7 Anna Berg AR 10m", "start 2 " + phase, "start 5 " + phase, "start 7 " + phase };
        QCOMPARE(recorded.calls, expected);
        auto* messenger = shell::SnackBarMessenger::of(&f.window);
        QCOMPARE(messenger->currentText(), QStringLiteral("Started 3 lanes: AR 10m / ") + label);
        QCOMPARE(messenger->durationMs(), 4000);
    }

    void cancelOrATapOutsideChangesNoLane()
    {
        QuickStartFixture f;
        RecordedSteps recorded;
        std::optional<int> started;
        // A named list: GCC 12 cannot build a braced list inside a co_await expression.
        const QList<int> lanes { 1 };
        auto run = [&]() -> QCoro::Task<void> {
            started = co_await runQuickStartAll(
                &f.window, lanes, RangeType::range10m, &f.players, recorded.steps());
        };
        run();
        QVERIFY(f.dialog() != nullptr);
        auto* overlay = f.window.findChild<shell::ModalOverlay*>();
        // The tap outside is checked through the overlay's setting, and cancelling through a real
        // click below.
        QVERIFY(overlay->isBarrierDismissible());
        QTest::mouseClick(
            f.dialog()->findChild<QPushButton*>(QStringLiteral("quickStartCancel")), Qt::LeftButton);
        // The optional tells a run that ended with 0 lanes from one that is still waiting.
        QVERIFY(test::waitUntil([&started] { return started.has_value(); }));
        QCOMPARE(*started, 0);
        QVERIFY(recorded.calls.isEmpty());
    }

    void noLaneOpensNoDialog()
    {
        QuickStartFixture f;
        RecordedSteps recorded;
        // With no lanes the call must finish by itself. Nobody answers a dialog here, so one that
        // opened would keep this wait from ending.
        QCOMPARE(QCoro::waitFor(
                     runQuickStartAll(&f.window, {}, RangeType::range10m, &f.players, recorded.steps())),
            0);
        QVERIFY(f.window.findChild<QuickStartAllDialog*>() == nullptr);
    }
};

TARVEX_TEST_MAIN(tst_QuickStartAllDialog)
#include "tst_quick_start_all_dialog.moc"
