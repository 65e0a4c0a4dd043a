#include "shell/controller_pin.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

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
        const QStringList parts = stored.split(QLatin1Char('$'));
        QCOMPARE(parts.size(), 2);
        QVERIFY(parts[0].size() >= 32);
        QCOMPARE(parts[1].size(), 64);
        // A fresh salt for every new PIN.
        QVERIFY(saltControllerPin(QStringLiteral("482913")) != stored);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        const QString salted = saltControllerPin(QStringLiteral("1234"));
        QTest::newRow("salted, right") << salted << "1234" << true;
        QTest::newRow("salted, wrong") << salted << "1235" << false;
        QTest::newRow("salted, longer") << salted << "12345" << false;
        QTest::newRow("plain, right") << "9876"
                                      << "9876" << true;
        QTest::newRow("plain, wrong") << "9876"
                                      << "9875" << false;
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
        QCOMPARE(controllerPinStorageForm(fromPlain), fromPlain);
        QCOMPARE(controllerPinStorageForm(QString()), QString());
    }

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
