/*
 * Runs a FinalsListScreen inside a test rig and checks what its cards show, which menu entries
 * they offer and which next step the screen asks for. A test usually seeds finals in the rig's
 * database, opens the list with openList(), then clicks or calls open() and reads labels, snack
 * bar text and session state. The setup, connection and live control steps are replaced in init()
 * by small coroutines that write one text line per call into m_handed and return prepared answers.
 * The order of steps can so be compared as a plain string list. Database writes made after
 * openList() stand for changes the open list has not yet seen.
 */
#include "range/finals_ui/finals_list_screen.h"
#include "range/finals_ui/finals_screens.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "finals_screen_rig.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;
using namespace tarvex::range::finals_ui;
using tarvex::range::finals_ui::test::FinalsScreenRig;

namespace
{

// What the list handed on to the next screens.
struct HandedOn {
    // One line per step in the order of the calls, such as "setup c1 airRifle10m -". Tests compare
    // the whole list, so an extra, missing or swapped step fails.
    QStringList calls;
    // Returned by the setup step. It stays empty until a test fills it, and the setup step then
    // answers with no final.
    std::optional<Final> setupAnswer;
    bool connectAnswer = true;
};

// Null means that either the card or the label in it is missing. The lock sign checks use null as
// the answer "not locked"; callers that read text() directly count on the label being there.
QLabel* cardLabel(QWidget* screen, const QString& weapon, const char* name)
{
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("finalCard_") + weapon);
    return card ? card->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
}

// Reads the data of the menu's actions in menu order, so a comparison covers both the choice and
// the order of entries. A card without a menu button and a card with an empty menu both give an
// empty list.
QStringList cardMenu(QWidget* screen, const QString& weapon)
{
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("finalCard_") + weapon);
    auto* button = card ? card->findChild<QToolButton*>(QStringLiteral("menuButton")) : nullptr;
    QStringList values;
    if (button && button->menu()) {
        for (QAction* action : button->menu()->actions()) {
            values << action->data().toString();
        }
    }
    return values;
}

// Finds the action by its object name, for example "menu_lock" for the value "lock", while
// cardMenu() reads the action's data. The action can be triggered without opening the menu on
// screen.
QAction* cardMenuAction(QWidget* screen, const QString& weapon, const QString& value)
{
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("finalCard_") + weapon);
    auto* button = card ? card->findChild<QToolButton*>(QStringLiteral("menuButton")) : nullptr;
    return button && button->menu() ? button->menu()->findChild<QAction*>(QStringLiteral("menu_") + value)
                                    : nullptr;
}

} // namespace

class tst_FinalsListScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FinalsScreenRig> m_screens;
    // The steps the list hands on, as the application's start hands them over.
    FinalsScreens m_steps;
    HandedOn m_handed;
    // Lanes reported as connected. The list reads them through a callback, so a change takes
    // effect at its next question, even when the screen is already open.
    QList<int> m_connected;

    // Pushes an empty page first, so the list is not the bottom of the navigator, and returns once
    // loading has ended. A list that does not finish loading gives null, because QVERIFY cannot be
    // used in a function that returns a value; callers check the result themselves.
    FinalsListScreen* openList()
    {
        FinalsListServices services;
        // The rig owns the repository and the session. The empty deleters make these shared
        // pointers mere borrowers; with the default deleter the objects would be destroyed twice.
        services.repository = std::shared_ptr<FinalsRepository>(m_screens->fx->repo.get(), [](FinalsRepository*) {});
        services.session
            = std::shared_ptr<FinalsSessionService>(m_screens->rig->service.get(), [](FinalsSessionService*) {});
        services.connectedLanes = [this] { return m_connected; };
        // The list gets a pointer to the member, not a copy made here, so m_steps has to stay in
        // place as long as the screen exists.
        services.screens = &m_steps;
        competition::Competition competition;
        competition.id = QStringLiteral("c1");
        competition.name = QStringLiteral("Spring Open");
        m_screens->nav->push(new QWidget);
        auto* screen = new FinalsListScreen(services, competition);
        m_screens->nav->push(screen);
        if (!tarvex::test::waitUntil([screen] { return !screen->isLoading(); })) {
            return nullptr;
        }
        return screen;
    }

    // Waits until the named button is visible in an overlay and then clicks it, since the dialog
    // may appear some event loop turns after the menu action. A failed check leaves only this
    // helper; the calling test goes on with its next line.
    void answerDialog(const char* name)
    {
        QAbstractButton* button = nullptr;
        tarvex::test::waitUntil([&] {
            auto* overlay = m_screens->window->findChild<shell::ModalOverlay*>();
            button = overlay ? overlay->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
            return button != nullptr && button->isVisible();
        });
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Writes the row with plain SQL, past the repository and the screen. This reaches combinations
    // directly, such as aborted and locked, and lets a test change a final behind an open list.
    void setStatus(const QString& id, FinalsStatus status, bool locked)
    {
        m_screens->fx->db->execute(QStringLiteral("UPDATE finals SET status = ?, isLocked = ? WHERE id = ?"),
            { storedName(status).toStdString(), locked ? 1 : 0, id.toStdString() });
    }

private Q_SLOTS:
    void init()
    {
        m_screens = std::make_unique<FinalsScreenRig>(QSize(1280, 800), 0);
        m_handed = HandedOn();
        // With lanes 1 to 8 connected, a final on lanes 1 to 3 needs no connection step. Tests
        // that want that step shorten this list.
        m_connected = { 1, 2, 3, 4, 5, 6, 7, 8 };
        FinalsScreens& screens = m_steps;
        // The steps are coroutines and take their arguments by value, so the arguments live in the
        // coroutine's own frame. A card without a final is recorded with "-" in place of the id,
        // an existing one with its id, such as "f1".
        screens.setup = [this](QWidget*, competition::Competition competition, training::EventType event,
                            std::optional<Final> existing) -> QCoro::Task<std::optional<Final>> {
            m_handed.calls << QStringLiteral("setup %1 %2 %3")
                                  .arg(competition.id, training::toStoredName(event),
                                      existing ? existing->id : QStringLiteral("-"));
            co_return m_handed.setupAnswer;
        };
        // Lanes are joined with commas, so lanes 1, 2 and 3 are recorded as "connect 1,2,3 10m Air
        // Rifle Final".
        screens.connect = [this](QWidget*, QList<int> lanes, QString title) -> QCoro::Task<bool> {
            QStringList texts;
            for (int lane : lanes) {
                texts << QString::number(lane);
            }
            m_handed.calls << QStringLiteral("connect %1 %2").arg(texts.join(QLatin1Char(',')), title);
            co_return m_handed.connectAnswer;
        };
        screens.liveControl = [this](QWidget*, QString title) -> QCoro::Task<> {
            m_handed.calls << QStringLiteral("live ") + title;
            co_return;
        };
    }

    void cleanup()
    {
        // Emptying m_steps drops the lambdas but keeps the object itself, so the pointer handed to
        // the list still points at a live FinalsScreens while the rig is torn down.
        m_steps = FinalsScreens();
        m_screens.reset();
    }

    void cardsShowTheStatusAndTheMenu_data()
    {
        // The status travels as an int and is cast back in the test, which spares registering the
        // enum as a meta type. In these rows the PDF entries come with a complete final, and a
        // lock takes "delete" away: complete changes from lock and delete to unlock, and aborted
        // with a lock has no entries left.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("setup") << int(FinalsStatus::setup) << false << "Status: setup"
                               << QStringList { "delete" };
        QTest::newRow("running") << int(FinalsStatus::running) << false << "Status: running"
                                 << QStringList { "delete" };
        QTest::newRow("complete") << int(FinalsStatus::complete) << false << "Status: complete"
                                  << QStringList { "pdf", "detailed_pdf", "lock", "delete" };
        QTest::newRow("complete locked")
            << int(FinalsStatus::complete) << true << QStringLiteral("Status: complete  ·  Locked")
            << QStringList { "pdf", "detailed_pdf", "unlock" };
        QTest::newRow("aborted locked") << int(FinalsStatus::aborted) << true
                                        << QStringLiteral("Status: aborted  ·  Locked") << QStringList {};
    }

    void cardsShowTheStatusAndTheMenu()
    {
        QFETCH(int, status);
        QFETCH(bool, locked);
        QFETCH(QString, line);
        QFETCH(QStringList, menu);
        // The fixture names the final "f1" when no id is given, and setStatus() then finds the row
        // by that id to add the lock.
        m_screens->fx->final(static_cast<FinalsStatus>(status));
        setStatus(QStringLiteral("f1"), static_cast<FinalsStatus>(status), locked);
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        QCOMPARE(
            cardLabel(screen, "airRifle10m", "cardTitle")->text(), QStringLiteral("10m Air Rifle Final"));
        QCOMPARE(cardLabel(screen, "airRifle10m", "cardStatus")->text(), line);
        // A locked final's line leads with the kit's painted lock; each card leads with the kit's
        // painted target or pistol, and no card shows a picture character.
        QLabel* lockSign = cardLabel(screen, "airRifle10m", "cardLockSign");
        // The sign exists exactly when the final is locked; an unlocked card has no such label at
        // all, not a hidden one.
        QCOMPARE(lockSign != nullptr, locked);
        if (locked) {
            QVERIFY(lockSign->text().isEmpty() && !lockSign->pixmap().isNull());
            QCOMPARE(lockSign->property("sign").toInt(), int(shell::KitIcon::lock));
        }
        QCOMPARE(cardLabel(screen, "airRifle10m", "cardIcon")->property("sign").toInt(),
            int(shell::KitIcon::targetCross));
        // No air pistol final was seeded, so the second card shows the empty state in each row:
        // its icon, "Not created" and the create button.
        QCOMPARE(cardLabel(screen, "airPistol10m", "cardIcon")->property("sign").toInt(),
            int(shell::KitIcon::pistol));
        QVERIFY(!cardLabel(screen, "airPistol10m", "cardIcon")->pixmap().isNull());
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
        QCOMPARE(cardMenu(screen, "airRifle10m"), menu);
        QCOMPARE(
            cardLabel(screen, "airPistol10m", "cardTitle")->text(), QStringLiteral("10m Air Pistol Final"));
        QCOMPARE(cardLabel(screen, "airPistol10m", "cardStatus")->text(), QStringLiteral("Not created"));
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("finalCard_airPistol10m"))
                    ->findChild<QPushButton*>(QStringLiteral("createButton")));
    }

    void theCardShowsTheFinalCreatedFirst()
    {
        // Both finals belong to the same event. They differ in status as well as in id, so the
        // card's status line also reveals which of the two was taken.
        m_screens->fx->final(FinalsStatus::complete, 2, QStringLiteral("f1"));
        m_screens->fx->final(FinalsStatus::setup, 2, QStringLiteral("f2"));
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        QCOMPARE(screen->finalFor(training::EventType::airRifle10m)->id, QStringLiteral("f1"));
        QCOMPARE(cardLabel(screen, "airRifle10m", "cardStatus")->text(), QStringLiteral("Status: complete"));
    }

    void afterSetupTheStartSkipsTheConnectionWhenEveryLaneIsConnected()
    {
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        // The final is added after the list has loaded, so the card still offers its create
        // button, and the setup step hands the final back as if it had just been made there.
        m_handed.setupAnswer = m_screens->fx->final(FinalsStatus::setup, 3);
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("finalCard_airRifle10m"))
                              ->findChild<QPushButton*>(QStringLiteral("createButton")),
            Qt::LeftButton);
        // A connection step in between would become the second entry, and the comparison below
        // would fail on it.
        QVERIFY(tarvex::test::waitUntil([this] { return m_handed.calls.size() == 2; }));
        QCOMPARE(m_handed.calls,
            (QStringList {
                QStringLiteral("setup c1 airRifle10m -"), QStringLiteral("live 10m Air Rifle Final") }));
        QVERIFY(m_screens->rig->service->isLoaded());
        // The card's text may change later than the live step is recorded, so it is polled.
        QVERIFY(tarvex::test::waitUntil([screen] {
            return cardLabel(screen, "airRifle10m", "cardStatus")->text()
                == QStringLiteral("Status: running");
        }));
    }

    void missingLanesGoThroughTheConnectionScreen_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("started") << true;
        QTest::newRow("left") << false;
    }

    void missingLanesGoThroughTheConnectionScreen()
    {
        QFETCH(bool, started);
        // Lanes 2 and 3 are missing, yet the connection step is expected to get all three lanes of
        // the final, not just the missing ones.
        m_connected = { 1 };
        m_handed.connectAnswer = started;
        m_screens->fx->final(FinalsStatus::setup, 3);
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        m_handed.setupAnswer = screen->finalFor(training::EventType::airRifle10m);
        screen->open(*m_handed.setupAnswer);
        QVERIFY(tarvex::test::waitUntil([&] { return m_handed.calls.size() == (started ? 3 : 2); }));
        // Keeps the event loop running a little longer, so a live control step that wrongly
        // follows a refused connection would still be recorded.
        tarvex::test::spinFor(20);
        QStringList expected { QStringLiteral("setup c1 airRifle10m f1"),
            QStringLiteral("connect 1,2,3 10m Air Rifle Final") };
        if (started) {
            expected << QStringLiteral("live 10m Air Rifle Final");
        }
        QCOMPARE(m_handed.calls, expected);
        QCOMPARE(m_screens->rig->service->isLoaded(), started);
    }

    void aFinalLoadedInTheSessionOpensItsLiveControlDirectly()
    {
        m_screens->fx->final(FinalsStatus::setup, 3);
        QCOMPARE(m_screens->rig->start(), QString());
        // With no lane connected, an ordinary start would have to go through the connection step.
        // The single "live" entry shows that neither setup nor lanes are asked about for a loaded
        // final.
        m_connected.clear();
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        screen->open(*screen->finalFor(training::EventType::airRifle10m));
        QVERIFY(tarvex::test::waitUntil([this] { return !m_handed.calls.isEmpty(); }));
        QCOMPARE(m_handed.calls, QStringList { QStringLiteral("live 10m Air Rifle Final") });
    }

    void aRefusedResumeSaysWhy_data()
    {
        QTest::addColumn<bool>("savedState");
        QTest::addColumn<QString>("message");
        QTest::newRow("no saved state")
            << false
            << QStringLiteral("Could not resume the final — its saved state is missing or unreadable.");
        QTest::newRow("no lane live")
            << true << QStringLiteral("Could not resume the final — no lanes came live.");
    }

    void aRefusedResumeSaysWhy()
    {
        QFETCH(bool, savedState);
        QFETCH(QString, message);
        m_screens->fx->final(FinalsStatus::setup, 3);
        // To have a saved state, the final is really started, shot and closed again. Clearing the
        // live lanes then leaves the lanes as the reason for the refusal.
        if (savedState) {
            QCOMPARE(m_screens->rig->start(), QString());
            m_screens->rig->service->sendFinalsCommand(FinalsCommand::beginShooting);
            tarvex::test::spinFor(50);
            m_screens->rig->service->closeFinal();
            m_screens->range.live.clear();
        } else {
            // The status says paused, but the final was never started, so there is no state behind
            // it to resume from.
            setStatus(QStringLiteral("f1"), FinalsStatus::paused, false);
        }
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        screen->open(*screen->finalFor(training::EventType::airRifle10m));
        QVERIFY(tarvex::test::waitUntil([&] { return m_screens->snackText() == message; }));
        QVERIFY(m_handed.calls.isEmpty());
        QVERIFY(!m_screens->rig->service->isLoaded());
    }

    void lockAndUnlockFromTheMenu()
    {
        m_screens->fx->final(FinalsStatus::complete);
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        cardMenuAction(screen, "airRifle10m", "lock")->trigger();
        QVERIFY(tarvex::test::waitUntil(
            [this] { return m_screens->snackText() == QStringLiteral("Final locked \U0001F512"); }));
        // Read straight after the message without waiting, so the card has to be up to date by the
        // time the snack bar speaks. The menu has changed too, which is why the unlock action is
        // looked up anew below.
        QCOMPARE(cardLabel(screen, "airRifle10m", "cardStatus")->text(),
            QStringLiteral("Status: complete  ·  Locked"));
        QVERIFY(cardLabel(screen, "airRifle10m", "cardLockSign") != nullptr);
        QCOMPARE(cardMenu(screen, "airRifle10m"), (QStringList { "pdf", "detailed_pdf", "unlock" }));
        cardMenuAction(screen, "airRifle10m", "unlock")->trigger();
        QVERIFY(tarvex::test::waitUntil([this] { return m_screens->snackText() == QStringLiteral("Final unlocked"); }));
        QCOMPARE(cardMenu(screen, "airRifle10m"), (QStringList { "pdf", "detailed_pdf", "lock", "delete" }));
        // The old sign may still be found for a few event loop turns after the message, hence the
        // wait.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return cardLabel(screen, "airRifle10m", "cardLockSign") == nullptr; }));
        QCOMPARE(cardLabel(screen, "airRifle10m", "cardStatus")->text(), QStringLiteral("Status: complete"));
    }

    void deletingTheLoadedFinalClosesItInTheSessionFirst()
    {
        m_screens->fx->final(FinalsStatus::setup, 3);
        QCOMPARE(m_screens->rig->start(), QString());
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        cardMenuAction(screen, "airRifle10m", "delete")->trigger();
        answerDialog("confirmYes");
        QVERIFY(tarvex::test::waitUntil([screen] {
            return cardLabel(screen, "airRifle10m", "cardStatus")->text() == QStringLiteral("Not created");
        }));
        // Deleting also has to unload the final from the session, and the finalists' entries have
        // to go with the final's row.
        QVERIFY(!m_screens->rig->service->isLoaded());
        QVERIFY(!m_screens->fx->await(m_screens->fx->repo->getFinal(QStringLiteral("f1"))).has_value());
        QVERIFY(m_screens->fx->await(m_screens->fx->repo->getFinalsEntries(QStringLiteral("f1"))).isEmpty());
    }

    void cancelledOrLockedDeletesKeepTheFinal_data()
    {
        QTest::addColumn<bool>("lockedMeanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel") << false << QString();
        QTest::newRow("locked meanwhile") << true << QStringLiteral("This final is locked. Unlock it first.");
    }

    void cancelledOrLockedDeletesKeepTheFinal()
    {
        QFETCH(bool, lockedMeanwhile);
        QFETCH(QString, message);
        m_screens->fx->final(FinalsStatus::complete);
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        // The lock arrives after the menu was built, so "delete" is still offered and the dialog
        // still opens. The refusal must come from a check made later than the menu.
        if (lockedMeanwhile) {
            setStatus(QStringLiteral("f1"), FinalsStatus::complete, true);
        }
        cardMenuAction(screen, "airRifle10m", "delete")->trigger();
        answerDialog(lockedMeanwhile ? "confirmYes" : "confirmNo");
        if (!message.isEmpty()) {
            QVERIFY(tarvex::test::waitUntil([&] { return m_screens->snackText() == message; }));
        } else {
            // A cancelled delete gives no message to wait for; the fixed pause gives an unwanted
            // deletion time to happen before the final is looked up.
            tarvex::test::spinFor(50);
        }
        QVERIFY(m_screens->fx->await(m_screens->fx->repo->getFinal(QStringLiteral("f1"))).has_value());
    }
};

TARVEX_TEST_MAIN(tst_FinalsListScreen)
#include "tst_finals_list_screen.moc"
