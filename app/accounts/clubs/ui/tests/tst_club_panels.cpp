#include "accounts/clubs/acting_context.h"
#include "accounts/clubs/capability.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/ui/club_players_screen.h"
#include "accounts/clubs/ui/code_panel.h"
#include "accounts/clubs/ui/workspace_switcher.h"
#include "accounts/clubs/workspace_model.h"
#include "players/player_repository.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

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

    void shortCodeKeepsEightCharactersAndTheQrTheWholeCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight") << QStringLiteral("abcdefgh") << QStringLiteral("abcdefgh");
        QTest::newRow("nine") << QStringLiteral("abcdefghi") << QStringLiteral("ABCDEFGH");
        QTest::newRow("uuid") << QStringLiteral("0f9a6c2e-1b7d-4e8a-9c3f-5d2e1a0b7c6d")
                              << QStringLiteral("0F9A6C2E");
    }
    void shortCodeKeepsEightCharactersAndTheQrTheWholeCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        CodePanel panel(code, QStringLiteral("Show it at the desk"));
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("codePanelShort"))->text(), shown);
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("codePanelCaption"))->text(),
            QStringLiteral("Show it at the desk"));
        QCOMPARE(panel.code(), code);
        // A QR symbol grows with what it carries: the panel's is the one of the whole code.
        QCOMPARE(panel.qrImage(), qrCodeImage(code));
        QVERIFY(!panel.qrImage().isNull());
        QVERIFY(panel.qrImage().width() >= 21);
        QVERIFY(qrCodeImage(code + QString(60, QLatin1Char('x'))).width() > panel.qrImage().width());
    }

    void choosingTheCurrentWorkspaceDoesNotNotify()
    {
        test::TestHome home;
        storage::DatabaseHelper helper { storage::StorageSettings { home.filePath(QStringLiteral("t.db")) } };
        players::PlayerRepository players { helper };
        ClubRepository repository { helper };
        ClubService clubs { repository, players };
        WorkspaceModel model(clubs);
        players::Player owner;
        owner.name = QStringLiteral("Ana");
        owner.pin = QStringLiteral("2468");
        const QString ownerId = QCoro::waitFor(players.createPlayer(owner))->id;
        const Club created = QCoro::waitFor(
            model.createClubFromHub(QStringLiteral("Riverside Air Club"), ownerId, QStringLiteral("uid-1")));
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
