/*
 * Checks how player PINs are stored, compared, changed and removed, with a fresh database for each
 * test. Most tests set a PIN, read the stored column back and then try entries through
 * verifyPlayerPin. A stored PIN may be in plain text, in a fast salted digest or in the slow
 * salted form; a correct entry turns the first two into the slow one, while a wrong entry leaves
 * them alone. The last test covers the controller PIN, whose salted form player PINs share.
 */
#include "platform/app_logger.h"
#include "players/player_pin.h"
#include "players/player_repository.h"
#include "players/tests/players_test_home.h"
#include "players/tests/task_finish.h"
#include "shell/controller_pin.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "storage/database_helper.h"
#include "tests/support/clear_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QCryptographicHash>
#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::Json;
using tarvex::players::test::finished;
using tarvex::players::test::PlayersTestHome;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;

class tst_PlayerPin : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlayersTestHome> m_h;

    // Reads the raw column, so tests see the stored form and not what the repository makes of it.
    // It expects an existing player with a text value; a NULL pin would make get<std::string>()
    // throw.
    QString storedPin(const QString& id)
    {
        return QString::fromStdString(
            m_h->db->queryValue(QStringLiteral("SELECT pin FROM players WHERE id = ?"), { id })
                .get<std::string>());
    }
    void createPlayer(const QString& id, const QString& pin)
    {
        Player player { .id = id, .name = QStringLiteral("Pin Holder"), .pin = pin };
        QVERIFY(finished(m_h->players->createPlayer(player)).has_value());
    }
    // Not a pure check: a correct entry can rewrite the stored PIN, so the order of calls in a
    // test matters.
    bool verify(const QString& id, const QString& typed)
    {
        return finished(verifyPlayerPin(*m_h->helper, id, typed));
    }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<PlayersTestHome>();
        QVERIFY(m_h->db);
    }
    void cleanup() { m_h.reset(); }

    void newPinIsStoredSaltedAndComparedExactly()
    {
        // Must exist before the player is created, so that lines logged while the PIN is stored
        // are captured as well.
        tarvex::test::LogCapture log;
        createPlayer(QStringLiteral("pin-a"), QStringLiteral("0123"));
        const QString stored = storedPin(QStringLiteral("pin-a"));
        QVERIFY(!tarvex::test::showsInClear(stored, QStringLiteral("0123")));
        QVERIFY(tarvex::shell::isSaltedPin(stored));
        QVERIFY(verify(QStringLiteral("pin-a"), QStringLiteral("0123")));
        // Entries are not trimmed, so a blank on either side makes them wrong. The leading zero
        // counts too, as the PIN is compared as text.
        QVERIFY(!verify(QStringLiteral("pin-a"), QStringLiteral(" 0123")));
        QVERIFY(!verify(QStringLiteral("pin-a"), QStringLiteral("0123 ")));
        QVERIFY(!verify(QStringLiteral("pin-a"), QStringLiteral("1230")));
        // A salted value is no PIN to type: it does not open itself.
        QVERIFY(!verify(QStringLiteral("pin-a"), stored));
        // An unknown player is refused, unlike an existing player without a PIN, for whom any
        // entry passes.
        QVERIFY(!verify(QStringLiteral("nobody"), QStringLiteral("0123")));

        // Pending lines have to be written out before the log is read, or the search below could
        // miss them.
        tarvex::AppLogger::flush();
        // Matches 0123 just where no other digit touches it. A longer number such as a timestamp
        // with 201234 in it is therefore no false alarm.
        const QRegularExpression pinText(QStringLiteral("(^|[^0-9])0123([^0-9]|$)"));
        for (const QString& line : log.lines()) {
            QVERIFY2(!pinText.match(line).hasMatch(), qPrintable(line));
        }
        QVERIFY(!pinText.match(tarvex::AppLogger::readAppLog()).hasMatch());
    }

    void plainPinVerifiesAndIsThenSalted()
    {
        createPlayer(QStringLiteral("pin-b"), QStringLiteral("1111"));
        // Writes the plain PIN straight into the table, because createPlayer would salt it.
        m_h->db->execute(QStringLiteral("UPDATE players SET pin = '4321' WHERE id = 'pin-b'"));
        // The wrong entry comes first to show that a failed check does not convert the value.
        QVERIFY(!verify(QStringLiteral("pin-b"), QStringLiteral("4322")));
        QCOMPARE(storedPin(QStringLiteral("pin-b")), QStringLiteral("4321"));
        QVERIFY(verify(QStringLiteral("pin-b"), QStringLiteral("4321")));
        const QString stored = storedPin(QStringLiteral("pin-b"));
        QVERIFY(tarvex::shell::isSaltedPin(stored));
        // The second entry is compared with the salted value that the first one left behind.
        QVERIFY(verify(QStringLiteral("pin-b"), QStringLiteral("4321")));
    }

    // A value of the older fast form opens with its PIN and is stored in the slow form at that entry.
    void fastDigestVerifiesAndIsThenRenewed()
    {
        createPlayer(QStringLiteral("pin-f"), QStringLiteral("1111"));
        // Builds the fast form by hand: the salt, a $ sign, then the hex SHA-256 of the salt text
        // followed by the PIN. The salt is hashed as its hex characters, not as the bytes they
        // encode.
        const QString salt = QStringLiteral("ffeeddccbbaa99887766554433221100");
        const QString fast = salt + QLatin1Char('$')
            + QString::fromLatin1(
                QCryptographicHash::hash((salt + QStringLiteral("8642")).toUtf8(), QCryptographicHash::Sha256).toHex());
        m_h->db->execute(QStringLiteral("UPDATE players SET pin = '%1' WHERE id = 'pin-f'").arg(fast));
        QVERIFY(!verify(QStringLiteral("pin-f"), QStringLiteral("8643")));
        QCOMPARE(storedPin(QStringLiteral("pin-f")), fast);
        QVERIFY(verify(QStringLiteral("pin-f"), QStringLiteral("8642")));
        const QString renewed = storedPin(QStringLiteral("pin-f"));
        // The iteration count is part of the stored value, right after the scheme name.
        QVERIFY(renewed.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(tarvex::shell::kPinIterations)));
        QVERIFY(verify(QStringLiteral("pin-f"), QStringLiteral("8642")));
        // The renewed value must still refuse a wrong PIN, so renewal has to hash the entry that
        // matched.
        QVERIFY(!verify(QStringLiteral("pin-f"), QStringLiteral("8643")));
    }

    void invalidUpdateFailsAndKeepsThePin_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::newRow("three digits") << "123";
        // Four characters but three digits, so a check of the length alone would let it through.
        QTest::newRow("blank before three digits") << " 123";
        QTest::newRow("five digits") << "12345";
        // These are four digits to Unicode, and a test such as QChar::isDigit accepts them; a PIN
        // takes ASCII digits only.
        QTest::newRow("arabic digits") << QStringLiteral("\u0661\u0662\u0663\u0664");
    }
    void invalidUpdateFailsAndKeepsThePin()
    {
        QFETCH(QString, pin);
        createPlayer(QStringLiteral("pin-c"), QStringLiteral("2468"));
        const QString before = storedPin(QStringLiteral("pin-c"));
        try {
            finished(updatePlayerPin(*m_h->helper, QStringLiteral("pin-c"), pin));
            // QFAIL records the failure and returns from the test; it is reached just when the
            // update raised nothing.
            QFAIL("the update did not fail");
        } catch (const tarvex::storage::DatabaseException& e) {
            // The exception has two levels: a general message, and the actual reason in its
            // details.
            QCOMPARE(e.message(), QStringLiteral("Failed to update PIN"));
            QVERIFY(e.details().value_or(QString()).contains(QStringLiteral("PIN must be exactly 4 digits")));
        }
        QCOMPARE(storedPin(QStringLiteral("pin-c")), before);
        QVERIFY(verify(QStringLiteral("pin-c"), QStringLiteral("2468")));
    }

    // Follows one player through a changed PIN and then a removed one. After the change the old
    // PIN no longer opens.
    void updateStoresSaltedAndEmptyRemovesThePin()
    {
        createPlayer(QStringLiteral("pin-d"), QStringLiteral("2468"));
        finished(updatePlayerPin(*m_h->helper, QStringLiteral("pin-d"), QStringLiteral("9753")));
        QVERIFY(!tarvex::test::showsInClear(storedPin(QStringLiteral("pin-d")), QStringLiteral("9753")));
        QVERIFY(verify(QStringLiteral("pin-d"), QStringLiteral("9753")));
        QVERIFY(!verify(QStringLiteral("pin-d"), QStringLiteral("2468")));

        // An empty PIN is no invalid input here, unlike the three-digit one above: it means
        // removal.
        finished(updatePlayerPin(*m_h->helper, QStringLiteral("pin-d"), QString()));
        QVERIFY(!playerHasPin(storedPin(QStringLiteral("pin-d"))));
        // With no PIN set there is nothing to compare, so any entry passes.
        QVERIFY(verify(QStringLiteral("pin-d"), QStringLiteral("anything")));
        // The player stays readable.
        QVERIFY(finished(m_h->players->getPlayerById(QStringLiteral("pin-d"))).has_value());
    }

    void placeholderCountsAsNoPin()
    {
        createPlayer(QStringLiteral("pin-e"), QStringLiteral("temp_pin_1700000000000"));
        // The placeholder is stored as it is, neither refused for its form nor salted, so that it
        // can still be recognised later.
        QCOMPARE(storedPin(QStringLiteral("pin-e")), QStringLiteral("temp_pin_1700000000000"));
        QVERIFY(verify(QStringLiteral("pin-e"), QString()));
        QVERIFY(verify(QStringLiteral("pin-e"), QStringLiteral("0000")));
        // The prefix decides; what follows it need not be a number.
        QVERIFY(!playerHasPin(QStringLiteral("temp_pin_x")));
        QVERIFY(!playerHasPin(QString()));
        QVERIFY(playerHasPin(QStringLiteral("1234")));
    }

    void controllerPinKeepsItsForm()
    {
        // Six digits work here; the four-digit rule applies to setting player PINs.
        const QString salted = tarvex::shell::saltControllerPin(QStringLiteral("123456"));
        QVERIFY(tarvex::shell::controllerPinMatches(salted, QStringLiteral("123456")));
        QVERIFY(!tarvex::shell::controllerPinMatches(salted, QStringLiteral("12345")));
        // A stored controller PIN may also be plain text, which is then compared directly.
        QVERIFY(tarvex::shell::controllerPinMatches(QStringLiteral("4567"), QStringLiteral("4567")));
        // Player matching reads the controller's salted form, so a change to that form affects
        // both kinds of PIN.
        QVERIFY(playerPinMatches(salted, QStringLiteral("123456")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PlayerPin)
#include "tst_player_pin.moc"
