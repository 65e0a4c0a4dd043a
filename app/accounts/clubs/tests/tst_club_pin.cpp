/*
 * Tests the admin PIN of a club and the PIN of a player, from the stored form to the lock after
 * wrong tries. Club tests run against a real database file, and some read it with SQL to see what
 * was stored, not only what the verifier answers. Time is a plain number that the tests move by
 * hand, so waits of a minute pass at once and limits can be hit to the millisecond.
 */
#include "accounts/clubs/club_argument_error.h"
#include "accounts/clubs/club_pin.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/player_pin_check.h"
#include "players/player_pin.h"
#include "shell/attempt_guard.h"
#include "shell/controller_pin.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/clear_text.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QPasswordDigestor>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// Builds a database, a guard and a verifier for one test. Members are initialised in the order
// they are declared, so home has to stay before file, file before helper, and helper and guard
// before the objects that use them.
struct PinHome {
    test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    ClubRepository repository { helper };
    // The guard reads this through the captured this pointer, so adding to it moves the guard's
    // clock. The capture also means a PinHome must not be copied or moved.
    qint64 nowMs = 1'000'000;
    shell::AttemptGuard guard { [this] { return nowMs; } };
    ClubPinVerifier verifier { repository, guard };

    PinHome()
    {
        // Three clubs without a PIN; "bare" is never given one, which the test for clubs without a
        // PIN relies on.
        for (const char* id : { "c1", "c2", "bare" }) {
            QCoro::waitFor(repository.saveClub(Club { QString::fromLatin1(id), QStringLiteral("u1"),
                QStringLiteral("Club ") + QString::fromLatin1(id), std::nullopt, std::nullopt,
                QDateTime(QDate(2026, 2, 1), QTime(8, 0)) }));
        }
    }

    // Reads the file by path, past the repository, so a test sees the columns as stored. Callers
    // split rows at line breaks and columns at '|'.
    QString sql(const QString& query) const { return test::sqliteRead(file, query); }
    PinVerifyResult verify(const QString& clubId, const QString& pin)
    {
        return QCoro::waitFor(verifier.verifyClubPin(clubId, pin));
    }
};

// The argument and message of the ClubArgumentError the task raised; empty when it raised none.
QString raisedArgumentError(QCoro::Task<> task)
{
    // The task is handed over as a parameter, not captured, so it lives in the coroutine's own
    // frame after the lambda object is gone. Other exception types pass through and fail the test.
    return QCoro::waitFor([](QCoro::Task<> inner) -> QCoro::Task<QString> {
        try {
            co_await inner;
        } catch (const ClubArgumentError& e) {
            co_return e.argument() + QStringLiteral(": ") + e.message();
        }
        co_return QString();
    }(std::move(task)));
}

} // namespace

// Each slot is one test, and those that need a database build their own PinHome, so no lock or PIN
// carries over between them.
class tst_ClubPin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedFormIsTheSlowDigestAndEachClubHasItsOwnSalt()
    {
        PinHome h;
        QCoro::waitFor(h.verifier.setAdminPin(QStringLiteral("c1"), QStringLiteral("4812")));
        // Both clubs get the same PIN on purpose: any difference between their rows then comes
        // from the salt.
        QCoro::waitFor(h.verifier.setAdminPin(QStringLiteral("c2"), QStringLiteral("4812")));
        const QStringList rows
            = h.sql(QStringLiteral(
                        "SELECT adminPinSalt, adminPinHash FROM clubs WHERE adminPinHash IS NOT NULL "
                        "ORDER BY id"))
                  .split(QLatin1Char('\n'));
        // The third club has no hash and is filtered out, and the order by id puts c1 first.
        QCOMPARE(rows.size(), 2);
        const QStringList first = rows[0].split(QLatin1Char('|'));
        const QStringList second = rows[1].split(QLatin1Char('|'));
        // 32 lower-case hex digits, which is 16 bytes of salt.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first[0]).hasMatch());
        // PBKDF2-HMAC-SHA256 of the PIN with the salt text, at the current count.
        QCOMPARE(first[1],
            QStringLiteral("pbkdf2-sha256$%1$").arg(shell::kPinIterations)
                + QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "4812",
                    first[0].toLatin1(), shell::kPinIterations, 32)
                                          .toHex()));
        QVERIFY(first[0] != second[0]);
        QVERIFY(first[1] != second[1]);
        // One digit off, a hash short by one character and a hash in upper case must all fail, so
        // the stored text has to match exactly and in full.
        QVERIFY(pinMatches(QStringLiteral("4812"), first[0], first[1]));
        QVERIFY(!pinMatches(QStringLiteral("4813"), first[0], first[1]));
        QVERIFY(!pinMatches(QStringLiteral("4812"), first[0], first[1].left(first[1].size() - 1)));
        QVERIFY(!pinMatches(QStringLiteral("4812"), first[0], first[1].toUpper()));
        // Looks through all columns of the table, not only the two for the PIN.
        QVERIFY(!tarvex::test::showsInClear(h.sql(QStringLiteral("SELECT * FROM clubs")), QStringLiteral("4812")));
    }

    // A row of the older fast form still confirms with its PIN, and that entry stores the slow form.
    void anOlderHashConfirmsAndIsRenewed()
    {
        PinHome h;
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        // The older form is one SHA-256 over the salt text followed by the PIN, without the prefix
        // and count that the slow form carries.
        const QString fast = QString::fromLatin1(
            QCryptographicHash::hash((salt + QStringLiteral("2580")).toUtf8(), QCryptographicHash::Sha256).toHex());
        // Stored through the repository, since setAdminPin would write the slow form.
        QCoro::waitFor(h.repository.storeAdminPin(QStringLiteral("c1"), fast, salt));
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("2581")), PinVerifyResult::wrong);
        // A wrong PIN must leave the old hash as it is; only a confirmed entry may replace it.
        QCOMPARE(h.sql(QStringLiteral("SELECT adminPinHash FROM clubs WHERE id = 'c1'")), fast);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("2580")), PinVerifyResult::ok);
        const QStringList renewed
            = h.sql(QStringLiteral("SELECT adminPinSalt, adminPinHash FROM clubs WHERE id = 'c1'")).split(QLatin1Char('|'));
        QCOMPARE(renewed.size(), 2);
        QVERIFY(renewed[1].startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(shell::kPinIterations)));
        // The renewed hash is checked with the renewed salt, both read from the row, so they have
        // to be stored as a pair.
        QVERIFY(pinMatches(QStringLiteral("2580"), renewed[0], renewed[1]));
        // Tried again after the renewal, to show that the new row takes the right PIN and still
        // refuses a wrong one.
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("2580")), PinVerifyResult::ok);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("2581")), PinVerifyResult::wrong);
    }

    // Qt Test calls the function with the _data suffix first and runs the test once for each row
    // it adds.
    void setAdminPinRefusesAnythingButFourAsciiDigits_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::newRow("five digits") << QStringLiteral("12345");
        QTest::newRow("letter") << QStringLiteral("12a4");
        // This row and "+123" are four characters long and would pass QString::toInt, so a length
        // test with a number conversion is not enough.
        QTest::newRow("blank first") << QStringLiteral(" 123");
        QTest::newRow("empty") << QString();
        QTest::newRow("sign") << QStringLiteral("+123");
        // Digits outside ASCII, which QChar::isDigit would accept; the check has to compare with 0
        // to 9 itself.
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662\u0663\u0664");
    }

    void setAdminPinRefusesAnythingButFourAsciiDigits()
    {
        QFETCH(QString, pin);
        PinHome h;
        // A valid PIN is set first, so the test can show that a refused one leaves the old PIN in
        // place.
        QCoro::waitFor(h.verifier.setAdminPin(QStringLiteral("c1"), QStringLiteral("4812")));
        const QString before
            = h.sql(QStringLiteral("SELECT adminPinSalt, adminPinHash FROM clubs WHERE id = 'c1'"));
        // Pins both the argument name and the message, joined by raisedArgumentError.
        QCOMPARE(raisedArgumentError(h.verifier.setAdminPin(QStringLiteral("c1"), pin)),
            QStringLiteral("pin: must be exactly 4 digits"));
        // Salt and hash are compared together, as a new salt alone would already make the old PIN
        // useless.
        QCOMPARE(
            h.sql(QStringLiteral("SELECT adminPinSalt, adminPinHash FROM clubs WHERE id = 'c1'")), before);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("4812")), PinVerifyResult::ok);
    }

    void thirdWrongTryLocksAndTheLockGrowsWithEachWrongTryAfterIt()
    {
        PinHome h;
        QCoro::waitFor(h.verifier.setAdminPin(QStringLiteral("c1"), QStringLiteral("4812")));
        // The second club has a PIN of its own, to show later that its count is separate.
        QCoro::waitFor(h.verifier.setAdminPin(QStringLiteral("c2"), QStringLiteral("0007")));
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("4812")), PinVerifyResult::ok);
        // Two wrong, the right one, one wrong: the count started again, nothing is locked.
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("0000")), PinVerifyResult::wrong);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("0000")), PinVerifyResult::wrong);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("4812")), PinVerifyResult::ok);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("0000")), PinVerifyResult::wrong);
        // Had the right PIN not cleared the count, this would be the third wrong try and a lock
        // would be running.
        QCOMPARE(h.verifier.lockRemainingMs(QStringLiteral("c1")), 0);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("0000")), PinVerifyResult::wrong);
        // The third wrong try in a row still answers wrong, though it starts the lock; the player
        // PIN check answers lockedOut at this point.
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("0000")), PinVerifyResult::wrong);
        QCOMPARE(h.verifier.lockRemainingMs(QStringLiteral("c1")), 30'000);

        // A second verifier (another pad) on the same guard sees the same lock; the other club does not.
        ClubPinVerifier reopened(h.repository, h.guard);
        // 10 of the 30 seconds have passed, so 20 remain and even the right PIN is refused.
        h.nowMs += 10'000;
        QCOMPARE(QCoro::waitFor(reopened.verifyClubPin(QStringLiteral("c1"), QStringLiteral("4812"))),
            PinVerifyResult::lockedOut);
        QCOMPARE(h.verify(QStringLiteral("c2"), QStringLiteral("0007")), PinVerifyResult::ok);

        // A wrong try after the lock waits twice as long; the right one after that is taken.
        h.nowMs += 21'000;
        // 31 seconds after the lock began it is over, so this try is compared again. The refused
        // try in between did not lengthen the wait.
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("0000")), PinVerifyResult::wrong);
        QCOMPARE(h.verifier.lockRemainingMs(QStringLiteral("c1")), 60'000);
        // One second of the 60 is left, so the right PIN is still refused.
        h.nowMs += 59'000;
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("4812")), PinVerifyResult::lockedOut);
        // Now exactly 60 seconds have passed, which shows that the lock ends at its limit and not
        // one step after it.
        h.nowMs += 1'000;
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("4812")), PinVerifyResult::ok);
        QCOMPARE(h.verify(QStringLiteral("c1"), QStringLiteral("0000")), PinVerifyResult::wrong);
        // The success cleared the growth too: one wrong try after it brings no wait, where before
        // it would have brought a longer one.
        QCOMPARE(h.verifier.lockRemainingMs(QStringLiteral("c1")), 0);
    }

    void clubWithoutAPinIsNeverConfirmedAndLocksAtTheThirdTry()
    {
        PinHome h;
        // The empty entry is among the tries, since a missing PIN must not match a missing stored
        // hash. All three answer wrong and count toward the lock.
        for (const QString& pin : { QString(), QStringLiteral("0000"), QStringLiteral("4812") }) {
            QCOMPARE(h.verify(QStringLiteral("bare"), pin), PinVerifyResult::wrong);
        }
        QCOMPARE(h.verify(QStringLiteral("bare"), QStringLiteral("4812")), PinVerifyResult::lockedOut);
        // A club that does not exist answers wrong instead of raising an error, and the lock on
        // "bare" does not touch it.
        QCOMPARE(h.verify(QStringLiteral("missing"), QStringLiteral("4812")), PinVerifyResult::wrong);
    }
    void playerPinLocksFromTheThirdWrongTryWhateverPadItCameFrom_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("tries");
        QTest::addColumn<QStringList>("verdicts");
        // Made once and shared by the rows, so they all check against the same stored form.
        const QString salted = players::playerPinStorageForm(QStringLiteral("2468"));
        QTest::newRow("right at once") << salted << QStringList { QStringLiteral("2468") }
                                       << QStringList { QStringLiteral("ok") };
        // The third wrong try itself answers lockedOut, and so does the right PIN after it,
        // because the clock stands still.
        QTest::newRow("third wrong locks, the right one too")
            << salted << QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2468") }
            << QStringList { QStringLiteral("wrong"), QStringLiteral("wrong"), QStringLiteral("lockedOut"),
                   QStringLiteral("lockedOut") };
        // Four wrong tries in all, but never three in a row: after the right PIN the last two
        // count as first and second.
        QTest::newRow("a right one starts again")
            << salted
            << QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2468"), QStringLiteral("1"),
                   QStringLiteral("2") }
            << QStringList { QStringLiteral("wrong"), QStringLiteral("wrong"), QStringLiteral("ok"), QStringLiteral("wrong"),
                   QStringLiteral("wrong") };
        // The leading blank is part of what was typed; the check does not trim it for the caller.
        QTest::newRow("untrimmed is wrong") << salted << QStringList { QStringLiteral(" 2468") }
                                            << QStringList { QStringLiteral("wrong") };
        // Stored and typed texts are both empty and so equal, yet the answer has to be wrong.
        QTest::newRow("no PIN never confirms") << QString() << QStringList { QString() }
                                               << QStringList { QStringLiteral("wrong") };
    }

    void playerPinLocksFromTheThirdWrongTryWhateverPadItCameFrom()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, tries);
        QFETCH(QStringList, verdicts);
        // The clock never moves in this test, so a lock that starts lasts to the end of the row.
        // It is declared before the guard, which reads it by reference.
        qint64 nowMs = 0;
        shell::AttemptGuard guard { [&nowMs] { return nowMs; } };
        QStringList seen;
        for (const QString& typed : tries) {
            // Each try through a fresh checker, as a new pad makes one.
            seen << storedName(PlayerPinCheck(guard).check(QStringLiteral("p1"), stored, typed));
        }
        // Verdicts are compared as one list of names, so a missing or extra answer fails as well.
        QCOMPARE(seen, verdicts);
        // Another profile is not held up by the lock of this one.
        QCOMPARE(PlayerPinCheck(guard).check(QStringLiteral("p2"), stored, QStringLiteral("0")), PinVerifyResult::wrong);
    }
};

// The moc file is included after this because the Q_OBJECT class is declared in a .cpp file, and
// its generated code needs to see the class.
TARVEX_TEST_GUILESS_MAIN(tst_ClubPin)
#include "tst_club_pin.moc"
