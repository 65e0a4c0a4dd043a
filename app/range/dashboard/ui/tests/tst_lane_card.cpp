/*
 * Draws real LaneCard widgets and judges them by the rectangles they report, their tooltips and
 * the pixels they paint. Each case makes a LaneState, by hand or through a LaneManager that has
 * taken shots, puts it in LaneCardInputs, hands that to the card and grabs a picture. The earlier
 * cases look for the colour of a badge or mark inside its rectangle. The later ones add shots one
 * at a time and compare a long-lived card with a newly built one given the same inputs. Where a
 * LaneManager is used, the lane is registered and its phase set before shots go in.
 */
#include "players/player.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/face_backdrop_cache.h"
#include "range/dashboard/ui/lane_card.h"
#include "target/device_info.h"
#include "target/ui/connection/connection_mode_badge.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "tests/support/picture_compare.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::MatchPhase;

namespace
{

// What the card tells on hovering at a point; empty when it tells nothing there.
QString tooltipAt(LaneCard& card, const QPointF& at)
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at.toPoint(), card.mapToGlobal(at.toPoint()));
    // sendEvent delivers at once, so the card has handled the event by the next line and no hover
    // delay has to be waited out.
    QApplication::sendEvent(&card, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// How many pixels of the picture inside box are near colour.
int pixelsNear(const QImage& picture, const QRectF& box, const QColor& colour)
{
    // The box is widened to whole pixels, its far edges left out: a box from 6 to 9.5 reads
    // columns 6 to 9. It is in the card's own units but used as picture pixels, which holds at a
    // device pixel ratio of 1, and it must lie inside the picture, as pixelColor has no valid
    // answer beyond it.
    int count = 0;
    for (int y = qFloor(box.top()); y < qCeil(box.bottom()); ++y) {
        for (int x = qFloor(box.left()); x < qCeil(box.right()); ++x) {
            const QColor seen = picture.pixelColor(x, y);
            // Each channel may be off by at most 23, so slightly blended edges still count. For a
            // red of 0x3F, which is 63, values from 40 to 86 pass.
            if (qAbs(seen.red() - colour.red()) < 24 && qAbs(seen.green() - colour.green()) < 24
                && qAbs(seen.blue() - colour.blue()) < 24) {
                ++count;
            }
        }
    }
    return count;
}

// A lane 4 with just the fields the header cases vary; the rest keeps LaneState's defaults. No
// address and an address without a connection are different states, so both are left to the
// caller, and the device info is empty unless it is given.
LaneState laneOn(bool connected, const std::optional<QString>& address, target::DeviceInfoPtr info = {})
{
    LaneState lane;
    lane.lane = 4;
    lane.connected = connected;
    lane.targetIp = address;
    lane.deviceInfo = std::move(info);
    return lane;
}

} // namespace

// Each slot ending in _data fills the rows for the slot of the same name, which Qt Test then runs
// once per row. Cards, lanes and caches are built inside each run, so one row does not draw on
// what another kept.
class tst_LaneCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHeaderTellsHowItsTargetIsReached_data()
    {
        // The tooltip column also decides whether a badge is expected: empty means none. An empty
        // address stands for no address at all.
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("range network")
            << true << QStringLiteral("127.0.0.1") << QStringLiteral("Range Network");
        QTest::newRow("wired LAN") << true << QStringLiteral("10.109.109.7")
                                   << QStringLiteral("Ethernet/LAN");
        // The address is that of the first row, so only the missing connection can take the badge
        // away.
        QTest::newRow("target dropped: no badge") << false << QStringLiteral("127.0.0.1") << QString();
        QTest::newRow("no target: no badge") << true << QString() << QString();
    }

    void theHeaderTellsHowItsTargetIsReached()
    {
        QFETCH(bool, connected);
        QFETCH(QString, address);
        QFETCH(QString, tooltip);
        LaneCard card(LaneCardActions {});
        card.resize(236, 214);
        LaneCardInputs inputs;
        // The table cannot hold an absent address, so the empty text is turned into nullopt here
        // rather than passed on as an address that is present but empty.
        inputs.laneState
            = laneOn(connected, address.isEmpty() ? std::nullopt : std::optional<QString>(address));
        card.setInputs(inputs);
        card.show();
        // The card must be on screen before it is asked for a tooltip; a wait that runs out fails
        // the row here instead of at a puzzling later check.
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QRectF badge = card.modeBadgeRect();
        // A rectangle without width is how the card says it has no badge, so the two sides must
        // agree in every row, with or without one.
        QCOMPARE(badge.width() > 0, !tooltip.isEmpty());
        if (!tooltip.isEmpty()) {
            QCOMPARE(tooltipAt(card, badge.center()), tooltip);
            // The lane label comes after the badge, not under it.
            QVERIFY(card.shieldRect().left() >= badge.right());
            // One near pixel is enough: this only shows that the badge was painted in its
            // rectangle, in the colour that belongs to its address.
            QVERIFY(
                pixelsNear(card.grab().toImage(), badge, target::ConnectionModeBadge::badgeColour(address))
                > 0);
        }
    }

    void aLockedOrPresentedTargetIsMarkedAfterTheLabel_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("gift");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("notice");
        QTest::newRow("plain") << false << false << QString() << QString();
        // A lock without a gift, and the next row a gift without a lock, so neither mark can
        // depend on the other.
        QTest::newRow("locked") << true << false << QString() << QString();
        // With no owner named the notice must end after its first words, without the dash that
        // leads to a club.
        QTest::newRow("presented") << false << true << QString() << QStringLiteral("NOT FOR RESALE");
        QTest::newRow("locked and presented to a club")
            << true << true << QStringLiteral("Cedar Club")
            << QStringLiteral("NOT FOR RESALE — Presented to Cedar Club");
    }

    void aLockedOrPresentedTargetIsMarkedAfterTheLabel()
    {
        QFETCH(bool, locked);
        QFETCH(bool, gift);
        QFETCH(QString, owner);
        QFETCH(QString, notice);
        auto info = std::make_shared<target::DeviceInfo>();
        info->ctrlLocked = locked;
        info->gift = gift;
        // The field keeps its default when the row names no club, so the plain gift row tests a
        // gift whose owner was not set, not one set to empty text.
        if (!owner.isEmpty()) {
            info->owner = owner;
        }
        LaneCard card(LaneCardActions {});
        card.resize(236, 214);
        LaneCardInputs inputs;
        inputs.laneState = laneOn(true, QStringLiteral("127.0.0.1"), info);
        card.setInputs(inputs);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QImage picture = card.grab().toImage();
        // The colours the two marks are looked for in. They are written out here, so a new colour
        // for either mark in the card needs the same change in this test.
        const QColor green(0x3F, 0xB9, 0x50);
        const QColor amber(0xD2, 0x99, 0x22);
        QCOMPARE(card.lockRect().width() > 0, locked);
        QCOMPARE(card.giftRect().width() > 0, gift);
        if (locked) {
            // More than 10 near pixels, so that a stray blended edge cannot pass for a drawn mark.
            QVERIFY(pixelsNear(picture, card.lockRect(), green) > 10);
        }
        if (gift) {
            QVERIFY(pixelsNear(picture, card.giftRect(), amber) > 10);
            // Checked with and without a lock: in the row with a gift alone the lock's rectangle
            // has no width, and its right edge is still the limit.
            QVERIFY(card.giftRect().left() >= card.lockRect().right());
            QCOMPARE(tooltipAt(card, card.giftRect().center()), notice);
        }
        // Nothing amber or green is drawn after the label when the target is neither.
        if (!locked && !gift) {
            // The strip starts at the left edge of the lock's rectangle, which has no width here,
            // and is 30 wide and 18 high. Adding the two counts lets one comparison with zero rule
            // out both colours.
            const QRectF after(card.lockRect().left(), 4, 30, 18);
            QCOMPARE(pixelsNear(picture, after, green) + pixelsNear(picture, after, amber), 0);
        }
    }

    void theSightingCountWearsItsBadge_data()
    {
        // The phase travels as an int and is cast back in the test, so Qt's meta-type system need
        // not know MatchPhase.
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("badge");
        QTest::newRow("sighting") << static_cast<int>(MatchPhase::sighting) << true;
        QTest::newRow("match") << static_cast<int>(MatchPhase::match) << false;
    }

    void theSightingCountWearsItsBadge()
    {
        QFETCH(int, phase);
        QFETCH(bool, badge);
        LaneManager lanes;
        players::Player shooter;
        shooter.id = QStringLiteral("p1");
        shooter.name = QStringLiteral("Anna Berg");
        QVERIFY(lanes.registerVirtualLane(
            1, training::EventType::airRifle10m, SessionType::match60, shooter, false));
        lanes.changeLanePhase(1, static_cast<MatchPhase>(phase));
        training::Shot hit;
        hit.score = 9;
        hit.decimalScore = 9.4;
        hit.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000);
        // The last argument is true exactly when the lane was put in the sighting phase above, so
        // the shot and the lane agree.
        QVERIFY(lanes.addShot(1, hit, static_cast<MatchPhase>(phase) == MatchPhase::sighting));
        LaneCard card(LaneCardActions {});
        card.resize(236, 214);
        LaneCardInputs inputs;
        inputs.laneState = *lanes.lanePointer(1);
        card.setInputs(inputs);
        // grab draws the card without its being shown, so there is no window to wait for here.
        const QImage picture = card.grab().toImage();
        // The footer's progress row: 58 above the bottom, 16 high; its first 50 hold the badge.
        const QRectF start(6, card.height() - 58, 50, 16);
        // The strip holds 50 by 16, or 800, pixels. Sighting needs more than 40 of them near the
        // blue; in the match 40 or fewer may be, so a badge that stays on after sighting fails the
        // second row.
        QCOMPARE(pixelsNear(picture, start, QColor(0x1F, 0x6F, 0xEB)) > 40, badge);
    }

    void shownShotByShotItDrawsWhatAFreshCardDraws_data()
    {
        // The event, session type and phase as their enumerations' numbers.
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("autoZoom");
        // From this shot on the card is another size (0: never).
        QTest::addColumn<int>("resizedFrom");
        // Generic, because the rows take enumerators of three different types and the columns hold
        // plain ints.
        const auto number = [](auto value) { return static_cast<int>(value); };
        // Shots 11 to 13 belong to the second series, so the card must let go of what it kept of
        // the first ten.
        QTest::newRow("match, into the second series")
            << number(training::EventType::airRifle10m) << number(SessionType::match60)
            << number(MatchPhase::match) << 13 << true << 0;
        QTest::newRow("sighting shots")
            << number(training::EventType::airPistol10m) << number(SessionType::match60)
            << number(MatchPhase::sighting) << 6 << true << 0;
        QTest::newRow("unlimited practice, fixed zoom")
            << number(training::EventType::airRifle10m) << number(SessionType::unlimited)
            << number(MatchPhase::match) << 7 << false << 0;
        // The zoom the same before and after the new series: only the shots tell the series apart.
        QTest::newRow("match at a fixed zoom, into the second series")
            << number(training::EventType::airRifle10m) << number(SessionType::match60)
            << number(MatchPhase::match) << 14 << false << 0;
        // The face's rounded corners are kept across zoom changes: a new size must not reuse them.
        QTest::newRow("match, zoom changing, the card resized")
            << number(training::EventType::airRifle10m) << number(SessionType::match60)
            << number(MatchPhase::match) << 8 << true << 4;
    }

    void shownShotByShotItDrawsWhatAFreshCardDraws()
    {
        // A card keeps what it drew of the shots that came before; shown one shot after another it
        // must look as a card given only the last state does, across a new series too.
        QFETCH(int, event);
        QFETCH(int, type);
        QFETCH(int, phase);
        QFETCH(int, shots);
        QFETCH(bool, autoZoom);
        QFETCH(int, resizedFrom);
        LaneManager lanes;
        players::Player shooter;
        shooter.id = QStringLiteral("p1");
        shooter.name = QStringLiteral("Anna Berg");
        QVERIFY(lanes.registerVirtualLane(
            1, static_cast<training::EventType>(event), static_cast<SessionType>(type), shooter, false));
        const auto inPhase = static_cast<MatchPhase>(phase);
        lanes.changeLanePhase(1, inPhase);
        // Kept beside the widget because each fresh card must be given the size the long-lived
        // card has at that very shot.
        QSize size(236, 214);
        // This one card lives through the whole loop and so carries its kept drawing along. The
        // fresh card in the loop is built anew for every shot and has nothing to reuse.
        LaneCard shown(LaneCardActions {});
        shown.resize(size);
        for (int n = 0; n < shots; ++n) {
            training::Shot hit;
            // The shots differ in place and score from one to the next. For n = 4, x is 5.2 - 2.6
            // + 0.2 = 2.8, y is 1.7 - 1.7 = 0, the score is 9 and the decimal score 9.4. The slow
            // drift of 0.05 keeps x from repeating every five shots.
            hit.x = (n % 5) * 1.3 - 2.6 + n * 0.05;
            hit.y = (n % 3) * 1.7 - 1.7;
            hit.score = 10 - n % 3;
            hit.decimalScore = 10.6 - (n % 7) * 0.3;
            hit.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + n);
            // Shots count from 1 here. With resizedFrom at 4 the size changes when n is 3, before
            // that shot is added, so the first picture in the new size already has three earlier
            // shots behind it.
            if (resizedFrom > 0 && n + 1 == resizedFrom) {
                size = QSize(263, 239);
                shown.resize(size);
            }
            QVERIFY(lanes.addShot(1, hit, inPhase == MatchPhase::sighting));
            LaneCardInputs inputs;
            inputs.laneState = *lanes.lanePointer(1);
            inputs.autoZoom = autoZoom;
            shown.setInputs(inputs);
            const QImage seen = shown.grab().toImage();
            LaneCard fresh(LaneCardActions {});
            fresh.resize(size);
            fresh.setInputs(inputs);
            // Compared after every shot and not just at the end, so the failure names the first
            // shot at which the kept drawing went astray.
            const tarvex::test::PictureDifference difference
                = tarvex::test::comparePictures(seen, fresh.grab().toImage(), 2);
            QVERIFY(difference.sizesMatch);
            if (difference.differingPixels != 0) {
                QFAIL(qPrintable(QStringLiteral("after shot %1: %2 pixels differ")
                                     .arg(n + 1)
                                     .arg(difference.differingPixels)));
            }
        }
        // The count runs across series: in the row with 13 shots it must be 13, not the 3 of the
        // second series.
        QCOMPARE(shown.shownShots(), shots);
    }

    void cardsSharingBackdropsDrawWhatAnUncachedCardDraws_data()
    {
        QTest::addColumn<int>("firstEvent");
        QTest::addColumn<int>("secondEvent");
        QTest::addColumn<QSize>("secondSize");
        QTest::addColumn<int>("capacity");
        // Whether the second card finds every backdrop the first one drew.
        QTest::addColumn<bool>("secondDrawsNone");
        const auto number = [](auto value) { return static_cast<int>(value); };
        const int rifle = number(training::EventType::airRifle10m);
        const int pistol = number(training::EventType::airPistol10m);
        // Same event, size and shots, so the second card asks for just the backdrops the first one
        // left. The 48 places outnumber the 23 shots each card shows.
        QTest::newRow("two rifle cards alike") << rifle << rifle << QSize(236, 214) << 48 << true;
        // A false in the last column only skips the check on the cache's size; the pictures must
        // match all the same. A backdrop drawn for 236 by 214 must not turn up on this larger
        // card.
        QTest::newRow("the second card another size") << rifle << rifle << QSize(263, 239) << 48 << false;
        // Equal sizes but different events: size alone must not decide which backdrop a card is
        // given.
        QTest::newRow("a pistol card beside a rifle card") << rifle << pistol << QSize(236, 214) << 48 << false;
        // Fewer places than zooms: what is dropped is drawn again, never taken from another key.
        QTest::newRow("a cache of one") << rifle << rifle << QSize(236, 214) << 1 << false;
    }

    void cardsSharingBackdropsDrawWhatAnUncachedCardDraws()
    {
        // Cards of one grid take each other's backdrops; the zoom of a series steps up as shots
        // spread and back down when the next series starts, so kept backdrops are found again.
        // Every picture must be what a card that draws its own backdrop draws.
        QFETCH(int, firstEvent);
        QFETCH(int, secondEvent);
        QFETCH(QSize, secondSize);
        QFETCH(int, capacity);
        QFETCH(bool, secondDrawsNone);
        // Two whole series of ten and three shots of a third, so the zooms of a series come round
        // again while the cache is in use.
        constexpr int kShots = 23;
        LaneManager lanes;
        players::Player shooter;
        shooter.id = QStringLiteral("p1");
        shooter.name = QStringLiteral("Anna Berg");
        QVERIFY(lanes.registerVirtualLane(
            1, static_cast<training::EventType>(firstEvent), SessionType::match60, shooter, false));
        QVERIFY(lanes.registerVirtualLane(
            2, static_cast<training::EventType>(secondEvent), SessionType::match60, shooter, false));
        lanes.changeLanePhase(1, MatchPhase::match);
        lanes.changeLanePhase(2, MatchPhase::match);
        // The test holds the cache as well as the cards do, so the first card's backdrops are
        // still there for the second, which is built after the first is gone.
        auto cache = std::make_shared<FaceBackdropCache>(static_cast<std::size_t>(capacity));
        // Gives back empty text when every picture matched, or else the reason. QVERIFY cannot
        // stand in here: it leaves with a bare return, which a lambda that returns a value does
        // not allow, so the caller does the verifying.
        const auto showShotByShot = [&](int lane, QSize size) {
            LaneCard shown(LaneCardActions {});
            shown.setBackdropCache(cache);
            shown.resize(size);
            for (int n = 0; n < kShots; ++n) {
                training::Shot hit;
                // Spreading out within each series of ten, so the zoom falls shot by shot.
                const double reach = 0.4 + (n % 10) * 0.35;
                // The sides alternate as the reach grows: the first, second and tenth shot of a
                // series lie at x 0.4, -0.75 and -3.55.
                hit.x = (n % 2 == 0 ? reach : -reach);
                hit.y = (n % 3) * 0.3 - 0.3;
                hit.score = 10 - n % 3;
                hit.decimalScore = 10.6 - (n % 7) * 0.3;
                hit.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + n);
                if (!lanes.addShot(lane, hit, false)) {
                    return QStringLiteral("shot %1 not taken").arg(n + 1);
                }
                LaneCardInputs inputs;
                inputs.laneState = *lanes.lanePointer(lane);
                shown.setInputs(inputs);
                const QImage seen = shown.grab().toImage();
                // This card is given no shared cache, which makes it the measure for the one that
                // has it.
                LaneCard fresh(LaneCardActions {});
                fresh.resize(size);
                fresh.setInputs(inputs);
                const tarvex::test::PictureDifference difference
                    = tarvex::test::comparePictures(seen, fresh.grab().toImage(), 0);
                if (!difference.sizesMatch || difference.differingPixels != 0) {
                    return QStringLiteral("lane %1 after shot %2: %3 pixels differ")
                        .arg(lane)
                        .arg(n + 1)
                        .arg(difference.differingPixels);
                }
            }
            return QString();
        };
        // Lane 1 is run to its end before lane 2 begins, so the second card meets a filled cache
        // and the size taken in between belongs to the first card alone.
        const QString first = showShotByShot(1, QSize(236, 214));
        QVERIFY2(first.isEmpty(), qPrintable(first));
        // The check on it below asks for three backdrops, or for as many as fit: min(3, 48) is 3,
        // and for the cache of one min(3, 1) is 1.
        const std::size_t keptAfterFirst = cache->size();
        // The first card met several zooms, so the rows below do share and drop backdrops.
        QVERIFY(keptAfterFirst >= std::min<std::size_t>(3, cache->capacity()));
        const QString second = showShotByShot(2, secondSize);
        QVERIFY2(second.isEmpty(), qPrintable(second));
        if (secondDrawsNone) {
            // An unchanged size shows that the second card added nothing of its own.
            QCOMPARE(cache->size(), keptAfterFirst);
        }
        QVERIFY(cache->size() <= cache->capacity());
    }
};

// The .moc file has to be included after the class, because Q_OBJECT stands in a .cpp file and the
// generated code must see the whole class.
TARVEX_TEST_MAIN(tst_LaneCard)
#include "tst_lane_card.moc"
