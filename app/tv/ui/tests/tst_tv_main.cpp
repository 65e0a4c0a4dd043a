/*
 * Runs a whole TV main screen in a shown window against a controller end on loopback, and checks
 * what it shows, stores and logs. The usual path is setup screen, number 5, connection, view
 * chooser, display; from there frames are sent through the server and the screen is expected to
 * follow. The real server serves the ordinary cases, a scripted socket end the silent and the
 * refusing controller. Preferences live in a TestHome, so a second rig on the same home acts as a
 * restart of the TV. Links and timers need a turning event loop: changes are awaited with
 * waitUntil, and spinFor is for stretches in which nothing may change.
 */
#include "tv/ui/tv_main.h"

#include "range/display_link/tv_client.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tv/ui/tests/tv_display_rig.h"
#include "tv/ui/tv_finals_board.h"
#include "tv/ui/tv_leaderboard_view.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_top8_view.h"
#include "tv/ui/tv_ui_kit.h"
#include "tv/ui/tv_view_chooser.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// A controller end that answers a TV's hello with one scripted frame, or with nothing.
class TvScriptedController : public QObject
{
public:
    // An empty reply makes a controller that accepts the connection but leaves each hello
    // unanswered, which is how the handshake timeout is reached.
    explicit TvScriptedController(std::optional<Json> reply)
        : m_server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
        , m_reply(std::move(reply))
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; port() reads
        // back the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* socket = m_server.nextPendingConnection()) {
                // The server does not own the sockets it hands out, so each becomes a child of
                // this object and goes when it goes.
                socket->setParent(this);
                // Counted on connecting, before any hello arrives, so that repeated attempts show
                // even when the controller stays silent.
                ++m_connections;
                connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
                    // With exceptions turned off, text that is not JSON gives a discarded value,
                    // which fails the is_object test below. That test has to come first, because
                    // value() throws on anything but an object.
                    const Json frame = Json::parse(text.toStdString(), nullptr, false);
                    if (frame.is_object() && frame.value("type", std::string()) == "hello" && m_reply) {
                        socket->sendTextMessage(QString::fromStdString(m_reply->dump()));
                    }
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QWebSocketServer m_server;
    std::optional<Json> m_reply;
    // Connections since the start; closing one does not lower it, so an unchanged number means
    // that no new attempt was made.
    int m_connections = 0;
};

// The rig's settings, with the leaderboard scrolling fast.
TvMainSettings tvMainRigSettings(const tarvex::test::TestHome& home, quint16 port, int secondMs)
{
    // secondMs is the length of one of the TV's seconds in real milliseconds: at 40, a ten-second
    // banner is over in 400 ms.
    TvMainSettings settings = tarvex::tv::test::tvMainTestSettings(home, port, secondMs);
    settings.scroll.tickMs = 5;
    return settings;
}

// A TV main screen in a shown window of its own.
struct TvMainRig {
    // Everything that has to survive a restart lies in the home, which the caller owns; building a
    // second rig on it finds the preferences the first one left.
    explicit TvMainRig(const tarvex::test::TestHome& home, quint16 port, int secondMs = 40)
    {
        window.resize(1280, 800);
        auto* column = new QVBoxLayout(&window);
        // Without margins the main screen gets the full 1280 by 800 of the window.
        column->setContentsMargins(0, 0, 0, 0);
        // The window is the parent and deletes the main screen, so the plain pointer is never
        // deleted here.
        main = new TvMain(tvMainRigSettings(home, port, secondMs), &window);
        column->addWidget(main);
        // Shown for real, since isVisible() is false for every child of a hidden window and
        // several tests ask for it.
        window.show();
    }
    QString snack() { return tarvex::tv::test::snackText(window); }
    // The setup screen is null while another state is on screen, and it loads after it appears, so
    // both have to be asked before it is used.
    bool setupLoaded() { return main->setupScreen() != nullptr && !main->setupScreen()->loading(); }
    // The id the TV keeps in its preferences is also the one by which the server finds it when a
    // role is assigned.
    QString tvId() { return main->preferences().getString(QLatin1String(tv_keys::id)); }

    QWidget window;
    TvMain* main = nullptr;
};

// The real display link server on loopback and a TV main screen pointed at it.
struct TvMainOnServer {
    explicit TvMainOnServer(int secondMs = 40)
        : server(tarvex::tv::test::tvLoopbackServer())
    {
        // The server has to be listening before the rig is made, as the rig needs its port; that
        // is why the rig is a pointer filled in here and not a plain member.
        server.startWsServer();
        rig = std::make_unique<TvMainRig>(home, server.port(), secondMs);
    }
    ~TvMainOnServer() { server.stopWsServer(); }

    tarvex::test::TestHome home;
    tarvex::range::WsServer server;
    // Declared last and therefore destroyed first: the TV goes while the server object and the
    // home still exist.
    std::unique_ptr<TvMainRig> rig;
};

Json tvFinalist(const char* name, int lane, double total, std::optional<int> finalRank = std::nullopt)
{
    // A finalist counts as eliminated only with a rank below second place: no rank, 1 and 2 give
    // false, 3 gives true. The has_value test guards the dereference after it.
    Json entry { { "name", name }, { "lane", lane }, { "cumulative", total }, { "shotsFired", 12 },
        { "lastShot", 10.1 }, { "eliminated", finalRank.has_value() && *finalRank > 2 } };
    // Without a rank the key is left out altogether, not sent as null, as in a final still under
    // way.
    if (finalRank) {
        entry["finalRank"] = *finalRank;
    }
    return entry;
}

Json tvStandingsState()
{
    // Twelve shots fired and the window closed: the combination for which the board writes
    // "Standings after 12 shots".
    return Json { { "stage", "singles" }, { "shotNumber", 12 }, { "windowOpen", false },
        { "ranking", Json::array({ tvFinalist("Ada", 3, 124.5), tvFinalist("Bea", 5, 123.9) }) } };
}

Json tvChampionState()
{
    // The champion object carries names alone. The lane 3 and last shot 10.1 that the hold is
    // compared with stand only in the ranking entries, so the TV has to look Ada up there.
    Json state { { "stage", "complete" }, { "shotNumber", 24 }, { "windowOpen", false }, { "holdSeconds", 6 },
        { "champion", Json { { "goldName", "Ada" }, { "silverName", "Bea" } } },
        { "ranking", Json::array({ tvFinalist("Ada", 3, 250.1, 1), tvFinalist("Bea", 5, 249.0, 2) }) } };
    return state;
}

} // namespace

// QTest runs the private slots as tests, each with its own home and server, so none depends on
// what another stored. The plain private methods are steps they share and are not run by
// themselves.
class tst_TvMain : public QObject
{
    Q_OBJECT

private:
    // Through the setup screen with number 5 to the view chooser.
    void connectAsNumberFive(TvMainRig& rig)
    {
        // Loading needs the event loop, so a choice made straight after construction would come
        // before the screen is ready.
        QVERIFY(waitUntil([&] { return rig.setupLoaded(); }));
        rig.main->setupScreen()->selectNumber(5);
        // Only the address is chosen here; the port comes from the rig's settings.
        rig.main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        // The view chooser opens once the controller has accepted the TV, so this also proves the
        // registration.
        QVERIFY(waitUntil([&] { return rig.main->state() == TvState::rolePicker; }));
    }

    // On to the display of a role chosen in the view chooser.
    void showRole(TvMainRig& rig, TvDisplayRole role)
    {
        connectAsNumberFive(rig);
        // The same entry a press on the chooser's card would lead to; the display opens after the
        // event loop has turned, hence the wait.
        rig.main->viewChooser()->activate(role);
        QVERIFY(waitUntil([&] { return rig.main->state() == TvState::display; }));
    }

private Q_SLOTS:
    void aManualConnectionAsksForAViewAndFinalsWaits()
    {
        tarvex::test::TestHome home;
        // Has to exist before the TV connects, or the registration line would be written with
        // nobody listening.
        tarvex::test::LogCapture log;
        tarvex::range::WsServer server(tarvex::tv::test::tvLoopbackServer());
        server.startWsServer();
        TvMainRig rig(home, server.port());
        QVERIFY(waitUntil([&] { return rig.setupLoaded(); }));
        // Number 0 means that none is chosen, as on this first start with an empty home.
        QCOMPARE(rig.main->setupScreen()->selectedNumber(), 0);
        QVERIFY(rig.main->setupScreen()->discoveryRunning());

        // With number 0 the screen refuses by itself: a snack appears and no link is even created.
        rig.main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        QCOMPARE(rig.snack(), QStringLiteral("Please select a TV number first"));
        QVERIFY(!rig.main->link());

        connectAsNumberFive(rig);
        QVERIFY(log.contains(QStringLiteral("TV registered: TV Display #5")));
        // Number, address and the auto-connect flag are what the next start reads to connect
        // without asking; the last role, stored further down, lets it skip the chooser as well.
        QCOMPARE(rig.main->preferences().getInt(QLatin1String(tv_keys::number)), 5);
        QCOMPARE(
            rig.main->preferences().getString(QLatin1String(tv_keys::serverIp)), QStringLiteral("127.0.0.1"));
        QVERIFY(rig.main->preferences().getBool(QLatin1String(tv_keys::autoConnect)));

        rig.main->viewChooser()->activate(TvDisplayRole::finals);
        // The board is waited for together with the state, because the next lines dereference it.
        QVERIFY(waitUntil([&] { return rig.main->state() == TvState::display && rig.main->finalsBoard(); }));
        QCOMPARE(rig.main->finalsBoard()->screen(), FinalsScreen::waiting);
        QVERIFY(rig.main->finalsBoard()->shownTexts().contains(
            QStringLiteral("Waiting for the final to begin…")));
        QCOMPARE(
            rig.main->preferences().getString(QLatin1String(tv_keys::lastRole)), QStringLiteral("finals"));
    }

    void aStoredRoleConnectsAtOnceOnTheNextStart()
    {
        tarvex::test::TestHome home;
        tarvex::range::WsServer server(tarvex::tv::test::tvLoopbackServer());
        server.startWsServer();
        {
            // Lives in a block of its own, so that leaving it closes the window and the link like
            // a TV being switched off.
            TvMainRig first(home, server.port());
            connectAsNumberFive(first);
            first.main->viewChooser()->activate(TvDisplayRole::finals);
            QVERIFY(waitUntil([&] { return first.main->state() == TvState::display; }));
        }
        // Both rigs have the same stored id and number. Waiting for the server to drop the first
        // keeps the second from registering while the first is still counted.
        QVERIFY(waitUntil([&] { return server.tvClientCount() == 0; }));
        TvMainRig again(home, server.port());
        // Nothing is pressed on this rig: the display can only come from the stored preferences.
        QVERIFY(
            waitUntil([&] { return again.main->state() == TvState::display && again.main->finalsBoard(); }));
        QVERIFY(!again.main->setupScreen());
        QCOMPARE(again.main->link()->tvNumber(), 5);
    }

    void noRoleAssignedGoesBackToSetupAndStopsAutoConnect()
    {
        tarvex::test::TestHome home;
        tarvex::test::LogCapture log;
        TvScriptedController silent(std::nullopt);
        TvMainRig rig(home, silent.port());
        connectAttempt(rig);
        QVERIFY(
            waitUntil([&] { return log.contains(QStringLiteral("[TvMain] Handshake timeout after 5s")); }));
        QCOMPARE(rig.main->state(), TvState::config);
        QCOMPARE(rig.snack(), QStringLiteral("Could not connect to Controller at 127.0.0.1"));
        // The default passed is true, so a missing key would fail here; the flag must really have
        // been stored as false.
        QVERIFY(!rig.main->preferences().getBool(QLatin1String(tv_keys::autoConnect), true));
        QVERIFY(rig.main->link()->stopped());
        // The count is taken after the link has stopped, and 300 ms without a new connection show
        // that it does not retry in the background.
        const int connections = silent.connections();
        spinFor(300);
        QCOMPARE(silent.connections(), connections);

        // A second TV on the same home stands for the restart: with the flag off it stays on the
        // setup screen and searches.
        TvMainRig restarted(home, silent.port());
        QVERIFY(waitUntil([&] { return restarted.setupLoaded(); }));
        QVERIFY(!restarted.main->link());
        QVERIFY(restarted.main->setupScreen()->discoveryRunning());
        QVERIFY(restarted.main->setupScreen()->autoConnectCaptionShown());
        // A timeout keeps the number, so the user need only connect again. A rejected number, by
        // contrast, is set back to 0.
        QCOMPARE(restarted.main->setupScreen()->selectedCaption(), QStringLiteral("TV #5"));
    }

    void aTakenNumberGivesOneSnackAndNoAutoConnect()
    {
        tarvex::test::TestHome home;
        tarvex::test::LogCapture log;
        // Number 5 is both the one asked for and the one listed as taken, so the answer is a plain
        // refusal of the TV's choice.
        TvScriptedController taken(Json { { "type", "number_rejected" }, { "requestedNumber", 5 },
            { "takenNumbers", Json::array({ 5 }) } });
        TvMainRig rig(home, taken.port());
        connectAttempt(rig);
        QVERIFY(waitUntil([&] { return !rig.snack().isEmpty(); }));
        QCOMPARE(rig.snack(), QStringLiteral("TV #5 is taken. Please pick another number."));
        QCOMPARE(rig.main->state(), TvState::config);
        // The default of -1 tells a stored 0 from a missing key: the taken number was overwritten,
        // not just left unsaved.
        QCOMPARE(rig.main->preferences().getInt(QLatin1String(tv_keys::number), -1), 0);
        // Past the whole handshake window: the rejection was the only word.
        spinFor(900);
        QCOMPARE(rig.snack(), QStringLiteral("TV #5 is taken. Please pick another number."));
        // The rejection has to end the handshake wait; if that ran on, its "Could not connect"
        // snack would replace the useful one.
        QVERIFY(!log.contains(QStringLiteral("Handshake timeout")));

        TvMainRig restarted(home, taken.port());
        QVERIFY(waitUntil([&] { return restarted.setupLoaded(); }));
        QVERIFY(!restarted.main->link());
        QCOMPARE(restarted.main->setupScreen()->selectedNumber(), 0);
    }

    void theControllerAssigningARoleOpensTheDisplay()
    {
        TvMainOnServer on;
        tarvex::range::WsServer& server = on.server;
        TvMainRig& rig = *on.rig;
        connectAsNumberFive(rig);
        // The chooser is still open and nobody presses it. The server's TvRole has to arrive as
        // the matching TvDisplayRole of the screen.
        server.tvSessions().assignTvRole(rig.tvId(), TvRole::finals);
        QVERIFY(waitUntil([&] { return rig.main->state() == TvState::display; }));
        QCOMPARE(rig.main->shownRole(), std::optional<TvDisplayRole>(TvDisplayRole::finals));
        QVERIFY(rig.main->finalsBoard() != nullptr);
    }

    void backToSetupDisconnectsForGood()
    {
        TvMainOnServer on;
        tarvex::range::WsServer& server = on.server;
        TvMainRig& rig = *on.rig;
        connectAsNumberFive(rig);
        QVERIFY(waitUntil([&] { return server.tvClientCount() == 1; }));
        // Caught as the count changes: the new setup screen's auto-connect can register the TV again
        // within the same pass of the event loop that closed the old link.
        int fewest = server.tvClientCount();
        // Context of the connection below. Declared after the server and after fewest, it is
        // destroyed before both, which cuts the connection before the lambda's references could
        // dangle when the server shuts down.
        QObject watcher;
        QObject::connect(&server, &tarvex::range::WsServer::changed, &watcher,
            [&] { fewest = std::min(fewest, server.tvClientCount()); });
        {
            // The chooser's Back to Main Menu leads with the kit's painted house in its words' ink.
            auto* menu
                = rig.main->viewChooser()->findChild<QPushButton*>(QStringLiteral("tv_chooser_main_menu"));
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->text(), QStringLiteral("Back to Main Menu"));
            // The expected icon is painted at the button's own icon size, so the two pictures can
            // be compared pixel by pixel.
            const int side = menu->iconSize().width();
            QCOMPARE(menu->icon().pixmap(QSize(side, side)).toImage(),
                tarvex::shell::kitIcon(tarvex::shell::KitIcon::house, tvFaded(Qt::white, 0.7), side)
                    .pixmap(side, side)
                    .toImage());
        }
        rig.main->viewChooser()->findChild<QPushButton*>(QStringLiteral("tv_back_to_setup"))->click();
        // Checked without a wait: click() runs its handlers before it returns, so the state has
        // already changed.
        QCOMPARE(rig.main->state(), TvState::config);
        QVERIFY(waitUntil([&] { return fewest == 0; }));
        // The setup screen opens anew and, with auto-connect on, connects again at once.
        QVERIFY(waitUntil([&] { return rig.main->state() == TvState::rolePicker; }));
    }

    void aDroppedLinkShowsTheOverlayUntilTheFirstMessage()
    {
        tarvex::test::TestHome home;
        // Held by pointer so that it can be destroyed and replaced in the middle of the test.
        auto server = std::make_unique<tarvex::range::WsServer>(tarvex::tv::test::tvLoopbackServer());
        server->startWsServer();
        // Remembered before the server goes, because the TV keeps trying the same port and the new
        // server has to listen there.
        const quint16 port = server->port();
        TvMainRig rig(home, port);
        showRole(rig, TvDisplayRole::leaderboard);
        TvLeaderboardView* board = rig.main->leaderboardView();
        QVERIFY(!board->overlay()->showing());
        QCOMPARE(board->badge()->word(), QStringLiteral("LIVE"));

        server.reset();
        QVERIFY(waitUntil([&] { return board->overlay()->showing(); }));
        QCOMPARE(board->badge()->word(), QStringLiteral("OFFLINE"));
        QVERIFY(!board->overlay()->mainMenuButton()->isHidden());
        {
            // Back to Main Menu leads with the kit's painted house in its words' ink.
            QPushButton* menu = board->overlay()->mainMenuButton();
            QCOMPARE(menu->text(), QStringLiteral("Back to Main Menu"));
            const int side = menu->iconSize().width();
            // A floor for the size: at 0 both pictures would be null and compare equal, and the
            // check below would prove nothing.
            QVERIFY2(side >= 14, qPrintable(QString::number(side)));
            QCOMPARE(menu->icon().pixmap(QSize(side, side)).toImage(),
                tarvex::shell::kitIcon(
                    tarvex::shell::KitIcon::house, tvFaded(Qt::white, tv_shades::dim), side)
                    .pixmap(side, side)
                    .toImage());
        }
        // Every line of the card reads on it from across the room, the dimmer ones included.
        auto* card = board->overlay()->findChild<QWidget*>(QStringLiteral("tv_reconnect_card"));
        QVERIFY(card);
        // One picture of the whole card, so each text is measured on the background it is really
        // drawn over.
        const QImage drawn = card->grab().toImage();
        int lines = 0;
        for (QWidget* line : card->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(line);
            auto* button = qobject_cast<QPushButton*>(line);
            // Passes over containers and labels without text; what remains is every label with
            // words and every button.
            if ((label == nullptr || label->text().isEmpty()) && button == nullptr) {
                continue;
            }
            ++lines;
            // The picture starts at the card's corner, while a nested widget's position is
            // relative to its own parent, so it is mapped to the card first.
            const QRect where(line->mapTo(card, QPoint(0, 0)), line->size());
            const double contrast = tarvex::test::pictureContrastWithin(drawn, where);
            QVERIFY2(contrast >= 4.5,
                qPrintable((label ? label->text() : button->text()) + QStringLiteral(": ") + QString::number(contrast)));
        }
        // Guards the loop itself: if the texts were no longer found, it would otherwise pass
        // without measuring anything.
        QCOMPARE(lines, 4);

        server = std::make_unique<tarvex::range::WsServer>(tarvex::tv::test::tvLoopbackServer(port));
        server->startWsServer();
        // Allows 8 seconds, since the TV finds the new server by its own retries and nothing here
        // prompts it.
        QVERIFY(waitUntil([&] { return !board->overlay()->showing(); }, 8000));
        QCOMPARE(board->badge()->word(), QStringLiteral("LIVE"));
        QCOMPARE(rig.main->state(), TvState::display);
    }

    void aChampionDecidedDuringADropShowsTheResultAtOnce()
    {
        tarvex::test::TestHome home;
        auto server = std::make_unique<tarvex::range::WsServer>(tarvex::tv::test::tvLoopbackServer());
        server->startWsServer();
        const quint16 port = server->port();
        TvMainRig rig(home, port);
        showRole(rig, TvDisplayRole::finals);
        // Gives the TV a running final before the drop, so that the champion state later arrives
        // as a change and not as the first thing it sees.
        server->tvSessions().broadcastFinalsData(tvStandingsState());
        QVERIFY(waitUntil([&] { return rig.main->finalsBoard()->screen() == FinalsScreen::standings; }));
        QVERIFY(rig.main->finalsBoard()->shownTexts().contains(QStringLiteral("Standings after 12 shots")));

        server.reset();
        QVERIFY(waitUntil([&] { return rig.main->finalsBoard()->overlay()->showing(); }));
        QVERIFY(!rig.main->finalsBoard()->overlay()->mainMenuButton()->isHidden());
        server = std::make_unique<tarvex::range::WsServer>(tarvex::tv::test::tvLoopbackServer(port));
        server->startWsServer();
        // The broadcast has to wait for the server to count the TV again; sent earlier, it would
        // find no client and be lost.
        QVERIFY(
            waitUntil([&] { return server->tvClientCount() == 1 && rig.main->link()->connected(); }, 8000));
        server->tvSessions().broadcastFinalsData(tvChampionState());
        QVERIFY(waitUntil([&] { return rig.main->finalsBoard()->screen() == FinalsScreen::results; }));
        // The same champion state on an unbroken link starts a hold. After a drop the moment has
        // passed, so the board goes to the result and no hold is set.
        QVERIFY(!rig.main->finalsHold());
        QVERIFY(!rig.main->finalsBoard()->overlay()->showing());
    }

    void aChampionOnTheSameLinkHoldsTheBoardFirst()
    {
        TvMainOnServer on;
        tarvex::range::WsServer& server = on.server;
        TvMainRig& rig = *on.rig;
        showRole(rig, TvDisplayRole::finals);
        server.tvSessions().broadcastFinalsData(tvStandingsState());
        QVERIFY(waitUntil([&] { return rig.main->finalsBoard()->screen() == FinalsScreen::standings; }));
        server.tvSessions().broadcastFinalsData(tvChampionState());
        // The reveal lasts 6 x 40 = 240 ms here, so it has to be seen inside that time.
        QVERIFY(waitUntil([&] { return rig.main->finalsBoard()->screen() == FinalsScreen::reveal; }));
        // The extra brackets keep the commas of the braces from being read as further arguments of
        // the macro.
        QCOMPARE(*rig.main->finalsHold(), (FinalsHold { QStringLiteral("Ada"), 3, 10.1 }));
        QVERIFY(rig.main->finalsBoard()->shownTexts().contains(QStringLiteral("CHAMPION")));
        // Six seconds of 40 ms each, then the result.
        QVERIFY(waitUntil([&] { return rig.main->finalsBoard()->screen() == FinalsScreen::results; }));
        QVERIFY(rig.main->finalsBoard()->shownTexts().contains(QStringLiteral("TOTAL RESULT")));
    }

    void theRelayBannerShowsForTenSecondsAndRelayStartClearsIt()
    {
        TvMainOnServer on;
        tarvex::range::WsServer& server = on.server;
        TvMainRig& rig = *on.rig;
        connectAsNumberFive(rig);
        rig.main->viewChooser()->activate(TvDisplayRole::leaderboard);
        QVERIFY(
            waitUntil([&] { return rig.main->state() == TvState::display && rig.main->leaderboardView(); }));
        // A paused clock stays at 30 of 600 and turns orange, which the two checks after the wait
        // rely on.
        server.broadcastTimerUpdate(Json { { "elapsed", 30 }, { "duration", 600 }, { "isPaused", true } });
        QVERIFY(waitUntil([&] { return rig.main->leaderboardView()->clockText().has_value(); }));
        QVERIFY(rig.main->leaderboardView()->clockPaused());
        QCOMPARE(rig.main->leaderboardView()->clockColour(), QColor(0xFF, 0x98, 0x00));

        tarvex::tv::test::sendToTvs(
            server, Json { { "type", "relay_event" }, { "event", "relay_complete" }, { "relay", 2 } });
        QVERIFY(waitUntil([&] { return rig.main->bannerText().has_value(); }));
        QCOMPARE(*rig.main->bannerText(), QStringLiteral("Relay 2 Complete"));
        // Ten seconds of 40 ms make 400 ms: halfway through the banner must still be there, and
        // the next wait sees it go by itself.
        spinFor(200);
        QVERIFY(rig.main->bannerText().has_value());
        QVERIFY(waitUntil([&] { return !rig.main->bannerText().has_value(); }, 2000));

        // No relay number in the frame: the banner falls back to 0 and does not stay away.
        tarvex::tv::test::sendToTvs(
            server, Json { { "type", "relay_event" }, { "event", "relay_complete" } });
        QVERIFY(waitUntil([&] { return rig.main->bannerText() == QStringLiteral("Relay 0 Complete"); }));
        tarvex::tv::test::sendToTvs(
            server, Json { { "type", "relay_event" }, { "event", "relay_start" }, { "relay", 3 } });
        QVERIFY(waitUntil([&] { return !rig.main->bannerText().has_value(); }));
        // Needs no wait of its own: by the time the banner is gone, the start of the relay has
        // cleared the timer as well. The view's clock follows and is waited for.
        QVERIFY(!rig.main->shownTimer());
        QVERIFY(waitUntil([&] { return !rig.main->leaderboardView()->clockText().has_value(); }));
    }

    void aRunningClockCountsOnBetweenMessages()
    {
        TvMainOnServer on;
        tarvex::range::WsServer& server = on.server;
        TvMainRig& rig = *on.rig;
        showRole(rig, TvDisplayRole::leaderboard);
        server.broadcastTimerUpdate(Json { { "elapsed", 30 }, { "duration", 600 }, { "isPaused", false } });
        // One message said 30, so reaching 33 takes three seconds counted by the TV itself, about
        // 120 ms at this rig's pace.
        QVERIFY(waitUntil([&] { return rig.main->shownTimer() && rig.main->shownTimer()->elapsed >= 33; }));
        QVERIFY(!rig.main->leaderboardView()->clockPaused());
    }

    void theGearOpensTheConnectionSheetWithTheTvStatus()
    {
        TvMainOnServer on;
        TvMainRig& rig = *on.rig;
        showRole(rig, TvDisplayRole::finals);
        QCOMPARE(rig.main->gearButton()->toolTip(), QStringLiteral("Connection settings"));
        QVERIFY(rig.main->gearButton()->isVisible());
        // The kit's painted gear in half-white, not a text glyph.
        QToolButton* gear = rig.main->gearButton();
        QVERIFY(gear->text().isEmpty());
        QCOMPARE(gear->icon().pixmap(gear->iconSize()).toImage(),
            tarvex::shell::kitIcon(
                tarvex::shell::KitIcon::gear, QColor(255, 255, 255, 128), gear->iconSize().width())
                .pixmap(gear->iconSize())
                .toImage());
        rig.main->gearButton()->click();
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(rig.window) != nullptr; }));
        // Discovery runs for as long as the sheet is open; dismissing it below has to stop the
        // search again.
        QVERIFY(rig.main->sheetDiscoveryRunning());
        auto* status = rig.window.findChild<TvConnectionStatus*>();
        QVERIFY(status != nullptr);
        QCOMPARE(status->stateText(), QStringLiteral("● Connected"));
        QCOMPARE(status->roleText(), QStringLiteral("Role: finals"));
        // A TV belongs to no lane, so the sheet must not offer the lane field.
        QVERIFY(rig.window.findChild<QLineEdit*>(QStringLiteral("connectionSettingsLane")) == nullptr);
        tarvex::test::openOverlay(rig.window)->dismiss();
        QVERIFY(waitUntil([&] { return !rig.main->sheetDiscoveryRunning(); }));
        QCOMPARE(rig.main->state(), TvState::display);
    }

    void aPushedPlaylistRotatesAndAFinalsStepShowsTheLeaderboard()
    {
        // Seconds long enough that drawing the Top 8 board, or a loaded machine noticing the step
        // late, does not eat the measured step.
        TvMainOnServer on(500);
        tarvex::range::WsServer& server = on.server;
        TvMainRig& rig = *on.rig;
        showRole(rig, TvDisplayRole::finals);
        // Starting from the finals role, the finals step has to switch to the leaderboard. It
        // lasts 2 x 500 = 1000 ms, and the step of 0 seconds is raised to one, 500 ms.
        const Json steps = Json::array({ Json { { "view", "finals" }, { "durationSeconds", 2 } },
            Json { { "view", "top8" }, { "durationSeconds", 0 } } });
        tarvex::tv::test::sendToTvs(server,
            Json { { "type", "push_playlist" },
                { "playlist", Json { { "name", "Hall" }, { "steps", steps } } } });
        QVERIFY(waitUntil([&] { return rig.main->rotation().has_value(); }));
        QCOMPARE(rig.main->shownRole(), std::optional<TvDisplayRole>(TvDisplayRole::leaderboard));
        // The tag counts from 1 while rotationIndex() counts from 0, so index 0 of two steps reads
        // "1/2".
        QCOMPARE(rig.main->leaderboardView()->rotationTagText(), QStringLiteral("1/2"));
        // A playlist is remembered as "custom", not as the role of the step on show.
        QCOMPARE(
            rig.main->preferences().getString(QLatin1String(tv_keys::lastRole)), QStringLiteral("custom"));
        QVERIFY(waitUntil([&] { return rig.main->rotationIndex() == 1; }));
        QCOMPARE(rig.main->shownRole(), std::optional<TvDisplayRole>(TvDisplayRole::top8));
        QVERIFY(rig.main->top8View() != nullptr && rig.main->top8View()->isVisible());
        // A zero-second step still runs for a whole second before the rotation comes round.
        QElapsedTimer round;
        round.start();
        QVERIFY(waitUntil([&] { return rig.main->rotationIndex() == 0; }));
        // Half of the 500 ms step is enough: the timer starts when the test notices the step,
        // which is later than the step began. A step skipped at once would stay far below this.
        QVERIFY2(round.elapsed() >= 250, qPrintable(QString::number(round.elapsed())));
        // The controller's own assignment ends the rotation.
        server.tvSessions().assignTvRole(rig.tvId(), TvRole::finals);
        QVERIFY(waitUntil([&] { return !rig.main->rotation().has_value(); }));
        QCOMPARE(rig.main->shownRole(), std::optional<TvDisplayRole>(TvDisplayRole::finals));
    }

private:
    // For controllers that do not let the TV in: it stops as soon as a link exists and, unlike
    // connectAsNumberFive, does not wait for the view chooser.
    void connectAttempt(TvMainRig& rig)
    {
        QVERIFY(waitUntil([&] { return rig.setupLoaded(); }));
        rig.main->setupScreen()->selectNumber(5);
        rig.main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        QVERIFY(rig.main->link() != nullptr);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated code has to be included
// after it, as the next line does.
TARVEX_TEST_MAIN(tst_TvMain)
#include "tst_tv_main.moc"
