/*
 * Builds analysis and history screens over a temporary database and checks what they show and
 * draw. Most tests fill a ScreenFixture with recordings, hand its arguments to a screen, wait
 * until loading ends, then look up child widgets by object name and compare their texts, painted
 * pixels or order. The screens keep using the fixture's helper and database, so the fixture has to
 * be ready before a screen is built and must outlive it. Some tests go without the fixture and
 * feed the icon lookup, the pattern table or the report chart directly.
 */
#include "biometrics/analysis/pattern_table_cards.h"
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/ui/analysis/analysis_section_frame.h"
#include "biometrics/ui/analysis/focus_history_screen.h"
#include "biometrics/ui/analysis/pattern_table_view.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "reports/session/focus_score_report_chart.h"
#include "reports/session/headband_report_pages.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;
using namespace tarvex::reports::session;
using tarvex::storage::test::run;

namespace
{

// Milliseconds since the epoch at which the recording "rec" begins. Samples, beats, shots and the
// earlier recordings are placed as offsets from it, so their relations hold whenever the tests
// run.
const qint64 kScreenStart = 1767000000000;

// A focus-only recording of one shooter, and as many earlier recordings of theirs as asked.
struct ScreenFixture {
    // The initialiser already reads home for the database path, which works because home is
    // declared before helper and so is built first.
    explicit ScreenFixture(int earlierRecordings)
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }))
    {
        // run drives the asynchronous open to its end, so the inserts below can be plain
        // synchronous calls on db.
        db = *run(helper->database())->value;
        db->execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('p1', 'Ana', 'x', 'x', '')"));
        db->execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                                   "createdAt, updatedAt) VALUES ('s1', 'p1', 'practice', 'complete', 'x', 'match', 'x', 'x', 'x')"));
        // The bound is inclusive: r = 0 is "rec" itself and each further round adds a recording
        // one day (86400000 ms) older. With earlierRecordings = 2 the player ends up with three:
        // rec, old_1 and old_2.
        for (int r = 0; r <= earlierRecordings; ++r) {
            db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink) "
                                       "VALUES (?, 'p1', 1, ?, 70, 5, 0)"),
                { Json(r == 0 ? QStringLiteral("rec") : QStringLiteral("old_%1").arg(r)), Json(kScreenStart - r * 86400000LL) });
        }
        // One transaction around the whole run of samples; outside it each insert would commit on
        // its own and slow every test that builds a fixture.
        db->execute(QStringLiteral("BEGIN"));
        // A sample every 100 ms with both ends included gives 60000 / 100 + 1 = 601 rows. Their
        // focus of 72 differs from the 70 in biometric_samples, so a card reading "Avg Focus: 72%"
        // tells which table its figure came from.
        for (qint64 t = kScreenStart; t <= kScreenStart + 60000; t += 100) {
            db->execute(QStringLiteral("INSERT INTO focus_samples (session_id, timestamp, focus, distraction) VALUES ('rec', ?, 72, 1)"),
                { Json(t) });
        }
        db->execute(QStringLiteral("COMMIT"));
        // Shots at 25, 35 and 45 seconds, all inside the 60-second recording, so each has focus
        // samples before and after it.
        for (int i = 0; i < 3; ++i) {
            training::Shot shot;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(kScreenStart + 25000 + 10000 * i);
            shot.score = 10;
            shot.decimalScore = 10.3;
            series.shots.append(shot);
        }
    }

    // A steady heart at 75 bpm through the recording, beats and rate rows both.
    void writeSteadyHeart()
    {
        // Call this before building the screen, which is already loading when its constructor
        // returns. The spacing follows from the rate: 60000 ms / 75 beats = 800 ms, the same
        // figure as stored in rr_ms.
        db->execute(QStringLiteral("BEGIN"));
        for (qint64 t = kScreenStart; t <= kScreenStart + 60000; t += 800) {
            db->execute(QStringLiteral("INSERT INTO rpeaks (session_id, timestamp, sample_time, rr_ms) "
                                       "VALUES ('rec', ?, ?, 800)"),
                { Json(t), Json(t) });
        }
        // Rate rows come once a second and carry the rate that the beats above work out to, so the
        // two tables agree with each other.
        for (qint64 t = kScreenStart; t <= kScreenStart + 60000; t += 1000) {
            db->execute(
                QStringLiteral("INSERT INTO ecg_samples (session_id, timestamp, bpm) VALUES ('rec', ?, 75)"),
                { Json(t) });
        }
        db->execute(QStringLiteral("COMMIT"));
    }

    // Gathers what a screen needs to open "rec". Turning withPlayer off leaves out the player and
    // also gives the reader no player id; turning headband off says that the session has no band
    // data, although the rows are still in the database.
    VelorinAnalysisArgs args(bool withPlayer, bool headband = true)
    {
        std::optional<players::Player> player;
        if (withPlayer) {
            // The id has to equal the one in the inserted rows, since the player's recordings are
            // stored under it.
            player = players::Player {};
            player->id = QStringLiteral("p1");
            player->name = QStringLiteral("Ana");
        }
        // The values go in by position. The recording id comes before the session id and both are
        // strings, so swapping them would compile and simply open the wrong data.
        return { QStringLiteral("rec"), QStringLiteral("s1"), { series }, player, headband, helper.get(),
            std::make_shared<BiometricDataReader>(helper.get(), withPlayer ? QStringLiteral("p1") : QString()) };
    }

    // Members are destroyed in reverse order, so the helper goes before the home directory that
    // holds its database file. db is a borrowed pointer that the fixture never deletes.
    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
    training::Series series;
};

// Whether the picture is drawn in one colour alone (its blended edges within a few steps of it): a
// colour emoji is not.
bool inOneColour(const QImage& picture)
{
    // In this format the colour is stored apart from the alpha, so a half-covered edge pixel still
    // shows the ink's own colour instead of a darkened one.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::optional<QColor> ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Pixels less than about half opaque are left out: with so little alpha, rounding can
            // shift their colour by more than the tolerance below.
            if (pixel.alpha() < 128) {
                continue;
            }
            // The first solid pixel sets the ink and all later ones are compared with it, not with
            // their neighbours, so a slow gradient cannot creep through. With an ink red of 76, a
            // red of 84 passes and 85 fails.
            if (!ink) {
                ink = pixel;
            } else if (std::abs(ink->red() - pixel.red()) > 8 || std::abs(ink->green() - pixel.green()) > 8
                || std::abs(ink->blue() - pixel.blue()) > 8) {
                return false;
            }
        }
    }
    // A picture without a single solid pixel gives false, so a blank or missing sign fails these
    // checks as well.
    return ink.has_value();
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a _data slot of the same name
// exists. Where a slot uses a ScreenFixture it declares it before the screen, so the screen is
// destroyed first and never outlives the helper it points to.
class TestVelorinAnalysisScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFocusOnlyRecordingShowsItsSectionsAndCanBeShared()
    {
        ScreenFixture f(0);
        VelorinAnalysisScreen screen(f.args(true));
        screen.resize(800, 900);
        // No event loop has run since the constructor, so the load cannot have finished yet; the
        // loading state can be checked here without a race. Sharing has to stay off until there is
        // something to export.
        QVERIFY(screen.isLoading());
        QVERIFY(!screen.shareButton()->isEnabled());
        QVERIFY(screen.findChild<QWidget*>(QStringLiteral("velorinAnalysisProgress")));
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        QVERIFY(screen.shareButton()->isEnabled());
        const QStringList sections = screen.sectionTitles();
        QVERIFY2(sections.contains(QStringLiteral("Session Summary")), qPrintable(sections.join(u',')));
        // The fixture wrote no beats, heart rates or trigger samples, and a section without data
        // must be left out entirely, not shown empty.
        QVERIFY(!sections.contains(QStringLiteral("Heart Rate & HRV")));
        QVERIFY(!sections.contains(QStringLiteral("Trigger (EMG)")));
        QVERIFY(!sections.contains(QStringLiteral("Trigger (EMG) Ghosts")));
        // Directly after the summary, with nothing in between. The summary is known to be present
        // from the check above, so a missing ghosts section (index -1) fails here too.
        QVERIFY(sections.indexOf(QStringLiteral("Focus Pre-Shot Ghosts")) == sections.indexOf(QStringLiteral("Session Summary")) + 1);
        QVERIFY(sections.indexOf(QStringLiteral("Every Shot, Every Measure")) < sections.indexOf(QStringLiteral("Session Summary")));
        // "Trimmed" leaves every other section as it was.
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("velorinViewTrimmed")), Qt::LeftButton);
        // sections was copied while the full view was showing, so the next comparison sets the
        // trimmed view's titles, order included, against it.
        QVERIFY(!screen.viewFull());
        QCOMPARE(screen.sectionTitles(), sections);
    }

    void sectionContentLiesOnTheSectionFace_data()
    {
        // The values are object names, which the test passes to findChild.
        QTest::addColumn<QString>("part");
        QTest::newRow("summary tile grid") << QStringLiteral("statTileRow");
        QTest::newRow("pattern row") << QStringLiteral("patternRow");
        QTest::newRow("every-shot grid") << QStringLiteral("everyShotGrid");
    }

    void sectionContentLiesOnTheSectionFace()
    {
        QFETCH(QString, part);
        // Under the application's look, where a plain widget is painted in the page's dark: the rows and
        // grids of a section show the section's own face, not a darker band across it.
        ScreenFixture f(0);
        VelorinAnalysisScreen screen(f.args(true));
        // The height keeps the sections inside the window. A part lying below the bottom edge
        // would map to a point outside the grabbed picture, where there is no pixel to compare.
        screen.resize(1280, 2400);
        screen.show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        // Lets the layout and repainting that follow the load finish, so that the widget's
        // position and the picture belong together.
        QTest::qWait(100);
        auto* widget = screen.findChild<QWidget*>(part);
        QVERIFY2(widget && widget->isVisible(), qPrintable(part));
        const QImage drawn = screen.grab().toImage();
        // The last pixel of its right edge: beyond the tiles and cells, where only the background lies.
        const QPoint at = widget->mapTo(&screen, QPoint(widget->width() - 2, widget->height() / 2));
        // The point is in widget coordinates and the picture in device pixels; the two agree at a
        // device pixel ratio of 1. The face is a flat colour, so the match can be exact.
        QCOMPARE(drawn.pixelColor(at), QColor(0x1E, 0x1E, 0x24));
    }

    void sectionSignsArePaintedInTheirAccent_data()
    {
        // The title finds the section; key and accent repaint the expected sign. Two rows share an
        // accent, so there only the key tells their signs apart.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("accent");
        QTest::newRow("summary") << QStringLiteral("Session Summary") << QStringLiteral("insights")
                                 << QColor(0x9F, 0xA8, 0xDA);
        QTest::newRow("every shot") << QStringLiteral("Every Shot, Every Measure") << QStringLiteral("table")
                                    << QColor(0x9F, 0xA8, 0xDA);
        QTest::newRow("focus ghosts")
            << QStringLiteral("Focus Pre-Shot Ghosts") << QStringLiteral("focus") << QColor(0x5C, 0x6B, 0xC0);
    }

    void sectionSignsArePaintedInTheirAccent()
    {
        QFETCH(QString, title);
        QFETCH(QString, key);
        QFETCH(QColor, accent);
        ScreenFixture f(0);
        VelorinAnalysisScreen screen(f.args(true));
        screen.resize(800, 900);
        // The screen is never shown: a label's pixmap can be read without the label being painted.
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        const AnalysisSectionFrame* section = nullptr;
        // Frames are matched by title, since they share a type. With no match section stays null
        // and the next check prints the titles that were there.
        for (const auto* frame : screen.findChildren<AnalysisSectionFrame*>()) {
            section = frame->title() == title ? frame : section;
        }
        QVERIFY2(section, qPrintable(screen.sectionTitles().join(u',')));
        const QImage sign
            = section->findChild<QLabel*>(QStringLiteral("velorinSectionIcon"))->pixmap().toImage();
        QVERIFY(inOneColour(sign));
        // The one-colour check says nothing about shape or shade. This comparison is pixel for
        // pixel, so a wrong sign, accent or size fails it.
        QCOMPARE(sign, analysisIconPixmap(key, accent, 20).toImage());
        // Every section and series card leads with a painted one-colour sign.
        for (const auto* frame : screen.findChildren<AnalysisSectionFrame*>()) {
            QVERIFY2(inOneColour(
                         frame->findChild<QLabel*>(QStringLiteral("velorinSectionIcon"))->pixmap().toImage()),
                qPrintable(frame->title()));
        }
        for (const auto* icon : screen.findChildren<QLabel*>(QStringLiteral("seriesCardIcon"))) {
            QVERIFY(inOneColour(icon->pixmap().toImage()));
        }
    }

    void thePromotionsSignsArePainted()
    {
        ScreenFixture f(0);
        // With headband off the promotion is built right in the constructor, so its signs can be
        // looked up without waiting for a load.
        VelorinAnalysisScreen screen(f.args(true, false));
        QList<QLabel*> signs = screen.findChildren<QLabel*>(QStringLiteral("velorinFeatureIcon"));
        // The count is taken before the badge and the notice sign are appended, so it covers the
        // feature rows alone; the loop then goes through all seven.
        QCOMPARE(signs.size(), 5);
        signs << screen.findChild<QLabel*>(QStringLiteral("velorinBadge"))
              << screen.findChild<QLabel*>(QStringLiteral("velorinNoticeIcon"));
        for (const QLabel* sign : std::as_const(signs)) {
            // findChild gives null for a name it does not find, so this check has to come before
            // the sign is used. A failing QVERIFY returns from the slot at once.
            QVERIFY(sign != nullptr);
            QVERIFY(sign->text().isEmpty());
            QVERIFY(inOneColour(sign->pixmap().toImage()));
        }
    }

    // Every emoji an insight card names is drawn as one kit sign, the same on every card.
    void everyInsightIconIsAKitSign_data()
    {
        QTest::addColumn<QString>("icon");
        // The sign travels as an int, which QCOMPARE can print when two of them differ.
        QTest::addColumn<int>("sign");
        QTest::newRow("rising chart") << QStringLiteral("📈") << int(shell::KitIcon::trendingUp);
        // This heart is two code points, the character and a variation selector that asks for the
        // emoji form; the lookup has to accept the pair. The information sign below is written the
        // same way.
        QTest::newRow("heart") << QStringLiteral("❤️") << int(shell::KitIcon::heart);
        QTest::newRow("light bulb") << QStringLiteral("💡") << int(shell::KitIcon::lightbulb);
        QTest::newRow("check mark") << QStringLiteral("✅") << int(shell::KitIcon::check);
        QTest::newRow("sleeping face") << QStringLiteral("😴") << int(shell::KitIcon::batteryLow);
        QTest::newRow("flexed arm") << QStringLiteral("💪") << int(shell::KitIcon::dumbbell);
        QTest::newRow("bar chart") << QStringLiteral("📊") << int(shell::KitIcon::chart);
        QTest::newRow("information") << QStringLiteral("ℹ️") << int(shell::KitIcon::info);
    }

    void everyInsightIconIsAKitSign()
    {
        QFETCH(QString, icon);
        QFETCH(int, sign);
        const std::optional<shell::KitIcon> drawn = analysisIconSign(icon);
        // The optional is empty for an icon without a sign. Stopping here keeps the next line from
        // reading an empty optional.
        QVERIFY(drawn.has_value());
        QCOMPARE(int(*drawn), sign);
    }

    // The insight rows lead with the kit's painted sign in their kind's green, where the emoji of the
    // card was drawn in its own colours or as an empty box.
    void theInsightTilesLeadWithTheKitsSigns_data()
    {
        // Both rows name tiles of the same section, and both tiles have to come out of the one
        // steady heart that the test writes.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("sign");
        QTest::newRow("steady heart") << QStringLiteral("Heart Insights")
                                      << QStringLiteral("Steady Heart Rate") << int(shell::KitIcon::heart);
        QTest::newRow("calm heart") << QStringLiteral("Heart Insights") << QStringLiteral("Calm & Controlled")
                                    << int(shell::KitIcon::check);
    }

    void theInsightTilesLeadWithTheKitsSigns()
    {
        QFETCH(QString, section);
        QFETCH(QString, title);
        QFETCH(int, sign);
        ScreenFixture f(0);
        // Has to come before the screen is built, or the load could run without any heart rows and
        // the section would be missing.
        f.writeSteadyHeart();
        VelorinAnalysisScreen screen(f.args(true));
        screen.resize(1280, 2400);
        screen.show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        AnalysisSectionFrame* frame = nullptr;
        for (auto* one : screen.findChildren<AnalysisSectionFrame*>()) {
            frame = one->title() == section ? one : frame;
        }
        QVERIFY2(frame, qPrintable(screen.sectionTitles().join(u',')));
        QWidget* tile = nullptr;
        // All insight tiles share one object name, so the wanted one is picked by its insightTitle
        // property.
        for (auto* one : frame->findChildren<QFrame*>(QStringLiteral("insightTile"))) {
            tile = one->property("insightTitle").toString() == title ? one : tile;
        }
        QVERIFY2(tile, qPrintable(title));
        auto* glyph = tile->findChild<QLabel*>(QStringLiteral("insightSign"));
        QVERIFY(glyph != nullptr && glyph->isVisibleTo(&screen));
        QVERIFY(glyph->text().isEmpty());
        QCOMPARE(glyph->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon(sign), QColor(0x4C, 0xAF, 0x50), 18).pixmap(18, 18).toImage());
        // Searched over the whole screen, not just this tile: no emoji may be left as text
        // anywhere on it.
        QCOMPARE(test::shownPictureCharacters(screen), QStringList());
        // As drawn on the tile's tint over the section's face, the sign reads at 4.5 : 1.
        QTest::qWait(50);
        // The frame is grabbed, not the label alone, so that the contrast is measured against the
        // tint and face that really lie behind the sign.
        const QImage drawn = frame->grab().toImage();
        const QRect at(glyph->mapTo(frame, QPoint(0, 0)), glyph->size());
        const double contrast = test::pictureContrastWithin(drawn, at);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }

    void seriesCardsShowReviewFramesOrWhyNot_data()
    {
        QTest::addColumn<bool>("withPlayer");
        QTest::addColumn<std::optional<training::EventType>>("event");
        // Doubles as a switch for the test: empty means that review frames are expected, "none"
        // that there is no player and so no focus at all, and any other text is the message shown
        // in place of the frames.
        QTest::addColumn<QString>("trimmedMessage");
        QTest::newRow("10 m air pistol") << true << std::optional(training::EventType::airPistol10m) << QString();
        QTest::newRow("25 m pistol") << true << std::optional(training::EventType::sportsPistol25m)
                                     << QStringLiteral("Per-shot review is not available for this event.");
        QTest::newRow("player without event") << true << std::optional<training::EventType>()
                                              << QStringLiteral("Per-shot review needs a player event.");
        // Without a player the reader attributes no recording: both cards say so, in both views.
        QTest::newRow("no player") << false << std::optional<training::EventType>() << QStringLiteral("none");
    }

    void seriesCardsShowReviewFramesOrWhyNot()
    {
        QFETCH(bool, withPlayer);
        QFETCH(std::optional<training::EventType>, event);
        QFETCH(QString, trimmedMessage);
        ScreenFixture f(0);
        VelorinAnalysisArgs args = f.args(withPlayer);
        // Without a player there is nowhere to put an event. With one, an empty event is assigned
        // too, which makes the "player without event" row.
        if (args.player) {
            args.player->eventType = event;
        }
        // Two hours later, far outside the recording: a series without focus.
        training::Series late;
        // The index counts from zero: 1 gives the card titled "Series 2". Its shots start 7200
        // seconds in, while the recording ends after 60.
        late.index = 1;
        for (int i = 0; i < 2; ++i) {
            training::Shot shot;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(kScreenStart + 7200000 + 10000 * i);
            shot.score = 9;
            late.shots.append(shot);
        }
        args.series.append(late);
        VelorinAnalysisScreen screen(std::move(args));
        screen.resize(800, 900);
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        // Searches the screen afresh on each call, so the same lambda serves before and after the
        // view is switched.
        const auto texts = [&screen](const QString& name) {
            QStringList found;
            for (const QLabel* label : screen.findChildren<QLabel*>(name)) {
                found << label->text();
            }
            return found;
        };
        QCOMPARE(texts(QStringLiteral("seriesCardTitle")), (QStringList { QStringLiteral("Series 1"), QStringLiteral("Series 2") }));
        const bool focused = trimmedMessage != QStringLiteral("none");
        const QStringList headings { focused ? QStringLiteral("Avg Focus: 72%") : QStringLiteral("No focus data"),
            QStringLiteral("No focus data") };
        // The late series always shows this message. Without a player the first series has no data
        // either, so the same text is put in front and two are expected.
        QStringList emptySeries { QStringLiteral("No Velorin data for this series") };
        if (!focused) {
            emptySeries.prepend(emptySeries.first());
        }
        QCOMPARE(texts(QStringLiteral("seriesCardStatus")), headings);
        QCOMPARE(texts(QStringLiteral("seriesCardMessage")), emptySeries);
        QVERIFY(screen.findChildren<QWidget*>(QStringLiteral("reviewFrame")).isEmpty());
        // "Full": the focus chart with the heart and trigger strips, under the series with focus only.
        const auto strips = [&screen] {
            return screen.findChildren<QWidget*>(QStringLiteral("seriesFocusChart")).size()
                + screen.findChildren<QWidget*>(QStringLiteral("seriesHeartStrip")).size()
                + screen.findChildren<QWidget*>(QStringLiteral("seriesTriggerStrip")).size();
        };
        // One focus chart, one heart strip and one trigger strip make 3. The strips are expected
        // although the fixture holds no heart or trigger samples.
        QCOMPARE(strips(), focused ? 3 : 0);

        // The checks below follow the click without running the event loop, and findChildren also
        // finds hidden widgets. The full view's charts must therefore already be gone from the
        // widget tree when the click returns.
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("velorinViewTrimmed")), Qt::LeftButton);
        QCOMPARE(texts(QStringLiteral("seriesCardStatus")), headings);
        QCOMPARE(strips(), 0);
        QList<int> framedShots;
        for (const QWidget* frame : screen.findChildren<QWidget*>(QStringLiteral("reviewFrame"))) {
            framedShots << frame->property("shot").toInt();
        }
        if (trimmedMessage.isEmpty()) {
            // Only the series with focus shows frames: its own three shots, the first of the session.
            QCOMPARE(framedShots, (QList<int> { 1, 2, 3 }));
            QCOMPARE(texts(QStringLiteral("seriesCardMessage")), emptySeries);
            // Each cell holds its shot's frame at 16:9: the target face and texts on the frame's dark ground,
            // and no two shots alike.
            screen.show();
            // The frames get their real size only once the window is laid out and shown; measured
            // earlier, the width and ratio checks would mean nothing.
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            QList<QImage> pictures;
            for (QWidget* frame : screen.findChildren<QWidget*>(QStringLiteral("reviewFrame"))) {
                QVERIFY(frame->width() > 100);
                // The ratio is worked out in whole pixels, so a little rounding is allowed: a
                // frame 320 wide should be 180 high, and 178 to 182 pass.
                QVERIFY(std::abs(frame->height() - frame->width() * 9 / 16) <= 2);
                const QImage picture = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
                int drawn = 0;
                for (int y = 0; y < picture.height(); y += 2) {
                    for (int x = 0; x < picture.width(); x += 2) {
                        const QColor c = picture.pixelColor(x, y);
                        // Counts a sample as drawn when its three channels together differ from
                        // the dark ground by more than 48, which leaves out faint blending.
                        drawn += (std::abs(c.red() - 0x0B) + std::abs(c.green() - 0x0E) + std::abs(c.blue() - 0x11)) > 48;
                    }
                }
                // Every second pixel is sampled in both directions, so drawn * 4 estimates the
                // full count, which must exceed a fiftieth of the area. At 320 x 180 that is 57600
                // / 50 = 1152 pixels, or at least 289 samples.
                QVERIFY2(drawn * 4 > picture.width() * picture.height() / 50, qPrintable(QString::number(drawn)));
                pictures.append(picture);
            }
            // The shots have equal scores, so frames that looked the same would mean that one
            // shot's picture was used for another.
            QVERIFY(pictures.at(0) != pictures.at(1));
        } else {
            QVERIFY(framedShots.isEmpty());
            // With focus, the first series gives the reason for having no frames and the late one
            // its usual message. Without a player emptySeries already holds both lines.
            QCOMPARE(texts(QStringLiteral("seriesCardMessage")),
                focused ? (QStringList { trimmedMessage } + emptySeries) : emptySeries);
        }
    }

    void theFocusTrendsLinkNeedsThreeRecordings_data()
    {
        // Counts only the recordings before "rec": 1 makes two in all and 2 makes three.
        QTest::addColumn<int>("earlier");
        QTest::addColumn<bool>("withPlayer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("2 recordings") << 1 << true << false;
        QTest::newRow("3 recordings") << 2 << true << true;
        QTest::newRow("no player") << 2 << false << false;
    }

    void theFocusTrendsLinkNeedsThreeRecordings()
    {
        QFETCH(int, earlier);
        QFETCH(bool, withPlayer);
        QFETCH(bool, shown);
        ScreenFixture f(earlier);
        VelorinAnalysisScreen screen(f.args(withPlayer));
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        // The link is looked up in the widget tree, not tested for visibility: below three
        // recordings it must not be created at all.
        QCOMPARE(screen.findChild<QWidget*>(QStringLiteral("analysis_focus_trends_button")) != nullptr, shown);
    }

    void theShareButtonRunsTheExportTheRouteWasGiven_data()
    {
        QTest::addColumn<bool>("withExport");
        QTest::newRow("an export: it makes the document of this screen") << true;
        QTest::newRow("none: a page says the PDF is not available") << false;
    }

    void theShareButtonRunsTheExportTheRouteWasGiven()
    {
        QFETCH(bool, withExport);
        ScreenFixture f(0);
        int exports = 0;
        QPointer<VelorinAnalysisScreen> exported;
        // Left empty in the second row, which is how the route learns that there is no export to
        // run.
        VelorinSessionPdfExport exportPdf;
        if (withExport) {
            // The coroutine reaches its captures through the closure, so the closure must live
            // until the body ends. There is no co_await in it, so it runs through within the call.
            // Both captured variables are declared before the navigator and outlive the route.
            exportPdf = [&exports, &exported](QPointer<VelorinAnalysisScreen> screen) -> QCoro::Task<> {
                ++exports;
                exported = screen;
                co_return;
            };
        }
        players::ui::VelorinAnalysisRequest request;
        request.sessionId = QStringLiteral("s1");
        request.series = { f.series };
        request.player = f.args(true).player;
        request.sessionHasHeadbandData = true;
        request.recordingId = QStringLiteral("rec");
        shell::Navigator navigator;
        navigator.resize(800, 900);
        navigator.show();
        auto* route = new VelorinAnalysisRoute(request, f.helper.get(), exportPdf);
        navigator.push(route);
        VelorinAnalysisScreen* screen = route->screen();
        QVERIFY(screen != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        // A click on a disabled button does nothing, so without this check a button that was still
        // off would look like an export that never ran.
        QVERIFY(screen->shareButton()->isEnabled());
        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        if (withExport) {
            // Checked right after the click with no waiting, so the export must be started within
            // the click itself, and once only.
            QCOMPARE(exports, 1);
            QCOMPARE(exported.data(), screen);
            QVERIFY(tarvex::test::waitUntil([&] { return !screen->isExporting(); }));
            // A finished export leaves the analysis on top; no other page may have been pushed
            // over it.
            QCOMPARE(navigator.top(), route);
        } else {
            QVERIFY(tarvex::test::waitUntil([&] { return navigator.top() != route; }));
            auto* text = navigator.top()->findChild<QLabel*>(QStringLiteral("notAvailableText"));
            QVERIFY(text != nullptr);
            QCOMPARE(text->text(), QStringLiteral("Velorin session PDF is not available yet."));
        }
    }

    void closingDuringTheLoadLeavesNothingTouchingIt()
    {
        ScreenFixture f(0);
        // Created on the heap so that it can be deleted while its load is still pending; no event
        // loop runs between the two.
        auto* screen = new VelorinAnalysisScreen(f.args(true));
        QPointer<VelorinAnalysisScreen> alive(screen);
        delete screen;
        // Gives the abandoned load time to finish. If its continuation still used the deleted
        // screen, it would do so during this wait.
        QTest::qWait(300);
        QVERIFY(alive.isNull());
        // The database is still usable by the next screen.
        VelorinAnalysisScreen again(f.args(true));
        // Loads through the same helper, so a load cut short must not leave the database locked or
        // blocked for the next one.
        QVERIFY(tarvex::test::waitUntil([&] { return !again.isLoading(); }));
    }

    void withoutHeadbandDataNothingIsRead()
    {
        ScreenFixture f(0);
        // Taken after the fixture's own inserts, so any difference later can only come from the
        // screen.
        const std::uint64_t before = f.db->statementsRun();
        VelorinAnalysisScreen screen(f.args(true, false));
        // A read could also be queued and run later, so the event loop gets some time before the
        // counter is compared.
        QTest::qWait(100);
        QCOMPARE(f.db->statementsRun(), before);
        QVERIFY(!screen.isLoading());
        QVERIFY(screen.findChild<QWidget*>(QStringLiteral("velorinPromotion")));
    }

    void focusHistoryAsksForMoreRecordingsBelowThree_data()
    {
        QTest::addColumn<int>("earlier");
        // The number is what is missing up to three recordings: 3 - 2 = 1 with the singular
        // "session", 3 - 1 = 2 with the plural.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scoreAction");
        QTest::newRow("2 recordings") << 1 << QStringLiteral("1 more session with Velorin data needed for trend analysis.") << true;
        QTest::newRow("1 recording") << 0 << QStringLiteral("2 more sessions with Velorin data needed for trend analysis.") << true;
    }

    void focusHistoryAsksForMoreRecordingsBelowThree()
    {
        QFETCH(int, earlier);
        QFETCH(QString, text);
        QFETCH(bool, scoreAction);
        ScreenFixture f(earlier);
        FocusHistoryScreen screen(f.helper.get(), QStringLiteral("p1"), QStringLiteral("Ana"), std::nullopt, QStringLiteral("rec"));
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("focusHistoryEncouragement"))->text(), text);
        // The screen is never shown, so isVisible would be false whatever its state. isVisibleTo
        // asks whether the button would appear if the screen did.
        QCOMPARE(screen.findChild<QPushButton*>(QStringLiteral("focusHistoryScores"))->isVisibleTo(&screen), scoreAction);
        QVERIFY(!screen.findChild<QWidget*>(QStringLiteral("focusHistoryChart")));
    }

    void focusHistoryListsTheNewestFirstWithTheCurrentOneHighlighted()
    {
        ScreenFixture f(2);
        FocusHistoryScreen screen(f.helper.get(), QStringLiteral("p1"), QStringLiteral("Ana"), std::nullopt, QStringLiteral("rec"));
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        QVERIFY(screen.findChild<QWidget*>(QStringLiteral("focusHistoryChart")));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("focusHistoryBasedOn"))->text(), QStringLiteral("Based on 3 sessions"));
        QStringList order;
        QStringList highlighted;
        // Children come back in the order they were added, so this list reflects the order in
        // which the rows were built, newest first.
        for (QWidget* row : screen.findChildren<QWidget*>(QStringLiteral("focusHistoryRow"))) {
            order << row->property("sessionId").toString();
            if (row->property("highlighted").toBool()) {
                highlighted << row->property("sessionId").toString();
            }
        }
        QCOMPARE(order, QStringList({ QStringLiteral("rec"), QStringLiteral("old_1"), QStringLiteral("old_2") }));
        QCOMPARE(highlighted, QStringList { QStringLiteral("rec") });
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("focusHistorySessionsTitle"))->text(),
            QStringLiteral("Session History"));
        QVERIFY(inOneColour(
            screen.findChild<QLabel*>(QStringLiteral("focusHistorySessionsIcon"))->pixmap().toImage()));
        // The score overlay is switched from the header.
        auto* scores = screen.findChild<QPushButton*>(QStringLiteral("focusHistoryScores"));
        // The tooltip names what the next click will do, not the present state, so it reads "Show"
        // while the overlay is off.
        QCOMPARE(scores->toolTip(), QStringLiteral("Show score overlay"));
        // Its sign is the kit's painted star, faded while off and green while on, no character.
        const auto star = [](const QColor& colour) {
            return shell::kitIcon(shell::KitIcon::star, colour, 22).pixmap(22, 22).toImage();
        };
        QVERIFY(scores->text().isEmpty());
        QCOMPARE(scores->icon().pixmap(22, 22).toImage(), star(QColor(255, 255, 255, 138)));
        // The same button is read again after the click, so switching the overlay has to update it
        // in place and not replace it.
        QTest::mouseClick(scores, Qt::LeftButton);
        QVERIFY(screen.showScores());
        QCOMPARE(scores->toolTip(), QStringLiteral("Hide score overlay"));
        QCOMPARE(scores->icon().pixmap(22, 22).toImage(), star(QColor(0x4C, 0xAF, 0x50)));
        QCOMPARE(test::shownPictureCharacters(screen), QStringList());
    }

    void aFailingHistoryShowsTheEmptyState()
    {
        ScreenFixture f(2);
        // With the table renamed, a query that names sessions fails while the samples of all three
        // recordings stay in place. The empty state therefore comes from the error and not from a
        // lack of data.
        f.db->execute(QStringLiteral("ALTER TABLE sessions RENAME TO sessions_gone"));
        // Set up before the screen, so that messages from the very start of its load are caught.
        test::LogCapture log;
        FocusHistoryScreen screen(f.helper.get(), QStringLiteral("p1"), QStringLiteral("Ana"), std::nullopt, QString());
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        QVERIFY(log.contains(QStringLiteral("FocusHistory: Error loading history: ")));
        QVERIFY(screen.history().isEmpty());
        // A failed load counts as no recordings, so the text asks for 3 - 0 = 3 more.
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("focusHistoryEncouragement"))->text(),
            QStringLiteral("3 more sessions with Velorin data needed for trend analysis."));
        // Here the score button is hidden, unlike after a successful load with one or two
        // recordings, where it stays.
        QVERIFY(!screen.findChild<QPushButton*>(QStringLiteral("focusHistoryScores"))->isVisibleTo(&screen));
    }

    // The first column of a pattern table is 88 wide; a longer header such as the heart-rate elevation's
    // "Above session low" takes a second line there rather than being cut, at the screen's caption size.
    void patternTableHeadersStayWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    void patternTableHeadersStayWhole()
    {
        QFETCH(QSize, size);
        // Whether a header fits depends on the width of its letters, so the application's own
        // fonts must be in place before anything is laid out.
        QVERIFY(tarvex::shell::registerBundledFonts());
        const double caption = shell::ResponsiveMetrics::of(QSizeF(size)).captionFontSize();
        HeartElevationAnalysis elevation;
        elevation.shotCount = 10;
        elevation.analysedCount = 10;
        elevation.baselineBpm = 62;
        MeasureBucket bin;
        bin.label = QStringLiteral("+0-5 bpm");
        bin.shotCount = 10;
        bin.meanScore = 9.6;
        bin.meanDecimalScore = 10.1;
        elevation.buckets = { bin };
        // The card comes from the real builder, so the headers checked are the ones users see. The
        // analysis needs just enough to yield a card: ten shots, all in one bucket.
        const std::optional<PatternTableCard> card = buildHeartRateElevationCard(elevation, ScoringKind {});
        QVERIFY(card);
        QWidget window;
        window.resize(size);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new PatternTableView(*card, caption, &window));
        // The stretch takes up the spare height, so the table keeps the height it asks for and a
        // second header line gets no room by accident.
        column->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList clipped;
        // All faults are collected before the check, so one failure lists every cut text together.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(window)) {
            clipped << fault.detail;
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    void theAnalysisPdfGetsTheFocusScoreChart()
    {
        // Without points there is nothing to correlate, and the result is empty instead of a blank
        // chart.
        QVERIFY(!focusScoreReportAnalysis({}));
        QList<reports::session::FocusScorePoint> points;
        for (int i = 0; i < 6; ++i) {
            // The points run from (50, 9.5) to (75, 10.5) and lie on one rising line, 0.2 more
            // score for every 5 of focus. Their correlation is 1 apart from rounding, hence the
            // limit of 0.99 below.
            points.append({ 50.0 + 5 * i, 9.5 + 0.2 * i, false });
        }
        const auto analysis = focusScoreReportAnalysis(points);
        QVERIFY(analysis);
        // A PNG begins with the byte 0x89 and the letters PNG, so this shows that an encoded
        // picture was made. The hex escape ends before the P, which is no hex digit.
        QVERIFY(analysis->chart.startsWith("\x89PNG"));
        QVERIFY(analysis->correlation.r > 0.99);
        QCOMPARE(analysis->correlation.label, QStringLiteral("Strong positive"));
    }
};

// The test class is declared in a source file, so its moc output has to be included after it;
// without that include its meta-object would be undefined at link time.
TARVEX_TEST_MAIN(TestVelorinAnalysisScreen)
#include "tst_velorin_analysis_screen.moc"
