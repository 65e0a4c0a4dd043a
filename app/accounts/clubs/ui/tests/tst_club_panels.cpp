#include "accounts/clubs/acting_context.h"
#include "accounts/clubs/capability.h"
#include "accounts/clubs/club_argument_error.h"
#include "accounts/clubs/club_pin.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/sync_consent_service.h"
#include "accounts/clubs/ui/club_players_screen.h"
#include "accounts/clubs/ui/code_label.h"
#include "accounts/clubs/ui/code_panel.h"
#include "accounts/clubs/ui/consent_dialog.h"
#include "accounts/clubs/ui/workspace_switcher.h"
#include "accounts/clubs/workspace_model.h"
#include "players/player_repository.h"
#include "shell/attempt_guard.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

ActingContext club(const char* id, const char* name, RoleSet roles)
{
    ActingContext context = ActingContext::forClub(QString::fromUtf8(id), QString::fromUtf8(name), roles);
    if (id == nullptr) {
        context.clubId.reset();
    }
    return context;
}

// A workspace over a database of its own, its PIN checks never locked.
struct WorkspaceRig {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings { home.filePath(QStringLiteral("t.db")) } };
    players::PlayerRepository players { helper };
    ClubRepository repository { helper };
    ClubService clubs { repository, players };
    shell::AttemptGuard guard { [] { return qint64(0); } };
    ClubPinVerifier pins { repository, guard };
    WorkspaceModel model { clubs, pins };
};

} // namespace

class TstClubPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryTextNamesTheWorkspace_data()
    {
        QTest::addColumn<ActingContext>("context");
        QTest::addColumn<QString>("text");
        QTest::newRow("personal") << ActingContext::personal() << QStringLiteral("You (personal)");
        QTest::newRow("owner") << club(
            "c1", "Riverside Air Club", { MembershipRole::athlete, MembershipRole::owner })
                               << QStringLiteral("Riverside Air Club · owner");
        QTest::newRow("coach") << club("c1", "Riverside", { MembershipRole::coach })
                               << QStringLiteral("Riverside");
        QTest::newRow("no name") << club("c-77", "", { MembershipRole::athlete }) << QStringLiteral("c-77");
        QTest::newRow("neither") << club(nullptr, "", { MembershipRole::athlete }) << QStringLiteral("Club");
    }
    void entryTextNamesTheWorkspace()
    {
        QFETCH(ActingContext, context);
        QFETCH(QString, text);
        QCOMPARE(workspaceEntryText(context), text);
    }

    void onlyAnOwnerManagesTheClub_data()
    {
        QTest::addColumn<ActingContext>("context");
        QTest::addColumn<bool>("manages");
        QTest::addColumn<bool>("reviews");
        QTest::newRow("personal") << ActingContext::personal() << false << false;
        QTest::newRow("athlete") << club("c", "C", { MembershipRole::athlete }) << false << false;
        QTest::newRow("coach") << club("c", "C", { MembershipRole::coach }) << false << true;
        QTest::newRow("owner") << club("c", "C", { MembershipRole::owner }) << true << true;
    }
    void onlyAnOwnerManagesTheClub()
    {
        QFETCH(ActingContext, context);
        QFETCH(bool, manages);
        QFETCH(bool, reviews);
        const QList<Capability> capabilities = capabilitiesFor(context);
        QCOMPARE(capabilities.contains(Capability::manageClub), manages);
        QCOMPARE(capabilities.contains(Capability::reviewAthletes), reviews);
        QVERIFY(capabilities.contains(Capability::shoot));
    }

    void thePanelShowsTheWholeCodeItsDialogsAccept_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("eight") << QStringLiteral("abcdefgh");
        QTest::newRow("nine") << QStringLiteral("abcdefghi");
        QTest::newRow("uuid") << QStringLiteral("0f9a6c2e-1b7d-4e8a-9c3f-5d2e1a0b7c6d");
        QTest::newRow("coach") << QStringLiteral(
            "txclub:2b7c6d0f-9a6c-4e8a-9c3f-5d2e1a0b7c6d:0f9a6c2e-1b7d-4e8a-9c3f-5d2e1a0b7c6d");
    }
    void thePanelShowsTheWholeCodeItsDialogsAccept()
    {
        QFETCH(QString, code);
        CodePanel panel(code, QStringLiteral("Show it at the desk"));
        // A claim is found by its whole token and a coach code split into three fields: a shortened
        // or upper-cased form would be refused when typed.
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("codePanelText"))->text(), code);
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("codePanelCaption"))->text(),
            QStringLiteral("Show it at the desk"));
        QCOMPARE(panel.code(), code);
        // A QR symbol grows with what it carries: the panel's is the one of the whole code.
        QCOMPARE(panel.qrImage(), qrCodeImage(code));
        QVERIFY(!panel.qrImage().isNull());
        QVERIFY(panel.qrImage().width() >= 21);
        QVERIFY(qrCodeImage(code + QString(60, QLatin1Char('x'))).width() > panel.qrImage().width());
        // The copy button carries the painted copy sign in the dialog's ink, with no emoji text.
        auto* copy = panel.findChild<QPushButton*>(QStringLiteral("codePanelCopy"));
        QVERIFY(copy && copy->text().isEmpty());
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy full code"));
        // Shown in a window, the code is drawn whole on its line, the copy button beside it.
        QWidget window;
        window.resize(1280, 800);
        auto* shownPanel = new CodePanel(code, QStringLiteral("Show it at the desk"), nullptr, &window);
        shownPanel->move(0, 0);
        shownPanel->resize(shownPanel->sizeHint().expandedTo(QSize(400, 0)));
        window.show();
        auto* text = shownPanel->findChild<QLabel*>(QStringLiteral("codePanelText"));
        QVERIFY(test::waitUntil([&] { return text->isVisible() && text->width() > 0; }));
        QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(code),
            qPrintable(QStringLiteral("%1 px for %2 px of code")
                           .arg(text->width())
                           .arg(text->fontMetrics().horizontalAdvance(code))));
        QVERIFY(text->geometry().right()
            < shownPanel->findChild<QPushButton*>(QStringLiteral("codePanelCopy"))->geometry().left());
        QCOMPARE(copy->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::copy, shell::appDialogColours::onSurface, 20)
                .pixmap(20, 20)
                .toImage());
    }

    void aCodeBreaksWholeIntoTheWidthItIsGiven_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("atSeparators");
        const QString uuid = QStringLiteral("0f9a6c2e-1b7d-4e8a-9c3f-5d2e1a0b7c6d");
        const QString coach = QStringLiteral("txclub:2b7c6d0f-9a6c-4e8a-9c3f-5d2e1a0b7c6d:") + uuid;
        QTest::newRow("a token on its line") << uuid << 40 << 1 << true;
        // Its hyphens stand before digits, where the usual breaking may not break.
        QTest::newRow("a token at phone width") << uuid << 16 << 3 << true;
        QTest::newRow("a coach code at phone width") << coach << 16 << 6 << true;
        QTest::newRow("a coach code in a narrow dialog") << coach << 48 << 2 << true;
        QTest::newRow("no separator at all") << QString(40, QLatin1Char('x')) << 16 << 3 << false;
    }
    void aCodeBreaksWholeIntoTheWidthItIsGiven()
    {
        QFETCH(QString, code);
        QFETCH(int, characters);
        QFETCH(int, lines);
        QFETCH(bool, atSeparators);
        CodeLabel label(code);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(13);
        label.setFont(mono);
        const QFontMetrics metrics(mono);
        const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
        const int width = characters * digit + digit / 2;
        const QStringList shown = label.linesFor(width);
        // Every character kept, in order, and no line wider than its room.
        QCOMPARE(shown.join(QString()), code);
        QCOMPARE(shown.size(), lines);
        for (const QString& line : shown) {
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
        }
        if (atSeparators) {
            for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
                const QChar last = shown.at(i).back();
                QVERIFY2(last == QLatin1Char('-') || last == QLatin1Char(':'), qPrintable(shown.at(i)));
            }
        }
        // The text is the code as typed; it asks for one line's width and takes a line's height per line.
        QCOMPARE(label.text(), code);
        QVERIFY(label.minimumSizeHint().width() <= width);
        QCOMPARE(label.sizeHint().width() > width, lines > 1);
        QCOMPARE(label.heightForWidth(width), (lines - 1) * metrics.lineSpacing() + metrics.height());
        QCOMPARE(label.heightForWidth(label.sizeHint().width()), metrics.height());
    }

    void theConsentTextReadsAtItsLineSpacingWithTheNameAsTyped()
    {
        WorkspaceRig rig;
        SyncConsentService consents(rig.repository);
        QWidget window;
        window.resize(1280, 800);
        window.show();
        const QString name = QStringLiteral("<b>Ana</b> & Bo");
        bool answer = true;
        bool done = false;
        // The coroutine's lambda is kept: its captures are read again when the dialog answers.
        const auto ask = [&]() -> QCoro::Task<> {
            answer = co_await showConsentDialog(&window, false, name, QStringLiteral("p1"), consents);
            done = true;
        };
        ask();
        QLabel* body = nullptr;
        QVERIFY(test::waitUntil([&] {
            body = window.findChild<QLabel*>(QStringLiteral("consentBody"));
            return body != nullptr && body->isVisible();
        }));
        // The name is text, not markup: the reader sees the brackets and the ampersand.
        QTextDocument shown;
        shown.setHtml(body->text());
        QVERIFY2(shown.toPlainText().startsWith(name + QStringLiteral("'s training sessions")),
            qPrintable(shown.toPlainText()));
        // Lines stand 1.4 apart: a plain label of the same text and width is about a third shorter.
        QLabel plain(shown.toPlainText());
        plain.setFont(body->font());
        plain.setWordWrap(true);
        const int width = body->width();
        QVERIFY(width > 0);
        const double ratio = double(body->heightForWidth(width)) / plain.heightForWidth(width);
        QVERIFY2(ratio > 1.25 && ratio < 1.55, qPrintable(QString::number(ratio)));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("consentNotNow")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return done; }));
        QVERIFY(!answer);
    }

    void choosingTheCurrentWorkspaceDoesNotNotify()
    {
        WorkspaceRig rig;
        players::PlayerRepository& players = rig.players;
        WorkspaceModel& model = rig.model;
        players::Player owner;
        owner.name = QStringLiteral("Ana");
        owner.pin = QStringLiteral("2468");
        const QString ownerId = QCoro::waitFor(players.createPlayer(owner))->id;
        const Club created = QCoro::waitFor(model.createClubFromHub(
            QStringLiteral("Riverside Air Club"), QStringLiteral("4812"), ownerId, QStringLiteral("uid-1")));
        QCOMPARE(model.current().clubId, std::optional<QString>(created.id));
        QCOMPARE(QCoro::waitFor(players.getPlayerWithEvents(ownerId))->club,
            std::optional<QString>(QStringLiteral("Riverside Air Club")));
        QSignalSpy changes(&model, &WorkspaceModel::changed);
        model.selectContext(model.current());
        model.selectContext(club("elsewhere", "Not offered", { MembershipRole::owner }));
        QCOMPARE(changes.count(), 0);
        model.selectContext(ActingContext::personal());
        QCOMPARE(changes.count(), 1);
        QVERIFY(model.current().individual);
    }

    void aClubMadeFromTheHubIsGuardedByItsAdminPin()
    {
        WorkspaceRig rig;
        ClubRepository& repository = rig.repository;
        WorkspaceModel& model = rig.model;
        const Club created = QCoro::waitFor(model.createClubFromHub(
            QStringLiteral("Riverside Air Club"), QStringLiteral("4812"), QString(), QStringLiteral("uid-1")));
        QCOMPARE(QCoro::waitFor(rig.pins.verifyClubPin(created.id, QStringLiteral("4812"))), PinVerifyResult::ok);
        QCOMPARE(QCoro::waitFor(rig.pins.verifyClubPin(created.id, QStringLiteral("4813"))), PinVerifyResult::wrong);

        // A PIN that is not four digits makes no club at all.
        for (const QString& pin : { QString(), QStringLiteral("123"), QStringLiteral("12a4") }) {
            // Awaited inside another task: waiting on a task that raises would never return.
            const QString refused = QCoro::waitFor([](WorkspaceModel& hub, QString typed) -> QCoro::Task<QString> {
                try {
                    co_await hub.createClubFromHub(QStringLiteral("Hill Club"), typed, QString(), QStringLiteral("uid-1"));
                } catch (const ClubArgumentError& e) {
                    co_return e.argument() + QStringLiteral(": ") + e.message();
                }
                co_return QString();
            }(model, pin));
            QCOMPARE(refused, QStringLiteral("pin: must be exactly 4 digits"));
        }
        QCOMPARE(QCoro::waitFor(repository.clubsByCreation()).size(), 1);
    }

    void searchMatchesAnyCaseButOnlyWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        QTest::newRow("inside") << QStringLiteral("Joanna") << QStringLiteral("ANN") << true;
        QTest::newRow("case") << QStringLiteral("ANNE") << QStringLiteral("anne") << true;
        QTest::newRow("spread letters") << QStringLiteral("Aaron Nash") << QStringLiteral("ann") << false;
        QTest::newRow("empty") << QStringLiteral("Bo") << QString() << true;
    }
    void searchMatchesAnyCaseButOnlyWhole()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(bool, matches);
        QCOMPARE(playerNameMatches(name, query), matches);
    }
};

TARVEX_TEST_MAIN(TstClubPanels)
#include "tst_club_panels.moc"
