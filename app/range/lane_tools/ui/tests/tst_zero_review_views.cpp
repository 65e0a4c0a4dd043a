/*
 * Checks the review card, the banner and the log panel together with the functions that turn queue
 * holds and log rows into text. The text checks are table-driven and go straight to those
 * functions, while the widget checks put real holds in a queue, show the widget and read back
 * labels, buttons and grabbed pixels. Time is not waited out: ages are counted from the hold's own
 * time stamp, and the banner gets a clock the test moves by hand. Decisions are recorded by a hook
 * and applied to the queue separately, so the state between a press and its result can be
 * examined.
 */
#include "range/controller/zero_review_queue.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "range/lane_tools/zero_review_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "shell/ui/icon_kit.h"

#include "tests/support/drawn_contrast.h"

#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// Sets only the score and leaves the other fields at their defaults, so a test that needs a
// position fills it in itself.
training::Shot zeroShot()
{
    training::Shot shot;
    shot.decimalScore = 0.0;
    return shot;
}

// A queue whose lanes hold a 0.0 each, with `behind` later shots waiting on lane 4.
struct HeldQueue {
    // The callback is empty because these tests look at the queue and the widgets, not at what the
    // queue hands on.
    ZeroReviewQueue queue { [](int, const training::Shot&, const Json&, bool) {} };

    explicit HeldQueue(int behind)
    {
        // The zero has to go in first: it becomes the lane's active hold, and the 9.5 shots that
        // follow on the same lane count as waiting behind it.
        queue.hold(4, zeroShot(), Json::object(), false);
        for (int i = 0; i < behind; ++i) {
            training::Shot later;
            later.decimalScore = 9.5;
            queue.hold(4, later, Json::object(), false);
        }
    }
    // Valid only while lane 4 still has a hold, since the result of activeHold is dereferenced
    // unchecked. Tests add their ages to this time, so how fast the test itself runs does not
    // matter.
    QDateTime heldAt() const { return queue.activeHold(4)->heldAt; }
};

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which QTest then runs
// once per row.
class tst_ZeroReviewViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The threshold is inclusive: 29900 ms gives no line and 30000 ms gives one. Age alone is not
    // enough either, as an hour with nothing behind stays silent. The rows with one and two shots
    // also pin the singular and plural wording.
    void bannerNamesLanesWaitingThirtySeconds_data()
    {
        QTest::addColumn<int>("behind");
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("29.9 s is not enough") << 2 << 29900 << QStringList();
        QTest::newRow("30 s with two behind")
            << 2 << 30000 << QStringList { "LANE 04 — 2 shots waiting behind an unresolved review" };
        QTest::newRow("one behind") << 1 << 45000
                                    << QStringList { "LANE 04 — 1 shot waiting behind an unresolved review" };
        QTest::newRow("nothing behind, however old") << 0 << 3600000 << QStringList();
    }
    void bannerNamesLanesWaitingThirtySeconds()
    {
        QFETCH(int, behind);
        QFETCH(int, ageMs);
        HeldQueue held(behind);
        // The moment passed as now is the hold time plus the row's age, so the 3600000 ms row
        // costs no waiting.
        QTEST(zeroReviewBannerLines(held.queue, held.heldAt().addMSecs(ageMs), std::chrono::seconds(30)),
            "lines");
    }

    // The timer really ticks, every 20 ms, but the age it sees comes from the test's variable.
    // That separates the two causes of a redraw: a tick and a change in the queue.
    void bannerShowsOnItsOwnOnceTheAgePasses()
    {
        HeldQueue held(2);
        // The banner's clock reads this variable by reference, so it is declared before the
        // dashboard. Locals are destroyed in reverse order, which removes the dashboard and its
        // banner first.
        QDateTime now = held.heldAt().addSecs(29);
        QWidget dashboard;
        auto* banner = new ZeroReviewBanner(
            held.queue, std::chrono::seconds(30), 20, [&now] { return now; }, &dashboard);
        // A child is visible only when its parent is shown, so without this the next check would
        // pass whatever the banner had decided.
        dashboard.show();
        QVERIFY(!banner->isVisible());
        // 29 s plus 1 s makes exactly the 30 s threshold.
        now = now.addSecs(1);
        // No queue change: the tick alone brings the line.
        QVERIFY(tarvex::test::waitUntil([&] { return banner->isVisible(); }));
        QCOMPARE(banner->lines().size(), 1);
        // With the zero resolved lane 4 has no hold left to report, and the banner must hide
        // again.
        held.queue.resolve(4, training::ZeroReviewAction::acceptZero);
        QVERIFY(tarvex::test::waitUntil([&] { return !banner->isVisible(); }));
    }

    void logRowsShowTheirDecision_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("sensors");
        QTest::addColumn<bool>("decided");
        // Both stamps are built as local time, the zone in which the rows are expected to read
        // 14:03:22 and 14:05:10.
        const qint64 held = QDateTime(QDate(2026, 3, 4), QTime(14, 3, 22)).toMSecsSinceEpoch();
        const qint64 decided = QDateTime(QDate(2026, 3, 4), QTime(14, 5, 10)).toMSecsSinceEpoch();
        // Sensor E holds a real 0 and must print as 0; the dash is kept for a value that is
        // absent, as in the next row.
        QTest::newRow("reshoot") << Json { { "lane", 3 }, { "shotNumber", 12 }, { "isSighting", 0 },
            { "playerName", "Anna" }, { "decision", "RESHOOT" }, { "heldTs", held },
            { "decisionTs", decided }, { "sensorN", 812 }, { "sensorE", 0 }, { "sensorS", 790 },
            { "sensorW", 801 } } << "RESHOOT"
                                 << "LANE 03|Shot 12|Anna"
                                 << "N 812  E 0  S 790  W 801" << true;
        // A row without a decision reads PENDING. Its absent lane and shot number print as zeros,
        // its absent player and sensors as dashes.
        QTest::newRow("pending without values")
            << Json { { "isSighting", 1 }, { "heldTs", held } } << "PENDING"
            << "LANE 00|Shot 0|—"
            << "N —  E —  S —  W —" << false;
        // There is no held time here, so the text can only come from the decision's time.
        QTest::newRow("accepted") << Json { { "lane", 12 }, { "shotNumber", 1 },
            { "decision", "ACCEPT_ZERO" }, { "decisionTs", decided } }
                                  << "ACCEPT 0.0"
                                  << "LANE 12|Shot 1|—"
                                  << "N —  E —  S —  W —" << true;
    }
    void logRowsShowTheirDecision()
    {
        QFETCH(Json, row);
        const ZeroReviewLogRowView view = zeroReviewLogRow(row);
        QTEST(view.tagText, "tag");
        // Joined with a bar so that one table column checks lane, shot and player at once.
        QTEST(QStringList({ view.lane, view.shot, view.player }).join(QLatin1Char('|')), "head");
        QTEST(view.sensors, "sensors");
        QFETCH(bool, decided);
        // A decided row shows when it was decided, even if it also has a held time, as the reshoot
        // row does; a pending one shows when it was held.
        QCOMPARE(view.time, decided ? QStringLiteral("decided 14:05:10") : QStringLiteral("held 14:03:22"));
    }
    void reviewCardShowsTheHeldShotsEvidence_data()
    {
        QTest::addColumn<Json>("raw");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("shotNumber");
        QTest::addColumn<QString>("shooter");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<QString>("temperature");
        // A reading of 0 makes the tile dead, while a missing one gives a dash and is not dead.
        // The tiles come in the order N, W, E, S, and 21.46 is rounded to one decimal, 21.5.
        QTest::newRow("dead west sensor, everything known")
            << Json { { "N", 1204 }, { "W", 0 }, { "E", 987 }, { "S", 1100 }, { "T", 21.46 } } << false << 12
            << "Anna"
            << "LANE 07 · Shot 12 · Anna" << QStringList { "N 1204", "W 0 dead", "E 987", "S 1100" }
            << "21.5 °C";
        // An empty shooter and shot number 0 stand for unknown in this table; the test body turns
        // them into empty optionals, and the subtitle then shrinks to the lane alone.
        QTest::newRow("sighter with no timings, no shooter, no number")
            << Json::object() << true << 0 << QString() << "LANE 07"
            << QStringList { "N —", "W —", "E —", "S —" } << "—";
    }
    void reviewCardShowsTheHeldShotsEvidence()
    {
        QFETCH(Json, raw);
        QFETCH(bool, sighting);
        QFETCH(int, shotNumber);
        QFETCH(QString, shooter);
        ZeroReviewQueue queue { [](int, const training::Shot&, const Json&, bool) {} };
        // Lane 7 is held first and so heads the queue. Lane 3 is there to be listed as waiting,
        // which also shows that the head is left out of that list.
        queue.hold(7, zeroShot(), raw, sighting);
        queue.hold(3, zeroShot(), Json::object(), false);
        const ZeroReviewCardView view = zeroReviewCardView(*queue.head(), queue.pendingLanes(),
            shooter.isEmpty() ? std::nullopt : std::optional<QString>(shooter),
            shotNumber ? std::optional<int>(shotNumber) : std::nullopt);
        QTEST(view.subtitle, "subtitle");
        QCOMPARE(view.sighting, sighting);
        QCOMPARE(view.score, QStringLiteral("Score: 0.0"));
        QStringList sensors;
        // Each tile is flattened to one string, such as "W 0 dead", so that letter, reading, dead
        // flag and order are compared in one go.
        for (const SensorTile& tile : view.sensors) {
            sensors << tile.letter + QLatin1Char(' ') + tile.reading
                    + (tile.dead ? QStringLiteral(" dead") : QString());
        }
        QTEST(sensors, "sensors");
        QTEST(view.temperature, "temperature");
        QCOMPARE(view.waiting, QList<int> { 3 });
    }

    void aBrokenPositionKeepsTheCardNarrow_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("xText");
        QTest::addColumn<QString>("yText");
        // Ordinary positions print with two decimals, 1.234 as 1.23. Past ten metres the text
        // changes to three significant digits, 12345.678 as 1.23e+04, because 1e308 written out in
        // full would be over 300 digits long and stretch the card.
        QTest::newRow("on the face") << 1.234 << -0.5 << "X  1.23 mm"
                                     << "Y  -0.50 mm";
        QTest::newRow("1e308") << 1e308 << -1e308 << "X  1e+308 mm"
                               << "Y  -1e+308 mm";
        QTest::newRow("just past ten metres") << 12345.678 << 0.0 << "X  1.23e+04 mm"
                                              << "Y  0.00 mm";
    }
    void aBrokenPositionKeepsTheCardNarrow()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        ZeroReviewQueue queue { [](int, const training::Shot&, const Json&, bool) {} };
        training::Shot shot = zeroShot();
        shot.x = x;
        shot.y = y;
        queue.hold(2, shot, Json::object(), false);
        const ZeroReviewCardView view
            = zeroReviewCardView(*queue.head(), queue.pendingLanes(), std::nullopt, 11);
        QTEST(view.x, "xText");
        QTEST(view.y, "yText");
        // The shot is already held at this point, so the constructor draws the card with the
        // broken position and the width measured below includes it.
        ZeroReviewCard card(queue,
            { [](int, training::ZeroReviewAction) {}, [](int) { return std::optional<QString>(); },
                [](int) { return std::optional<int>(11); }, [] {} });
        card.show();
        QVERIFY2(card.minimumSizeHint().width() < 700,
            qPrintable(QString::number(card.minimumSizeHint().width())));
    }

    // The card's warning and its waiting hourglass, the banner's hourglass and the log's refresh are
    // the kit's painted signs, each standing out from what it is drawn on, and no label or button
    // shows a picture character: the range machine's fonts drew those in colour or as empty boxes.
    void theReviewSignsAreTheKits()
    {
        // Gives -1 for a widget that cannot be found, so a missing sign fails the comparison
        // instead of dereferencing null.
        const auto signOf = [](QWidget& root, const QString& name) {
            QWidget* found = root.findChild<QWidget*>(name);
            return found == nullptr ? -1 : found->property("sign").toInt();
        };
        // Grabs the part's rectangle out of its whole window, so the picture holds the background
        // the part is really drawn on and the contrast is measured against that.
        const auto readsOn = [](QWidget& part) {
            QWidget* window = part.window();
            const QImage drawn = window->grab(QRect(part.mapTo(window, QPoint(0, 0)), part.size())).toImage();
            return tarvex::test::pictureContrastWithin(drawn, drawn.rect());
        };
        // Returns the characters found rather than a yes or no, so a failing check can print them.
        const auto noPictureCharacters = [](QWidget& root) {
            const QStringList left = tarvex::test::shownPictureCharacters(root);
            return left.isEmpty() ? QString() : left.join(QLatin1Char('|'));
        };

        HeldQueue held(2);
        // A second lane is needed because the card builds its waiting row, hourglass included,
        // only when some other lane is waiting.
        held.queue.hold(6, zeroShot(), Json::object(), false);
        ZeroReviewCard card(held.queue,
            { [](int, training::ZeroReviewAction) {}, [](int) { return std::optional<QString>(); },
                [](int) { return std::optional<int>(); }, [] {} });
        card.show();
        QCOMPARE(
            signOf(card, QStringLiteral("zeroReviewTitleSign")), static_cast<int>(shell::KitIcon::warning));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("zeroReviewTitle"))->text(),
            QStringLiteral("ZERO SCORE — REVIEW"));
        QCOMPARE(signOf(card, QStringLiteral("zeroReviewWaitingSign")),
            static_cast<int>(shell::KitIcon::hourglass));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("zeroReviewWaitingText"))->text(),
            QStringLiteral("Waiting:"));
        for (const char* name : { "zeroReviewTitleSign", "zeroReviewWaitingSign" }) {
            auto* sign = card.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(!sign->pixmap().isNull() && sign->isVisible(), name);
            QVERIFY2(
                readsOn(*sign) >= 4.5, qPrintable(QStringLiteral("%1 %2").arg(name).arg(readsOn(*sign))));
        }
        QVERIFY2(noPictureCharacters(card).isEmpty(), qPrintable(noPictureCharacters(card)));

        // 40 s is past the 30 s threshold and two shots are behind, so the banner has a line from
        // its first draw.
        QDateTime now = held.heldAt().addSecs(40);
        QWidget dashboard;
        auto* banner = new ZeroReviewBanner(
            held.queue, std::chrono::seconds(30), 20, [&now] { return now; }, &dashboard);
        dashboard.show();
        QVERIFY(tarvex::test::waitUntil([&] { return banner->isVisible(); }));
        auto* hourglass = banner->findChild<QLabel*>(QStringLiteral("zeroReviewBannerSign"));
        QCOMPARE(hourglass->property("sign").toInt(), static_cast<int>(shell::KitIcon::hourglass));
        QVERIFY(!hourglass->pixmap().isNull());
        QVERIFY2(readsOn(*hourglass) >= 4.5, qPrintable(QString::number(readsOn(*hourglass))));
        QVERIFY2(noPictureCharacters(dashboard).isEmpty(), qPrintable(noPictureCharacters(dashboard)));

        // Without a log the panel loads nothing and stays on its progress page, but the bar with
        // the refresh button is built regardless.
        ZeroReviewLogPanel log(nullptr, qint64(1));
        log.show();
        auto* refresh = log.findChild<QPushButton*>(QStringLiteral("zeroReviewLogRefresh"));
        // The button carries only an icon, so its accessible name is the one place where its
        // purpose is given in words.
        QVERIFY(refresh->text().isEmpty());
        QVERIFY(!refresh->icon().isNull());
        QCOMPARE(refresh->property("sign").toInt(), static_cast<int>(shell::KitIcon::refresh));
        QCOMPARE(refresh->accessibleName(), QStringLiteral("Refresh"));
        QVERIFY2(readsOn(*refresh) >= 4.5, qPrintable(QString::number(readsOn(*refresh))));
        QVERIFY2(noPictureCharacters(log).isEmpty(), qPrintable(noPictureCharacters(log)));
    }

    // Follows one card from three held lanes to none. The decide hook only records, so the card
    // stays busy until the test resolves the lane itself, as a slower controller would.
    void reviewCardDecidesTheHeadThenFollowsTheQueue()
    {
        ZeroReviewQueue queue { [](int, const training::Shot&, const Json&, bool) {} };
        for (int lane : { 7, 3, 9 }) {
            queue.hold(lane, zeroShot(), Json::object(), false);
        }
        QList<QPair<int, training::ZeroReviewAction>> decisions;
        bool closed = false;
        ZeroReviewCard card(queue,
            { [&](int lane, training::ZeroReviewAction action) {
                 decisions.append({ lane, action });
             },
                [](int) { return std::optional<QString>(); }, [](int) { return std::optional<int>(); },
                [&] { closed = true; } });
        card.show();
        // Each redraw hides the old buttons and deletes them later, so a search by name can still
        // find them; the visibility test keeps only the current ones.
        const auto waitingChips = [&] {
            QStringList texts;
            for (QPushButton* chip : card.findChildren<QPushButton*>(QStringLiteral("zeroReviewWaiting"))) {
                if (chip->isVisible()) {
                    texts << chip->text();
                }
            }
            return texts;
        };
        // Gives the visible button of that name, or null when none is shown. It has to be looked
        // up again after each redraw, because a redraw replaces the buttons.
        const auto button = [&](const char* name) {
            for (QPushButton* b : card.findChildren<QPushButton*>(QLatin1String(name))) {
                if (b->isVisible()) {
                    return b;
                }
            }
            return static_cast<QPushButton*>(nullptr);
        };
        QCOMPARE(card.shownLane(), std::optional<int>(7));
        QCOMPARE(waitingChips(), (QStringList { "LANE03", "LANE09" }));

        // A waiting chip takes its lane to the front.
        QTest::mouseClick(
            card.findChildren<QPushButton*>(QStringLiteral("zeroReviewWaiting")).last(), Qt::LeftButton);
        QCOMPARE(card.shownLane(), std::optional<int>(9));
        // The order was 7, 3, 9; with 9 in front the other two keep their order behind it.
        QCOMPARE(waitingChips(), (QStringList { "LANE07", "LANE03" }));

        // Boils a grabbed button down to a single colour, so the free and the disabled look can be
        // compared.
        const auto faceOf = [](QPushButton* shown) {
            const QImage image = shown->grab().toImage();
            return tarvex::test::faceOf(tarvex::test::pictureColoursWithin(image, image.rect())).rgb();
        };
        // Taken before the press, while the button is still enabled, as the reference for the
        // check below.
        const QRgb reshootFree = faceOf(button("zeroReviewReshoot"));
        QTest::mouseClick(button("zeroReviewReshoot"), Qt::LeftButton);
        QVERIFY(card.isBusy());
        QVERIFY(!button("zeroReviewAccept")->isEnabled());
        // On its way, the decision's own button no longer looks as if it could be pressed.
        QVERIFY(!button("zeroReviewReshoot")->isEnabled());
        QVERIFY(faceOf(button("zeroReviewReshoot")) != reshootFree);
        // A second decision while the first is on its way goes nowhere.
        card.decide(training::ZeroReviewAction::acceptZero);
        // The call above goes past the disabled buttons straight to decide, so it is the busy flag
        // that must have stopped it.
        QCOMPARE(decisions.size(), 1);
        QCOMPARE(decisions.first().first, 9);
        QVERIFY(decisions.first().second == training::ZeroReviewAction::deleteReshoot);

        // The decision lands: the next lane is shown with its buttons free.
        queue.resolve(9, training::ZeroReviewAction::deleteReshoot);
        QCOMPARE(card.shownLane(), std::optional<int>(7));
        QVERIFY(!card.isBusy());
        QVERIFY(button("zeroReviewAccept")->isEnabled());
        QVERIFY(!closed);

        queue.resolve(7, training::ZeroReviewAction::acceptZero);
        // Lane 3 is the last hold; resolving it empties the queue, and only then may the card ask
        // to be closed.
        queue.resolve(3, training::ZeroReviewAction::acceptZero);
        QVERIFY(closed);
        QCOMPARE(card.shownLane(), std::nullopt);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it, as
// the next line does.
TARVEX_TEST_MAIN(tst_ZeroReviewViews)
#include "tst_zero_review_views.moc"
