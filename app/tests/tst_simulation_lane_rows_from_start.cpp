/*
 * Opens the women's rifle lineup with eight fake targets and one player with a very long name,
 * then follows the lane rows through their states: targets as chips, all added, a manual lane
 * added, a player seated on lane 2 and cleared again. The helpers find widgets by object name and
 * visibility and report a missing one as false, null or empty text, so most can be polled while
 * the screen changes. Later checks build on earlier counts: the manual lane is number 9 only
 * because eight targets were added before it.
 */
#include "range_simulation_app.h"

#include "tests/support/test_runner.h"

#include <QFrame>

namespace tst_simulation_lane_rows_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

int shownTargetChips(QWidget* lineup)
{
    int shown = 0;
    for (QPushButton* chip : lineup->findChildren<QPushButton*>()) {
        // The conditional spans the whole && expression, so a chip adds 1 only when both its name
        // and its visibility fit.
        shown += chip->objectName().startsWith(QStringLiteral("lineupTargetChip_")) && chip->isVisible() ? 1
                                                                                                         : 0;
    }
    return shown;
}

// A widget that doesn't exist and one that is hidden both give false.
bool shown(QWidget* root, const QString& name)
{
    auto* widget = root->findChild<QWidget*>(name);
    return widget != nullptr && widget->isVisible();
}

// The lineup's row of a lane.
QFrame* laneRow(QWidget* lineup, int lane)
{
    // Rows share one object name and are told apart by their "lane" property. Hidden rows are
    // passed over, so one that is no longer on show can't be returned.
    for (QFrame* row : lineup->findChildren<QFrame*>(QStringLiteral("lineupLaneRow"))) {
        if (row->property("lane").toInt() == lane && row->isVisible()) {
            return row;
        }
    }
    return nullptr;
}

// Takes a null row, so laneRow() can be passed straight in: a missing row gives empty text, and
// the comparison fails instead of crashing.
QString rowText(QFrame* row, const QString& name)
{
    auto* label = row != nullptr ? row->findChild<QLabel*>(name) : nullptr;
    return label != nullptr ? label->text() : QString();
}

// Every target chip shown whole: as wide as its text needs and inside the lanes panel's width.
bool chipsWhole(QWidget* lineup, int count)
{
    auto* chips = lineup->findChild<QWidget*>(QStringLiteral("lineupTargetChips"));
    int whole = 0;
    for (QPushButton* chip : lineup->findChildren<QPushButton*>()) {
        if (!chip->objectName().startsWith(QStringLiteral("lineupTargetChip_")) || !chip->isVisible()) {
            continue;
        }
        // Mapped into the panel's coordinates, so the bounds hold however deep the chip is nested.
        const QRect at(chip->mapTo(chips, QPoint(0, 0)), chip->size());
        // Narrower than its size hint means the text is cut. right() and bottom() are the last
        // pixels inside, hence >=: a chip at x 300 that is 100 wide ends at 399, which fits a
        // panel of 400 but not one of 399.
        if (chip->width() < chip->sizeHint().width() || at.left() < 0 || at.right() >= chips->width()
            || at.bottom() >= chips->height()) {
            return false;
        }
        ++whole;
    }
    // The count keeps a panel with no chips, or with some still to come, from passing as whole.
    return whole == count;
}

} // namespace

class TstSimulationLaneRowsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // Eight targets wrap into rows of whole chips; each lane row shows its LANE box, the target's
    // name and address ("manual lane" for a manual one, named "Manual Lane" and its number), and
    // the player as a pill with a clear mark on an accent border.
    void theLaneRowsShowTheirBoxTargetAndPlayerPill()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        SimulationTargets fakes(QList<int> { 1, 2, 3, 4, 5, 6, 7, 8 });
        const QString longName = QStringLiteral("Maximiliana Konstantinopoulou-Vanderbergh");
        const QStringList ids = makePlayers({ longName });
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        QVERIFY(waitUntil([&] { return shownTargetChips(lineup) == 8; }, 15000));
        for (const QSize desktop : { QSize(1280, 800), QSize(1920, 1080) }) {
            app.window.resize(desktop);
            // Polled, since the chips are laid out again only after the resize has been handled.
            QVERIFY2(waitUntil([&] { return chipsWhole(lineup, 8); }),
                qPrintable(QString::number(desktop.width())));
        }
        for (QPushButton* chip : lineup->findChildren<QPushButton*>()) {
            // The fake target of lane 3 has an address ending in 4, one above its lane number; the
            // rows are checked against the same pair further down.
            if (chip->objectName() == QStringLiteral("lineupTargetChip_127.0.0.4")) {
                QCOMPARE(chip->text(), QStringLiteral("LANE 3 · 127.0.0.4"));
            }
        }
        QVERIFY(lineup->findChild<QWidget*>(QStringLiteral("academy_available_127.0.0.4")) != nullptr);
        // The title and the ghosts' names are cut, never widen the screen.
        auto* title = lineup->findChild<QLabel*>(QStringLiteral("lineupTitle"));
        QVERIFY(title != nullptr && title->isVisible());
        // A layout takes a label's least width from this hint; at 0 a long text can be squeezed
        // and sets no lower limit for the window.
        QCOMPARE(title->minimumSizeHint().width(), 0);
        QCOMPARE(title->text(), lineup->catalogEvent().eventName + QStringLiteral(" — Lineup"));
        // Rules out a title that matched only because both sides had an empty event name.
        QVERIFY(!lineup->catalogEvent().eventName.isEmpty());
        const QList<QLabel*> ghostNames = lineup->findChildren<QLabel*>(QStringLiteral("lineupGhostName"));
        QVERIFY(!ghostNames.isEmpty());
        for (QLabel* name : ghostNames) {
            QCOMPARE(name->minimumSizeHint().width(), 0);
        }

        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        // All eight have to be in before the manual lane is added, because its number follows from
        // theirs.
        QVERIFY(waitUntil([&] { return lineup->lanes().size() == 8; }));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddManual")));
        QVERIFY(waitUntil([&] { return laneRow(lineup, 9) != nullptr; }));
        QVERIFY(laneRow(lineup, 2) != nullptr && laneRow(lineup, 3) != nullptr);
        QCOMPARE(lineup->lanes().last().target.name, std::optional<QString>(QStringLiteral("Manual Lane 9")));
        QFrame* manual = laneRow(lineup, 9);
        QCOMPARE(rowText(manual, QStringLiteral("lineupLaneWord")), QStringLiteral("LANE"));
        QCOMPARE(rowText(manual, QStringLiteral("lineupLaneNumber")), QStringLiteral("9"));
        QCOMPARE(rowText(manual, QStringLiteral("lineupLaneTarget")), QStringLiteral("Manual Lane 9"));
        QCOMPARE(rowText(manual, QStringLiteral("lineupLaneAddress")), QStringLiteral("manual lane"));
        QCOMPARE(rowText(laneRow(lineup, 3), QStringLiteral("lineupLaneTarget")), QStringLiteral("LANE 3"));
        QCOMPARE(
            rowText(laneRow(lineup, 3), QStringLiteral("lineupLaneAddress")), QStringLiteral("127.0.0.4"));
        auto* box = laneRow(lineup, 3)->findChild<QFrame*>(QStringLiteral("lineupLaneBox"));
        QVERIFY(box != nullptr && box->isVisible());
        auto* word = box->findChild<QLabel*>(QStringLiteral("lineupLaneWord"));
        auto* number = box->findChild<QLabel*>(QStringLiteral("lineupLaneNumber"));
        QVERIFY(word != nullptr && number != nullptr);
        // Both labels sit in the same box, so this puts the word above the number and not beside
        // it.
        QVERIFY(word->geometry().bottom() <= number->geometry().top());
        // The manual lane is the list's last row, under lane 9.
        auto* addManual = lineup->findChild<QPushButton*>(QStringLiteral("lineupAddManual"));
        QVERIFY(addManual != nullptr && addManual->isVisible());
        // The mapped point is the first pixel below the row, so with the - 1 the button may touch
        // the row but not overlap it: for a row ending at 500, a button at y 500 passes and one at
        // 499 fails.
        QVERIFY(addManual->mapTo(lineup, QPoint(0, 0)).y()
            > manual->mapTo(lineup, QPoint(0, manual->height())).y() - 1);

        // Seated: a pill with the name cut at 140 and a clear mark; the row's border in the accent.
        QVERIFY(waitUntil([&] { return !lineup->players().isEmpty(); }));
        // Kept as text, for two uses: the seated row has to differ from it, and the cleared row
        // has to equal it again.
        const QString unseatedStyle = laneRow(lineup, 2)->styleSheet();
        QVERIFY(seatPlayer(app, lineup, 2, ids[0]));
        // The row is looked up in every poll, so the check doesn't depend on the same widget
        // surviving the seating.
        QVERIFY(waitUntil([&] {
            return laneRow(lineup, 2) != nullptr && laneRow(lineup, 2)->property("seated").toBool();
        }));
        QFrame* seated = laneRow(lineup, 2);
        QVERIFY(seated->styleSheet() != unseatedStyle);
        QVERIFY(seated->styleSheet().contains(QStringLiteral("2px solid #ff8a00")));
        QVERIFY(!unseatedStyle.contains(QStringLiteral("#ff8a00")));
        auto* pill = seated->findChild<QFrame*>(QStringLiteral("lineupPlayerPill_2"));
        QVERIFY(pill != nullptr && pill->isVisible());
        auto* who = pill->findChild<QPushButton*>(QStringLiteral("lineupPlayer_2"));
        QVERIFY(who != nullptr);
        QVERIFY(who->text().endsWith(QStringLiteral("…")));
        // Measured in the button's own font with the ellipsis included; the tooltip still has to
        // carry the whole name.
        QVERIFY(who->fontMetrics().horizontalAdvance(who->text()) <= 140);
        QCOMPARE(who->toolTip(), longName);
        QVERIFY(!who->icon().isNull());
        // The 9 is the eight targets plus the manual lane; the ghosts on the same screen aren't
        // counted.
        QCOMPARE(
            text(lineup, QStringLiteral("lineupAssigned")), QStringLiteral("1 of 9 real lanes assigned"));

        // The clear mark empties the slot again; the lane and its target stay.
        QVERIFY(clickWhenShown(pill, QStringLiteral("lineupClearPlayer_2")));
        // Index 1 is lane 2, as the list starts at 0 with lane 1; the check on the lane number
        // below confirms it.
        QVERIFY(waitUntil([&] { return !lineup->lanes().at(1).player.has_value(); }));
        QCOMPARE(lineup->lanes().size(), 9);
        QCOMPARE(lineup->lanes().at(1).lane, 2);
        // The seated name and the empty slot's button share this object name, so finding it proves
        // nothing; the text tells them apart.
        QVERIFY(waitUntil([&] {
            auto* pick = pushButton(lineup, QStringLiteral("lineupPlayer_2"));
            return pick != nullptr && pick->isVisible() && pick->text() == QStringLiteral("Pick player");
        }));
        QCOMPARE(laneRow(lineup, 2)->styleSheet(), unseatedStyle);
        QCOMPARE(
            text(lineup, QStringLiteral("lineupAssigned")), QStringLiteral("0 of 9 real lanes assigned"));
        // Clearing a player doesn't free the target: all eight are still on lanes, so nothing is
        // left to offer.
        QVERIFY(!shown(lineup, QStringLiteral("lineupAvailableTargets")));
    }
};

TARVEX_TEST_MAIN(TstSimulationLaneRowsFromStart)
} // namespace tst_simulation_lane_rows_from_start
#include "tst_simulation_lane_rows_from_start.moc"
