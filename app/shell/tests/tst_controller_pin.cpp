/*
 * Checks how a controller PIN is stored, compared and renewed. Three stored forms open with their
 * PIN: plain digits, a salted SHA-256 and PBKDF2 with its count in the text; only the last, at the
 * count kPinIterations, counts as current. A PIN is matched first and its stored value renewed
 * afterwards, because a new digest needs the typed digits. Keys are compared with
 * QPasswordDigestor and with fixed results, so a change of the derivation shows up even if storing
 * and matching still agree with each other.
 */
#include "shell/controller_pin.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

// The value earlier versions stored: the SHA-256 of the salt text followed by the PIN.
QString fastForm(const QString& salt, const QString& pin)
{
    // Splits into two parts at the "$", where the PBKDF2 form has four; the digest is 64 hex
    // digits in both.
    return salt + QLatin1Char('$')
        + QString::fromLatin1(QCryptographicHash::hash((salt + pin).toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

class tst_ControllerPin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saltedFormHidesTheDigits()
    {
        const QString stored = saltControllerPin(QStringLiteral("482913"));
        QVERIFY(!stored.contains(QStringLiteral("482913")));
        QVERIFY(isSaltedControllerPin(stored));
        QVERIFY(!isPlainControllerPin(stored));
        // PBKDF2-HMAC-SHA256 at the current count: "pbkdf2-sha256$<count>$<salt>$<key>".
        const QStringList parts = stored.split(QLatin1Char('$'));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
        QCOMPARE(parts[1].toInt(), kPinIterations);
        QVERIFY(kPinIterations >= 100000);
        QVERIFY(parts[2].size() >= 32);
        // 64 hex digits for the 32 bytes of the key.
        QCOMPARE(parts[3].size(), 64);
        QVERIFY(!pinNeedsRehash(stored));
        // The key is the standard derivation, so another implementation reads it.
        QCOMPARE(parts[3],
            QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "482913",
                parts[2].toLatin1(), kPinIterations, 32)
                                    .toHex()));
        // A fresh salt for every new PIN.
        QVERIFY(saltControllerPin(QStringLiteral("482913")) != stored);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // Derived once and shared by three rows, since each derivation costs kPinIterations
        // rounds.
        const QString salted = saltControllerPin(QStringLiteral("1234"));
        QTest::newRow("salted, right") << salted << "1234" << true;
        QTest::newRow("salted, wrong") << salted << "1235" << false;
        // The stored PIN is a prefix of the typed one, so this shows that the whole entry is
        // compared.
        QTest::newRow("salted, longer") << salted << "12345" << false;
        QTest::newRow("plain, right") << "9876"
                                      << "9876" << true;
        QTest::newRow("plain, wrong") << "9876"
                                      << "9875" << false;
        const QString fast = fastForm(QStringLiteral("00112233445566778899aabbccddeeff"), QStringLiteral("2468"));
        QTest::newRow("older fast form, right") << fast << "2468" << true;
        QTest::newRow("older fast form, wrong") << fast << "2469" << false;
        // The count still fits a 32-bit int, whose limit is 2147483647, so it is not refused for
        // failing to parse. It has to be refused for its size, before two thousand million rounds
        // are run.
        const QString tooSlow = QStringLiteral("pbkdf2-sha256$2000000000$00112233445566778899aabbccddeeff$")
            + QString(64, QLatin1Char('0'));
        QTest::newRow("count beyond any written") << tooSlow << "1234" << false;
        // The two texts are equal, yet an empty stored value means that no PIN is set and must not
        // open to an empty entry.
        QTest::newRow("empty stored") << ""
                                      << "" << false;
        QTest::newRow("garbage stored") << "abc$def"
                                        << "1234" << false;
    }

    void matching()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QTEST(controllerPinMatches(stored, typed), "matches");
    }

    void storageFormSaltsOnlyPlainDigits()
    {
        const QString fromPlain = controllerPinStorageForm(QStringLiteral("4321"));
        QVERIFY(isSaltedControllerPin(fromPlain));
        QVERIFY(controllerPinMatches(fromPlain, QStringLiteral("4321")));
        // A salted value has to pass through unchanged: salting it again would digest the digest,
        // and the PIN would no longer match. Empty input stays empty, so a missing PIN does not
        // turn into a stored one.
        QCOMPARE(controllerPinStorageForm(fromPlain), fromPlain);
        QCOMPARE(controllerPinStorageForm(QString()), QString());
    }

    // Values of the older forms open with their PIN and are replaced by the slow form at that entry.
    void olderFormsAreRenewedAtTheNextEntry_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain digits") << QStringLiteral("5791");
        QTest::newRow("fast digest") << fastForm(QStringLiteral("ffeeddccbbaa99887766554433221100"),
                                            QStringLiteral("5791"));
        // The right derivation with too few rounds. It matches because the count is read from the
        // stored text, and it is due for renewal because 1000 is below kPinIterations.
        QTest::newRow("lower count")
            << QStringLiteral("pbkdf2-sha256$1000$ffeeddccbbaa99887766554433221100$")
                + QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "5791",
                    "ffeeddccbbaa99887766554433221100", 1000, 32)
                                          .toHex());
    }
    // The order is that of a real entry: the old value accepts the PIN, is found to be outdated
    // and is replaced using the typed digits, which a digest cannot give back. The wrong PIN at
    // the end shows that the new value still tells PINs apart.
    void olderFormsAreRenewedAtTheNextEntry()
    {
        QFETCH(QString, stored);
        QVERIFY(controllerPinMatches(stored, QStringLiteral("5791")));
        QVERIFY(pinNeedsRehash(stored));
        const QString renewed = pinStorageAfterEntry(stored, QStringLiteral("5791"));
        QVERIFY(renewed != stored);
        QVERIFY(renewed.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(kPinIterations)));
        QVERIFY(!pinNeedsRehash(renewed));
        QVERIFY(controllerPinMatches(renewed, QStringLiteral("5791")));
        QVERIFY(!controllerPinMatches(renewed, QStringLiteral("5792")));
        // A value already in the current form is kept as it is.
        QCOMPARE(pinStorageAfterEntry(renewed, QStringLiteral("5791")), renewed);
    }

    // The form of a salt kept in a column of its own (the club admin PIN).
    void slowDigestWithASeparateSalt()
    {
        const QString salt = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QString digest = slowPinDigest(salt, QStringLiteral("1357"));
        // This form has three parts, prefix, count and key. The salt is not among them, so the
        // caller must keep it and pass it to each match.
        QVERIFY(digest.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(kPinIterations)));
        QVERIFY(isSlowPinDigest(digest));
        QVERIFY(isCurrentSlowPinDigest(digest));
        QVERIFY(slowPinDigestMatches(salt, QStringLiteral("1357"), digest));
        QVERIFY(!slowPinDigestMatches(salt, QStringLiteral("1358"), digest));
        // This salt differs from the right one only in its last character, e for f.
        QVERIFY(!slowPinDigestMatches(QStringLiteral("0123456789abcdef0123456789abcdee"), QStringLiteral("1357"), digest));
        // The count is written into the digest, so one made with 10 rounds can be told from a
        // current one.
        QVERIFY(!isCurrentSlowPinDigest(slowPinDigest(salt, QStringLiteral("1357"), 10)));
    }

    // Published PBKDF2-HMAC-SHA256 keys (RFC 7914's first, cut to this form's 32 bytes), so
    // the stored digests stay readable whichever library derives them.
    void slowDigestIsPbkdf2HmacSha256_data()
    {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QString>("key");
        QTest::newRow("one round") << QStringLiteral("salt") << QStringLiteral("passwd") << 1
                                   << QStringLiteral("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
        // This key holds for one value of kPinIterations only. Whoever changes the constant has to
        // put a newly derived key here, best taken from another implementation.
        QTest::newRow("the rounds of a PIN")
            << QStringLiteral("somesalt") << QStringLiteral("1234") << kPinIterations
            << QStringLiteral("4bd7535621fb7f95a3e77bd4107b74a4f4828f1cc25ed815fdcac341d29b84ca");
    }

    void slowDigestIsPbkdf2HmacSha256()
    {
        QFETCH(QString, salt);
        QFETCH(QString, pin);
        QFETCH(int, iterations);
        QFETCH(QString, key);
        QCOMPARE(slowPinDigest(salt, pin, iterations), QStringLiteral("pbkdf2-sha256$%1$%2").arg(iterations).arg(key));
    }

    // The limits from both sides: 3 and 7 digits are refused, 4 and 6 accepted. The last row has a
    // valid length, so only its letter can be the reason for the refusal.
    void validDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        QTest::newRow("three") << "123" << false;
        QTest::newRow("four") << "1234" << true;
        QTest::newRow("six") << "123456" << true;
        QTest::newRow("seven") << "1234567" << false;
        QTest::newRow("letter") << "12a4" << false;
    }

    void validDigits()
    {
        QFETCH(QString, digits);
        QTEST(isValidControllerPin(digits), "valid");
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ControllerPin)
#include "tst_controller_pin.moc"
