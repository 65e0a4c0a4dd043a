/*
 * Checks the rotation editor from its plain step functions up to a rotation pushed over a real
 * link. The first tests compare step lists as short texts. The next drive the editor alone in a
 * window, on preferences in a test home, pressing its named buttons and filling its dialogs. The
 * last ones run whole TV screens against a loopback controller server, where a playlist travels
 * from one TV's editor into the database, on to a second TV and back out through the controller's
 * panel. Much of the screen and the link settles in the event loop, so such results are waited
 * for, not read at once.
 */
#include "tv/ui/custom_rotation_editor.h"

#include "display_protocol/playlist_repo.h"
#include "lane_display/ui/controller_picker.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ui/push_playlist_dialog.h"
#include "range/display_link/ui/tv_displays_panel.h"
#include "range/display_link/ws_server.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tv/tv_preferences.h"
#include "tv/ui/tests/tv_display_rig.h"
#include "tv/ui/tv_main.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_view_chooser.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::range::TvDisplaysPanel;
using tarvex::test::waitUntil;
using tarvex::tv::test::shownChild;
using tarvex::tv::test::snackText;

namespace
{

// Joins a step's title and its seconds into one text, so a single comparison covers order, lanes
// and clamping. Lanes 1 to 10 shown for 20 seconds become "Lanes 1–10/20".
QStringList titlesOf(const QList<PlaylistStep>& steps)
{
    QStringList titles;
    for (const PlaylistStep& step : steps) {
        titles.append(rotationStepTitle(step) + QLatin1Char('/') + QString::number(step.durationSeconds));
    }
    return titles;
}

// Fills the open dialog's fields (by name) and presses its confirm button.
void fillAndConfirm(QWidget& window, const QString& dialog, const QList<std::pair<QString, QString>>& fields)
{
    // Fields left out of the list keep what the dialog put in them, so an empty list confirms the
    // prefilled values. A failed check ends this helper alone; the calling test runs on to its own
    // checks.
    for (const auto& [name, text] : fields) {
        QLineEdit* field = shownChild<QLineEdit>(window, name);
        QVERIFY2(field != nullptr, qPrintable(name));
        // Replaces the whole text instead of typing into it, so a prefilled value never mixes with
        // the new one.
        field->setText(text);
    }
    // The confirm button is found by the dialog's name with "Confirm" added, so the two names have
    // to change together.
    QPushButton* confirm = shownChild<QPushButton>(window, dialog + QStringLiteral("Confirm"));
    QVERIFY(confirm != nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
}

// The editor alone, on the TV's own preferences and without a link.
struct EditorRig {
    // The editor gets no link here, so the tests on this rig see what a TV without a controller
    // shows. The window is shown at once, because the visibility checks and the grabs need a shown
    // window.
    explicit EditorRig(QSize size = QSize(1280, 800))
        : preferences(home.filePath(QStringLiteral("tv.ini")))
    {
        window.resize(size);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        CustomRotationEditor::Inputs inputs;
        inputs.preferences = &preferences;
        // Both callbacks capture the rig itself, so a rig must stay where it was built and must
        // not be copied.
        inputs.start = [this](const TvPlaylist& playlist) { started.append(playlist); };
        inputs.back = [this] { ++backs; };
        // Short enough for a test to hold a row past it; longPressSaved holds for 120 ms and
        // depends on this being less.
        inputs.longPressMs = 50;
        // A minute, so that a message is still on screen when a test reads its text.
        inputs.snackMs = 60000;
        editor = new CustomRotationEditor(std::move(inputs), &window);
        column->addWidget(editor);
        window.show();
    }
    // Finds the button by object name, hidden or disabled ones too. A disabled button is still
    // clicked and ignores it, which the test of the empty editor uses.
    void click(const QString& name)
    {
        auto* button = window.findChild<QAbstractButton*>(name);
        QVERIFY2(button != nullptr, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Reads the preferences afresh, so a test sees what was really stored and not what the editor
    // holds in memory.
    QList<TvPlaylist> stored() { return loadSavedTvPlaylists(preferences); }
    void longPressSaved(int row)
    {
        QList<QFrame*> shown;
        // The saved rows can be rebuilt between two turns of the event loop, so the list is
        // collected anew on each try and holds no pointer from an earlier one. Hidden rows are
        // left out, so the index counts what the user sees.
        waitUntil([&] {
            shown.clear();
            for (QFrame* one : window.findChildren<QFrame*>(QStringLiteral("rotationSavedRow"))) {
                if (one->isVisible()) {
                    shown.append(one);
                }
            }
            return row < shown.size();
        });
        QVERIFY(row < shown.size());
        QTest::mousePress(shown.at(row), Qt::LeftButton);
        // The event loop has to run while the button is down, or the editor could not notice that
        // the hold has lasted. 120 ms against the rig's 50 leaves room for a slow machine.
        tarvex::test::spinFor(120);
        QTest::mouseRelease(shown.at(row), Qt::LeftButton);
    }

    // The order of these members matters. The home comes before the preferences, whose path is
    // taken from it, and both come before the window. Members are destroyed in reverse, so the
    // window and the editor inside it are gone before the preferences the editor points to.
    tarvex::test::TestHome home;
    tarvex::PreferenceStore preferences;
    QWidget window;
    CustomRotationEditor* editor = nullptr;
    QList<TvPlaylist> started;
    int backs = 0;
};

// Sets the seconds as given, without the editor's clamping, so a test can build a step of 0
// seconds that the dialogs would not write.
PlaylistStep viewStep(TvDisplayRole view, int seconds)
{
    PlaylistStep step;
    step.view = view;
    step.durationSeconds = seconds;
    return step;
}

// Listens on the loopback address alone. Port 0 lets the system pick a free one, so runs side by
// side do not collide; the real number has to be read from the server after it has started.
tarvex::range::WsServerSettings rotationLoopbackServer()
{
    tarvex::range::WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = 0;
    settings.discoveryPort = 0;
    return settings;
}

// A TV main screen with short seconds, in a window of its own, on the given controller port.
struct TvOnServer {
    TvOnServer(const tarvex::test::TestHome& home, const QString& file, quint16 port)
    {
        // Every wait is cut down so that a whole connection and rotation fit in a test.
        TvMainSettings settings;
        settings.controllerPort = port;
        settings.link.pingIntervalMs = 200;
        settings.link.watchdogIntervalMs = 100;
        settings.link.reconnectBaseMs = 40;
        settings.link.reconnectCapMs = 200;
        settings.handshakeRoundMs = 10;
        // A rotation second lasts 40 ms here, so a step of 5 seconds is shown for 5 × 40 = 200 ms.
        // The time limits in the rotation tests are worked out from this value.
        settings.secondMs = 40;
        settings.snackMs = 60000;
        settings.fullScreen = false;
        // Each TV gets a file of its own within the shared home. Two TVs on one file would share
        // their id and their saved playlists.
        settings.preferencesPath = home.filePath(file);
        window.resize(1280, 800);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        main = new TvMain(settings, &window);
        column->addWidget(main);
        window.show();
    }
    // Through the setup screen with its number to the view chooser, then to the editor.
    CustomRotationEditor* openEditor(int number)
    {
        // Each stage has to be reached before the next can be operated. A stage that does not come
        // in time gives a null pointer, which the calling test checks, so the failure is reported
        // there.
        if (!waitUntil([&] { return main->setupScreen() != nullptr && !main->setupScreen()->loading(); })) {
            return nullptr;
        }
        main->setupScreen()->selectNumber(number);
        main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        if (!waitUntil([&] { return main->state() == TvState::rolePicker; })) {
            return nullptr;
        }
        main->viewChooser()->activate(TvDisplayRole::custom);
        // Assigned inside the wait: while another screen is current the cast gives null and the
        // wait goes on. After a timeout the null from the last try is what is returned.
        CustomRotationEditor* editor = nullptr;
        waitUntil(
            [&] { return (editor = qobject_cast<CustomRotationEditor*>(main->currentScreen())) != nullptr; });
        return editor;
    }
    // The id the TV keeps in its own preferences; the tests use it to tell the controller which TV
    // to push to or to give a role.
    QString tvId() { return main->preferences().getString(QLatin1String(tv_keys::id)); }

    QWidget window;
    TvMain* main = nullptr;
};

} // namespace

// Each slot is a test, and a slot ending in _data supplies the rows for the slot of the same name.
// Tests that need a window or storage build their own rig and home, so none depends on what
// another left behind.
class tst_CustomRotationEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The application registers its faces, the colour emoji one among them, before its first
    // window. A face registered between two windows (the TV screen's own registration, here after
    // the editor alone was drawn) left the fonts already used without it, and the glyph marks of
    // the next editor were drawn as empty boxes on some runs.
    void initTestCase() { QVERIFY(tarvex::shell::registerBundledFonts()); }

    // The values of a row must follow the order of the columns. The single-lane rows carry a
    // perPage too, which the test does not pass on.
    void shortcutsBuildTheirSteps_data()
    {
        QTest::addColumn<bool>("pages");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("titles");
        // Pages start at 1, 11 and 21. The last would end at 30 but stops at lane 25, so it holds
        // five lanes.
        QTest::newRow("pages 1-25 by 10")
            << true << 1 << 25 << 10 << 20
            << QStringList { "Lanes 1–10/20", "Lanes 11–20/20", "Lanes 21–25/20" };
        QTest::newRow("pages backwards") << true << 5 << 3 << 10 << 20 << QStringList {};
        // A page size of 0 would never move on to the next lane; it is raised to 1, which gives a
        // page for each of the lanes 3, 4 and 5.
        QTest::newRow("pages of none count as one")
            << true << 3 << 5 << 0 << 20 << QStringList { "Lanes 3–3/20", "Lanes 4–4/20", "Lanes 5–5/20" };
        QTest::newRow("singles 2-4, duration clamped")
            << false << 2 << 4 << 0 << 1000 << QStringList { "Lane 2/300", "Lane 3/300", "Lane 4/300" };
        // Both limits at once: lanes -3 to 0 fall away and leave lane 1, and 3 seconds are raised
        // to 5.
        QTest::newRow("singles below lane 1") << false << -3 << 1 << 0 << 3 << QStringList { "Lane 1/5" };
        // The range starts above lane 999, so nothing is left of it. It must not collapse into a
        // step for lane 999.
        QTest::newRow("singles all out of bounds") << false << 1000 << 2000 << 0 << 15 << QStringList {};
    }

    void shortcutsBuildTheirSteps()
    {
        // QFETCH looks a column up by the variable's name, so these names and types have to match
        // the columns declared above.
        QFETCH(bool, pages);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, perPage);
        QFETCH(int, seconds);
        QFETCH(QStringList, titles);
        QCOMPARE(
            titlesOf(pages ? lanePageSteps(from, to, perPage, seconds) : singleLaneSteps(from, to, seconds)),
            titles);
    }

    void hugeShortcutsReturnAtOnce()
    {
        // The pages end at lane 999 and one lane a page still ends.
        const QList<PlaylistStep> pages = lanePageSteps(1, 1000000000, 0, 20);
        QCOMPARE(pages.size(), 999);
        QCOMPARE(rotationStepTitle(pages.last()), QStringLiteral("Lanes 999–999"));
        // The end is the largest int. A loop counting up to it would overflow, so the range has to
        // be cut to 999 before the steps are made.
        QCOMPARE(singleLaneSteps(1, 2147483647, 15).size(), 999);
        // 1 + 2147483647 does not fit an int, so the end of the page cannot be worked out with
        // that sum in int. The expected result is one page.
        QCOMPARE(lanePageSteps(1, 2147483647, 2147483647, 20).size(), 1);
    }

    // Each row names the button, the dialog it opens, the fields to fill and the texts for them.
    // Fields and texts are matched by position, so both lists need the same length.
    void stepDialogsReadAndClampTheirFields_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("leaderboard 3 s") << "rotationAddLeaderboard"
                                         << "rotationStepDialog" << QStringList { "rotationDuration" }
                                         << QStringList { "3" } << QStringList { "Leaderboard/5" };
        QTest::newRow("top 8 1000 s") << "rotationAddTop8"
                                      << "rotationStepDialog" << QStringList { "rotationDuration" }
                                      << QStringList { "1000" } << QStringList { "Top 8/300" };
        // Letters are no number, so the duration falls back to this dialog's 20 seconds and not to
        // the lower limit of 5.
        QTest::newRow("top 8 letters") << "rotationAddTop8"
                                       << "rotationStepDialog" << QStringList { "rotationDuration" }
                                       << QStringList { "abc" } << QStringList { "Top 8/20" };
        // A lane typed into the dialog is taken as it is, so lane 0 stays 0, while the shortcuts
        // cut their range to 1 to 999. The unreadable duration falls back to 15 here, not to the
        // 20 of the view steps.
        QTest::newRow("single lane 0, letters")
            << "rotationAddSingleLane"
            << "rotationSingleLaneDialog" << QStringList { "rotationLane", "rotationDuration" }
            << QStringList { "0", "abc" } << QStringList { "Lane 0/15" };
        // One multi-lane step keeps its lanes in the order typed, even backwards. The page
        // shortcut gives no steps for such a range.
        QTest::newRow("multi-lane backwards")
            << "rotationAddMultiLane"
            << "rotationMultiLaneDialog"
            << QStringList { "rotationFromLane", "rotationToLane", "rotationDuration" }
            << QStringList { "12", "5", "30" } << QStringList { "Lanes 12–5/30" };
        // A cleared duration gives 20 seconds, although the same dialog opens with 15 in the
        // field. The prefilled text and the fallback are two different values.
        QTest::newRow("all lanes, duration cleared")
            << "rotationAllLanes"
            << "rotationAllLanesDialog"
            << QStringList { "rotationFromLane", "rotationToLane", "rotationDuration" }
            << QStringList { "1", "3", "" } << QStringList { "Lane 1/20", "Lane 2/20", "Lane 3/20" };
        // Nothing per page counts as one lane per page, and 7 seconds lie within 5 to 300 and stay
        // as typed.
        QTest::newRow("lane pages, nothing per page")
            << "rotationLanePages"
            << "rotationLanePagesDialog"
            << QStringList { "rotationFromLane", "rotationToLane", "rotationPerPage", "rotationDuration" }
            << QStringList { "1", "2", "0", "7" } << QStringList { "Lanes 1–1/7", "Lanes 2–2/7" };
    }

    void stepDialogsReadAndClampTheirFields()
    {
        QFETCH(QString, row);
        QFETCH(QString, dialog);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, titles);
        EditorRig rig;
        rig.click(row);
        QList<std::pair<QString, QString>> values;
        for (int i = 0; i < fields.size(); ++i) {
            values.append({ fields.at(i), typed.at(i) });
        }
        fillAndConfirm(rig.window, dialog, values);
        QCOMPARE(titlesOf(rig.editor->steps()), titles);
        // The steps are there as soon as the button is pressed, but the dialog may take a little
        // longer to go, so its end is waited for.
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(rig.window) == nullptr; }));
    }

    void theAllLanesShortcutKeepsItsPrefilledTexts()
    {
        EditorRig rig;
        rig.click(QStringLiteral("rotationAllLanes"));
        QCOMPARE(shownChild<QLineEdit>(rig.window, QStringLiteral("rotationToLane"))->text(),
            QStringLiteral("30"));
        // Confirms without touching a field: lanes 1 to 30 with the prefilled 15 seconds give 30
        // steps.
        fillAndConfirm(rig.window, QStringLiteral("rotationAllLanesDialog"), {});
        QCOMPARE(rig.editor->steps().size(), 30);
        QCOMPARE(titlesOf(rig.editor->steps()).last(), QStringLiteral("Lane 30/15"));
        // The shown rows follow the steps: "step_<index>" rows with title and seconds.
        auto* list = rig.window.findChild<QListWidget*>(QStringLiteral("rotationSteps"));
        QCOMPARE(list->count(), 30);
        // Rows count from 0, so the thirtieth step is item 29 and its widget is named step_29.
        QWidget* last = list->itemWidget(list->item(29));
        QCOMPARE(last->objectName(), QStringLiteral("step_29"));
        QCOMPARE(last->findChild<QLabel*>(QStringLiteral("stepSubtitle"))->text(), QStringLiteral("15s"));
    }

    void withoutStepsNothingCanBeSavedOrStarted()
    {
        EditorRig rig(QSize(1000, 700));
        QCOMPARE(rig.editor->titleText(), QStringLiteral("CUSTOM ROTATION"));
        QVERIFY(!rig.window.findChild<QPushButton*>(QStringLiteral("rotationStart"))->isEnabled());
        QVERIFY(!rig.window.findChild<QPushButton*>(QStringLiteral("rotationClearAll"))->isEnabled());
        QVERIFY(!rig.window.findChild<QToolButton*>(QStringLiteral("rotationSave"))->isVisible());
        QVERIFY(!rig.window.findChild<QToolButton*>(QStringLiteral("rotationShare"))->isVisible());
        QVERIFY(!rig.window.findChild<QLabel*>(QStringLiteral("rotationSummary"))->isVisible());
        QVERIFY(rig.window.findChild<QWidget*>(QStringLiteral("rotationEmptyHint"))->isVisible());
        QVERIFY(rig.window.findChild<QLabel*>(QStringLiteral("rotationNoSaved"))->isVisible());
        // The button is disabled, so the click must not reach the start callback and the rig's
        // list stays empty.
        rig.click(QStringLiteral("rotationStart"));
        QVERIFY(rig.started.isEmpty());

        // One step is enough to turn the screen over: start and save become available, and the
        // summary adds up the durations, here the prefilled 20 seconds of a single step.
        rig.click(QStringLiteral("rotationAddTop8"));
        fillAndConfirm(rig.window, QStringLiteral("rotationStepDialog"), {});
        QVERIFY(rig.window.findChild<QPushButton*>(QStringLiteral("rotationStart"))->isEnabled());
        QVERIFY(rig.window.findChild<QToolButton*>(QStringLiteral("rotationSave"))->isVisible());
        // No link: no share.
        QVERIFY(!rig.window.findChild<QToolButton*>(QStringLiteral("rotationShare"))->isVisible());
        QCOMPARE(rig.window.findChild<QLabel*>(QStringLiteral("rotationSummary"))->text(),
            QStringLiteral("1 steps, 20s loop"));
        QVERIFY(!rig.window.findChild<QWidget*>(QStringLiteral("rotationEmptyHint"))->isVisible());
        rig.click(QStringLiteral("rotationClearAll"));
        QVERIFY(rig.editor->steps().isEmpty());
        QVERIFY(rig.window.findChild<QWidget*>(QStringLiteral("rotationEmptyHint"))->isVisible());
    }

    // The editor's view marks, its playlist signs and its share and delete buttons are the kit's
    // painted signs, each reading on its face: the TV's fonts drew picture characters in the emoji
    // face's colours or as empty boxes.
    void theEditorsMarksAreTheKitsSigns()
    {
        EditorRig rig;
        // Grabs the window over the widget's area and not the widget alone, so the background that
        // really lies behind the sign is in the picture. The picture starts at 0,0, so the area is
        // moved there before measuring.
        const auto drawnContrastOf = [&rig](QWidget* widget) {
            const QRect area(widget->mapTo(&rig.window, QPoint(0, 0)), widget->size());
            return tarvex::test::pictureContrastWithin(
                rig.window.grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
        };
        for (const QString& name : { QStringLiteral("rotationSign"), QStringLiteral("rotationEmptySign") }) {
            auto* sign = rig.window.findChild<QLabel*>(name);
            QVERIFY2(sign != nullptr && sign->isVisible(), qPrintable(name));
            QVERIFY(!sign->pixmap().isNull());
            QVERIFY2(drawnContrastOf(sign) >= 4.5, qPrintable(name));
        }
        for (const QString& name :
            { QStringLiteral("rotationAddLeaderboard"), QStringLiteral("rotationAddTop8"),
                QStringLiteral("rotationAddMultiLane"), QStringLiteral("rotationAddSingleLane") }) {
            auto* add = rig.window.findChild<QPushButton*>(name);
            QVERIFY2(!add->icon().isNull(), qPrintable(name));
            QVERIFY2(drawnContrastOf(add) >= 4.5, qPrintable(name));
        }
        // The share button is hidden without a link, so there is nothing drawn to measure. Its
        // icon and its empty text are checked instead.
        QVERIFY(!rig.window.findChild<QToolButton*>(QStringLiteral("rotationShare"))->icon().isNull());
        QVERIFY(rig.window.findChild<QToolButton*>(QStringLiteral("rotationShare"))->text().isEmpty());

        rig.click(QStringLiteral("rotationAddTop8"));
        fillAndConfirm(rig.window, QStringLiteral("rotationStepDialog"), {});
        QVERIFY(
            waitUntil([&] { return rig.window.findChild<QWidget*>(QStringLiteral("step_0")) != nullptr; }));
        QWidget* step = rig.window.findChild<QWidget*>(QStringLiteral("step_0"));
        // The new row needs a few turns of the event loop to be laid out and painted. A grab taken
        // before that could show an unfinished row.
        tarvex::test::spinFor(30);
        auto* mark = step->findChild<QLabel*>(QStringLiteral("stepSign"));
        QVERIFY(mark != nullptr && !mark->pixmap().isNull());
        QVERIFY2(drawnContrastOf(mark) >= 4.5, qPrintable(QString::number(drawnContrastOf(mark))));
        auto* remove = step->findChild<QToolButton*>(QStringLiteral("stepDelete"));
        QVERIFY(remove->text().isEmpty());
        QVERIFY(!remove->icon().isNull());
        QCOMPARE(remove->toolTip(), QStringLiteral("Delete"));
        QVERIFY2(drawnContrastOf(remove) >= 4.5, qPrintable(QString::number(drawnContrastOf(remove))));
        // Searches the whole window, now with a step row in it, so a picture character in a label
        // not named above is found too. The failure message lists what was found.
        QVERIFY2(tarvex::test::shownPictureCharacters(rig.window).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(rig.window).join(QLatin1Char('|'))));
    }

    // The setup card opens with the kit's painted TV sign in white, not a TV picture character.
    void theSetupCardShowsTheKitsTvSign()
    {
        tarvex::test::TestHome home;
        TvOnServer tv(home, QStringLiteral("setup.ini"), 1);
        // No server is started in this test; the setup screen has to finish loading and show its
        // card without one.
        QVERIFY(waitUntil(
            [&] { return tv.main->setupScreen() != nullptr && !tv.main->setupScreen()->loading(); }));
        QLabel* sign = nullptr;
        // The sign is looked up again on each try, because it may not exist yet when the screen
        // reports that it has loaded.
        QVERIFY(waitUntil([&] {
            sign = tv.main->setupScreen()->findChild<QLabel*>(QStringLiteral("tv_setup_icon"));
            return sign != nullptr && sign->isVisible();
        }));
        // An empty text together with a pixmap proves that the sign is a picture and not a
        // character drawn by a font.
        QVERIFY(sign->text().isEmpty());
        QVERIFY(!sign->pixmap().isNull());
        const QRect area(sign->mapTo(&tv.window, QPoint(0, 0)), sign->size());
        const double ratio = tarvex::test::pictureContrastWithin(
            tv.window.grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
        // The controller picker inside the card is the lane tablet's own part, checked with it.
        const auto* picker = tv.main->setupScreen()->findChild<tarvex::lane_display::ControllerPicker*>();
        const QStringList characters = tarvex::test::shownPictureCharacters(*tv.main->setupScreen(), picker);
        QVERIFY2(characters.isEmpty(), qPrintable(characters.join(QLatin1Char('|'))));
    }

    // Every card of the view chooser shows its kit sign in its accent, reading on the card.
    void theViewChooserCardsShowTheKitsSigns()
    {
        tarvex::test::TestHome home;
        // Declared before the TV, so the TV is destroyed first and the server outlives its
        // connection.
        tarvex::range::WsServer server(rotationLoopbackServer());
        server.startWsServer();
        // The port is read after the start, since the server asked for port 0 and has no real
        // number until it listens.
        TvOnServer tv(home, QStringLiteral("chooser.ini"), server.port());
        QVERIFY(waitUntil(
            [&] { return tv.main->setupScreen() != nullptr && !tv.main->setupScreen()->loading(); }));
        tv.main->setupScreen()->selectNumber(2);
        tv.main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return tv.main->state() == TvState::rolePicker; }));
        QWidget* chooser = tv.main->viewChooser();
        QVERIFY(waitUntil([&] { return chooser->isVisible(); }));
        tarvex::test::spinFor(30);
        const QList<QLabel*> signs = chooser->findChildren<QLabel*>(QStringLiteral("tv_card_sign"));
        // Compares with the list the chooser is built from, so a card without a sign fails here
        // and the loop below cannot pass by looking at too few.
        QCOMPARE(signs.size(), tarvex::tv::tvChooserCards().size());
        for (QLabel* sign : signs) {
            QVERIFY(!sign->pixmap().isNull());
            const QRect area(sign->mapTo(&tv.window, QPoint(0, 0)), sign->size());
            const double ratio = tarvex::test::pictureContrastWithin(
                tv.window.grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
            // The message carries the name of the sign's parent and the measured ratio, because
            // all the signs share one object name.
            QVERIFY2(ratio >= 4.5, qPrintable(sign->parentWidget()->objectName() + QString::number(ratio)));
        }
        const QStringList characters = tarvex::test::shownPictureCharacters(*chooser);
        QVERIFY2(characters.isEmpty(), qPrintable(characters.join(QLatin1Char('|'))));
    }

    void theSidePanelFollowsTheDisplaySize()
    {
        // Two separate rigs, as the width is checked for a window shown at its final size: 260
        // pixels at 1000 wide and 320 at 2560.
        EditorRig small(QSize(1000, 700));
        QCOMPARE(small.window.findChild<QWidget*>(QStringLiteral("rotationSidePanel"))->width(), 260);
        EditorRig large(QSize(2560, 1440));
        QCOMPARE(large.window.findChild<QWidget*>(QStringLiteral("rotationSidePanel"))->width(), 320);
    }

    void savingMatchesByIdAndDeletingForgetsTheLoadedPlaylist()
    {
        EditorRig rig;
        rig.click(QStringLiteral("rotationAddTop8"));
        fillAndConfirm(rig.window, QStringLiteral("rotationStepDialog"), {});
        // A blank name keeps the dialog open and saves nothing.
        rig.click(QStringLiteral("rotationSave"));
        // Two spaces count as blank. The dialog stays open, so the next call fills the same one
        // without pressing save again.
        fillAndConfirm(rig.window, QStringLiteral("rotationSaveDialog"),
            { { QStringLiteral("rotationName"), QStringLiteral("  ") } });
        QVERIFY(tarvex::test::openOverlay(rig.window) != nullptr);
        QVERIFY(rig.stored().isEmpty());
        // The spaces around the name are cut off before it is stored and shown, so the message,
        // the title and the stored entry all say "Day".
        fillAndConfirm(rig.window, QStringLiteral("rotationSaveDialog"),
            { { QStringLiteral("rotationName"), QStringLiteral(" Day ") } });
        QCOMPARE(snackText(rig.window), QStringLiteral("Saved \"Day\""));
        QCOMPARE(rig.editor->titleText(), QStringLiteral("Day"));
        QCOMPARE(rig.stored().size(), 1);
        const QString firstId = rig.stored().first().id.value();
        QCOMPARE(firstId.size(), 36);

        // A loaded playlist, cleared and refilled, is overwritten in place.
        rig.click(QStringLiteral("rotationClearAll"));
        // Clearing removes the steps but not the loaded playlist. Its id and name stay, and that
        // is what lets the next save replace the entry.
        QCOMPARE(rig.editor->titleText(), QStringLiteral("Day"));
        rig.click(QStringLiteral("rotationAddLeaderboard"));
        fillAndConfirm(rig.window, QStringLiteral("rotationStepDialog"),
            { { QStringLiteral("rotationDuration"), QStringLiteral("40") } });
        rig.click(QStringLiteral("rotationSave"));
        QCOMPARE(
            shownChild<QLineEdit>(rig.window, QStringLiteral("rotationName"))->text(), QStringLiteral("Day"));
        // Saves under the prefilled name. The store must still hold one entry with the first id,
        // now with the new step of 40 seconds in place of the old one.
        fillAndConfirm(rig.window, QStringLiteral("rotationSaveDialog"), {});
        QCOMPARE(rig.stored().size(), 1);
        QCOMPARE(rig.stored().first().id, std::optional<QString>(firstId));
        QCOMPARE(titlesOf(rig.stored().first().steps), QStringList { "Leaderboard/40" });

        // Deleting the loaded playlist forgets it; the steps stay.
        QCOMPARE(rig.editor->savedRows().size(), 1);
        // Holding the row opens the delete question instead of loading the playlist.
        rig.longPressSaved(0);
        QCOMPARE(shownChild<QLabel>(rig.window, QStringLiteral("rotationDeleteDialogText"))->text(),
            QStringLiteral("Delete \"Day\"?"));
        fillAndConfirm(rig.window, QStringLiteral("rotationDeleteDialog"), {});
        QVERIFY(rig.stored().isEmpty());
        // With the stored entry gone the editor must not keep its id, while the one step on screen
        // remains and can still be saved or started.
        QCOMPARE(rig.editor->loadedId(), std::nullopt);
        QCOMPARE(rig.editor->titleText(), QStringLiteral("CUSTOM ROTATION"));
        QCOMPARE(rig.editor->steps().size(), 1);
    }

    void theSameNameTwiceWithoutALoadedIdMakesTwoEntries()
    {
        tarvex::test::TestHome home;
        tarvex::PreferenceStore preferences(home.filePath(QStringLiteral("tv.ini")));
        TvPlaylist playlist;
        playlist.name = QStringLiteral("Same");
        // Both saves carry the same name and steps and differ in the id alone, so two entries
        // prove that the name plays no part in the match.
        playlist.steps = { viewStep(TvDisplayRole::top8, 20) };
        playlist.id = QStringLiteral("a");
        savePlaylistOnTv(preferences, playlist);
        playlist.id = QStringLiteral("b");
        savePlaylistOnTv(preferences, playlist);
        // The second step marks the newer version of "a". Finding two steps at position 0 shows
        // that the entry was replaced where it stood and not moved behind "b".
        playlist.steps.append(viewStep(TvDisplayRole::leaderboard, 20));
        playlist.id = QStringLiteral("a");
        savePlaylistOnTv(preferences, playlist);
        const QList<TvPlaylist> stored = loadSavedTvPlaylists(preferences);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).id, std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(stored.at(0).steps.size(), 2);
        deletePlaylistOnTv(preferences, QStringLiteral("a"));
        QCOMPARE(loadSavedTvPlaylists(preferences).size(), 1);
        // An unreadable list gives way to the new playlist alone.
        preferences.setString(QLatin1String(tv_keys::savedPlaylists), QStringLiteral("{broken"));
        // The playlist still holds the id "a" and both steps. The broken text can't be read as a
        // list, so the save starts a new one and the count is 1.
        savePlaylistOnTv(preferences, playlist);
        QCOMPARE(loadSavedTvPlaylists(preferences).size(), 1);
    }

    void aPlaylistOnBothSidesShowsOnceAsTheTvs()
    {
        TvPlaylist mine;
        mine.id = QStringLiteral("shared");
        mine.name = QStringLiteral("Mine");
        // A copy, so both have the id "shared". The different names show which of the two was
        // kept.
        TvPlaylist theirs = mine;
        theirs.name = QStringLiteral("Theirs");
        TvPlaylist other;
        other.id = QStringLiteral("other");
        // A playlist without an id can't match one on the TV, so it is listed as well. The rows
        // are Mine, other and this one, three in all.
        TvPlaylist noId;
        const QList<SavedRotation> rows = mergedSavedRotations({ mine }, { theirs, other, noId });
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).playlist.name, std::optional<QString>(QStringLiteral("Mine")));
        QVERIFY(!rows.at(0).fromController);
        QVERIFY(rows.at(1).fromController);
        QCOMPARE(rows.at(1).playlist.id, std::optional<QString>(QStringLiteral("other")));
        // With nothing on the TV the same controller playlist is shown, so it was left out above
        // because of the shared id and for no other reason.
        QCOMPARE(mergedSavedRotations({}, { theirs }).first().playlist.name,
            std::optional<QString>(QStringLiteral("Theirs")));
    }

    void startStoresTheStepsAndHandsThePlaylistOn()
    {
        EditorRig rig;
        rig.click(QStringLiteral("rotationLanePages"));
        // Only the last lane is typed. The prefilled first lane 1, 10 lanes per page and 20
        // seconds give the pages 1–10 and 11–12.
        fillAndConfirm(rig.window, QStringLiteral("rotationLanePagesDialog"),
            { { QStringLiteral("rotationToLane"), QStringLiteral("12") } });
        // A drop moves the row in the list's model; the steps follow it and the rows are redrawn.
        auto* list = rig.window.findChild<QListWidget*>(QStringLiteral("rotationSteps"));
        // Moves the row through the model, as a drop does, so no mouse drag has to be played. The
        // steps must have followed by the time the call returns.
        QVERIFY(list->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
        QCOMPARE(titlesOf(rig.editor->steps()), QStringList({ "Lanes 11–12/20", "Lanes 1–10/20" }));
        // The row widgets are made anew after the move and may be missing for a moment, so the
        // widget is checked for null on each try.
        QVERIFY(waitUntil([&] {
            QWidget* first = list->itemWidget(list->item(0));
            return first
                && first->findChild<QLabel*>(QStringLiteral("stepTitle"))->text()
                == QStringLiteral("Lanes 11–12");
        }));
        rig.click(QStringLiteral("rotationStart"));
        QCOMPARE(rig.started.size(), 1);
        QCOMPARE(titlesOf(rig.started.first().steps), titlesOf(rig.editor->steps()));
        // Start also writes the steps to the preferences, under a key apart from the saved
        // playlists. They are read back as text and parsed, so the stored form is tested as well.
        QCOMPARE(tvPlaylistFromStepsJson(
                     tarvex::parseJson(rig.preferences.getString(QLatin1String(tv_keys::playlist))))
                     .stepCount(),
            2);
        rig.click(QStringLiteral("rotationBack"));
        QCOMPARE(rig.backs, 1);
    }

    // Two TVs on one real controller: A composes, saves, shares; B lists the shared playlist; the
    // controller's panel pushes it to B, which runs it until the controller assigns a role.
    void aSharedRotationReachesAnotherTvThroughThePanel()
    {
        // The home, the database, the repository and the server are declared in the order in which
        // each needs the one before. Leaving the test takes them down in reverse, after the TVs
        // that use the server.
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper(
            tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        PlaylistRepo repo(helper);
        tarvex::range::WsServer server(rotationLoopbackServer());
        // Set before the server starts, so the library is there when the first TV connects.
        server.setPlaylistRepo(&repo);
        server.startWsServer();

        TvOnServer tvA(home, QStringLiteral("a.ini"), server.port());
        CustomRotationEditor* editor = tvA.openEditor(1);
        QVERIFY(editor != nullptr);
        QVERIFY(editor->savedRows().isEmpty());
        QTest::mouseClick(
            tvA.window.findChild<QPushButton*>(QStringLiteral("rotationLanePages")), Qt::LeftButton);
        // 25 lanes at 10 per page give three pages, and the 3 seconds typed are raised to 5. The
        // short steps keep the rotation at the end of the test quick.
        fillAndConfirm(tvA.window, QStringLiteral("rotationLanePagesDialog"),
            { { QStringLiteral("rotationToLane"), QStringLiteral("25") },
                { QStringLiteral("rotationDuration"), QStringLiteral("3") } });
        QCOMPARE(
            titlesOf(editor->steps()), QStringList({ "Lanes 1–10/5", "Lanes 11–20/5", "Lanes 21–25/5" }));
        QTest::mouseClick(
            tvA.window.findChild<QPushButton*>(QStringLiteral("rotationAddTop8")), Qt::LeftButton);
        fillAndConfirm(tvA.window, QStringLiteral("rotationStepDialog"),
            { { QStringLiteral("rotationDuration"), QStringLiteral("1000") } });
        QCOMPARE(editor->steps().last().durationSeconds, 300);
        // Item 3 is the fourth row, the Top 8 step added after the three pages. Deleting it leaves
        // a rotation made of lane pages alone.
        auto* steps = editor->findChild<QListWidget*>(QStringLiteral("rotationSteps"));
        QTest::mouseClick(
            steps->itemWidget(steps->item(3))->findChild<QToolButton*>(QStringLiteral("stepDelete")),
            Qt::LeftButton);
        QVERIFY(waitUntil([&] { return editor->steps().size() == 3; }));

        editor->openSaveDialog();
        fillAndConfirm(tvA.window, QStringLiteral("rotationSaveDialog"),
            { { QStringLiteral("rotationName"), QStringLiteral("Pages") } });
        QCOMPARE(loadSavedTvPlaylists(tvA.main->preferences()).size(), 1);
        // The share button needs both steps and a live link, and the link may come up a little
        // later, so its appearance is waited for.
        QVERIFY(waitUntil(
            [&] { return editor->findChild<QToolButton*>(QStringLiteral("rotationShare"))->isVisible(); }));
        QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("rotationShare")), Qt::LeftButton);
        QCOMPARE(shownChild<QLineEdit>(tvA.window, QStringLiteral("rotationName"))->text(),
            QStringLiteral("Pages"));
        fillAndConfirm(tvA.window, QStringLiteral("rotationShareDialog"),
            { { QStringLiteral("rotationName"), QStringLiteral("Hall pages") } });
        // Sharing goes over the link, so the message comes some time after the click. Once it is
        // there, the database can be read.
        QVERIFY(waitUntil(
            [&] { return snackText(tvA.window) == QStringLiteral("Saved to Controller: Hall pages"); }));
        const QString dbFile = home.filePath(QStringLiteral("tarvex.db"));
        // Reads the file with a separate tool and not through the repository, so the check covers
        // what was really written: the new name and three steps.
        QCOMPARE(tarvex::test::sqliteRead(
                     dbFile, QStringLiteral("SELECT name, json_array_length(stepsJson) FROM tv_playlists")),
            QStringLiteral("Hall pages|3"));
        // The share kept the id the TV saved it under.
        QCOMPARE(tarvex::test::sqliteRead(dbFile, QStringLiteral("SELECT id FROM tv_playlists")),
            editor->loadedId().value());
        // A leaves its editor but stays connected, which is why the panel further down waits for
        // two TVs.
        tvA.main->backToRoleChooser();

        TvOnServer tvB(home, QStringLiteral("b.ini"), server.port());
        CustomRotationEditor* other = tvB.openEditor(2);
        QVERIFY(other != nullptr);
        // B starts on a preferences file of its own with nothing saved in it. The one row has to
        // come from the controller over the link.
        QVERIFY(waitUntil([&] { return other->savedRows().size() == 1; }));
        QVERIFY(other->savedRows().first().fromController);
        QCOMPARE(
            other->savedRows().first().playlist.name, std::optional<QString>(QStringLiteral("Hall pages")));
        other->loadSaved(0);
        // The steps come back in order and with their durations, after the way through the link,
        // the database and the link again.
        QCOMPARE(titlesOf(other->steps()), QStringList({ "Lanes 1–10/5", "Lanes 11–20/5", "Lanes 21–25/5" }));

        QWidget controller;
        controller.resize(600, 600);
        auto* panel = new TvDisplaysPanel(&server, &controller);
        controller.show();
        QVERIFY(waitUntil([&] { return panel->rowTvIds().size() == 2; }));
        // Starts the push for B alone. The library holds a single playlist, so the one pick button
        // found belongs to "Hall pages".
        panel->openPushPlaylistFlow(tvB.tvId());
        auto* pick = shownChild<QPushButton>(controller, QStringLiteral("pushPlaylistPick"));
        QVERIFY(pick != nullptr);
        QTest::mouseClick(pick, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return tvB.main->rotation().has_value(); }));
        QCOMPARE(tvB.main->state(), TvState::display);
        // A pushed rotation begins with its first step, a lane page, so the role shown is the
        // multi-lane view.
        QCOMPARE(tvB.main->rotationIndex(), 0);
        QCOMPARE(tvB.main->shownRole(), std::optional<TvDisplayRole>(TvDisplayRole::multiLane));
        // Each 5 s step (of 40 ms seconds) runs its time before the next.
        QElapsedTimer clock;
        // The clock starts when the first step is already seen running, so a little of its 5 × 40
        // = 200 ms has passed. The limit of 150 ms leaves 50 ms for that.
        clock.start();
        QVERIFY(waitUntil([&] { return tvB.main->rotationIndex() == 1; }));
        QVERIFY(clock.elapsed() >= 150);
        QVERIFY(waitUntil([&] { return tvB.main->rotationIndex() == 2; }));
        // The rotation starts over after its last step. Three steps take about 600 ms, and the
        // limit for the whole round is 3 × 150 = 450.
        QVERIFY(waitUntil([&] { return tvB.main->rotationIndex() == 0; }));
        QVERIFY(clock.elapsed() >= 3 * 150);

        // A role given by the controller takes the place of the rotation: the rotation is dropped
        // and the view changes to the one assigned.
        server.tvSessions().assignTvRole(tvB.tvId(), TvRole::top8);
        QVERIFY(waitUntil([&] { return !tvB.main->rotation().has_value(); }));
        QCOMPARE(tvB.main->shownRole(), std::optional<TvDisplayRole>(TvDisplayRole::top8));
        server.stopWsServer();
    }

    void aStepBelowASecondPushedFromTheLibraryRunsOneSecond()
    {
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper(
            tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        PlaylistRepo repo(helper);
        TvPlaylist quick;
        // Saved straight into the library, past the editor's lower limit of 5 seconds, so steps of
        // 0 seconds really reach the TV.
        quick.steps = { viewStep(TvDisplayRole::top8, 0), viewStep(TvDisplayRole::leaderboard, 0) };
        // Runs the save to its end before the server starts, so the push below finds the playlist
        // in the library.
        QVERIFY(tarvex::storage::test::run(repo.saveTvPlaylistRow(quick, QStringLiteral("Quick")))
                    ->value.has_value());
        tarvex::range::WsServer server(rotationLoopbackServer());
        server.setPlaylistRepo(&repo);
        server.startWsServer();
        TvOnServer tv(home, QStringLiteral("tv.ini"), server.port());
        // Used here to bring the TV through setup and onto the controller; the editor itself plays
        // no part in this test.
        QVERIFY(tv.openEditor(3) != nullptr);
        QWidget controller;
        auto* panel = new TvDisplaysPanel(&server, &controller);
        controller.show();
        QVERIFY(waitUntil([&] { return panel->rowTvIds().size() == 1; }));
        panel->openPushPlaylistFlow(tv.tvId());
        QTest::mouseClick(
            shownChild<QPushButton>(controller, QStringLiteral("pushPlaylistPick")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return tv.main->rotation().has_value(); }));
        // Steps of 0 seconds would pass in no time. Counted as one second of 40 ms each, the two
        // take about 80 ms, and the limit of 60 allows for a late start of the clock.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(waitUntil([&] { return tv.main->rotationIndex() == 1; }));
        QVERIFY(waitUntil([&] { return tv.main->rotationIndex() == 0; }));
        // Two steps of one 40 ms second each.
        QVERIFY(clock.elapsed() >= 60);
        server.stopWsServer();
    }
};

// The test class is declared in this source file, so the moc output has to be included below it,
// where the class is already known.
TARVEX_TEST_MAIN(tst_CustomRotationEditor)
#include "tst_custom_rotation_editor.moc"
