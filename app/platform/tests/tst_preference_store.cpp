/*
 * Writes preferences through one PreferenceStore and reads them back, often through a second one
 * opened on the same path, so that the values must have come by way of the file. Each test has its
 * own TestHome, which keeps the files of one test away from the next. Typed getters are also asked
 * for absent and unreadable values, where the default passed in must come back.
 */
#include "platform/preference_store.h"

#include "tests/support/test_home.h"

#include <QFileInfo>
#include <QTest>
#include <limits>
#include "tests/support/test_runner.h"

using tarvex::PreferenceStore;

class tst_PreferenceStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheFileInTheConfigFolder()
    {
        tarvex::test::TestHome home;
        // Without a path the store picks its own file below the home, so the TestHome must exist
        // before this line.
        PreferenceStore store;
        store.setBool(QStringLiteral("require_player_pin"), true);
        QVERIFY(store.sync());
        QCOMPARE(store.filePath(), home.filePath(QStringLiteral(".config/tarvex/preferences.ini")));
        QVERIFY(QFileInfo::exists(store.filePath()));
    }

    void roundTripsEveryType()
    {
        tarvex::test::TestHome home;
        const QString path = home.filePath(QStringLiteral("prefs.ini"));
        {
            // The inner scope ends the writing store before the reading one is opened.
            PreferenceStore store(path);
            store.setString(QStringLiteral("name"), QStringLiteral("Élise, Nord"));
            store.setInt(QStringLiteral("count"), -42);
            // The largest 64-bit value, 2^63 - 1, has no exact double; a detour through one would
            // round it to 2^63 and fail the comparison.
            store.setInt64(QStringLiteral("big"), std::numeric_limits<qint64>::max());
            store.setDouble(QStringLiteral("ratio"), 0.1 + 0.2);
            store.setBool(QStringLiteral("flag"), true);
            store.setBool(QStringLiteral("off"), false);
            // The comma inside the second element must not split it: two elements go in and two
            // must come out.
            store.setStringList(
                QStringLiteral("lanes"), { QStringLiteral("1"), QStringLiteral("two, three") });
            QVERIFY(store.sync());
        }
        PreferenceStore store(path);
        QCOMPARE(store.getString(QStringLiteral("name")), QStringLiteral("Élise, Nord"));
        QCOMPARE(store.getInt(QStringLiteral("count")), -42);
        QCOMPARE(store.getInt64(QStringLiteral("big")), std::numeric_limits<qint64>::max());
        // QCOMPARE treats doubles as equal within a small relative tolerance, so this is not a
        // bit-for-bit comparison.
        QCOMPARE(store.getDouble(QStringLiteral("ratio")), 0.1 + 0.2);
        QCOMPARE(store.getBool(QStringLiteral("flag")), true);
        // The default is the opposite of the stored value, so a lost key would read as true and
        // fail.
        QCOMPARE(store.getBool(QStringLiteral("off"), true), false);
        QCOMPARE(store.getStringList(QStringLiteral("lanes")),
            QStringList({ QStringLiteral("1"), QStringLiteral("two, three") }));
    }

    void roundTripsStringsAndListsOfAnyShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one element") << QStringLiteral("true") << QStringList({ QStringLiteral("only") });
        // Equals signs, semicolons, quotes, line breaks and a leading @ have a meaning of their
        // own in the INI files of QSettings, so they must come back as plain text. The list pairs
        // an empty element with one that holds a comma.
        QTest::newRow("awkward text") << QStringLiteral("a=b; \"q\"\nline @Variant(x)")
                                      << QStringList({ QString(), QStringLiteral("a,b") });
    }

    void roundTripsStringsAndListsOfAnyShape()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, list);
        tarvex::test::TestHome home;
        const QString path = home.filePath(QStringLiteral("prefs.ini"));
        {
            // There is no sync() here, so the values have to be handed on by the time the store
            // goes out of scope.
            PreferenceStore store(path);
            store.setString(QStringLiteral("text"), text);
            store.setStringList(QStringLiteral("list"), list);
        }
        PreferenceStore store(path);
        // The default "unset" tells a stored empty string from a missing key; the list below is
        // checked the same way.
        QCOMPARE(store.getString(QStringLiteral("text"), QStringLiteral("unset")), text);
        QCOMPARE(store.getStringList(QStringLiteral("list"), { QStringLiteral("unset") }), list);
    }

    void givesDefaultsForMissingAndMistypedValues()
    {
        tarvex::test::TestHome home;
        PreferenceStore store(home.filePath(QStringLiteral("prefs.ini")));
        store.setString(QStringLiteral("word"), QStringLiteral("abc"));
        // 2^40 is 1099511627776, too large for a 32-bit int. Its low 32 bits are all zero, so
        // plain truncation would give 0, while getInt must give the default 7.
        store.setInt64(QStringLiteral("huge"), qint64(1) << 40);

        QCOMPARE(store.getString(QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(store.getInt(QStringLiteral("missing"), 7), 7);
        QCOMPARE(store.getInt(QStringLiteral("word"), 7), 7);
        QCOMPARE(store.getInt(QStringLiteral("huge"), 7), 7);
        QCOMPARE(store.getInt64(QStringLiteral("word"), 8), qint64(8));
        QCOMPARE(store.getDouble(QStringLiteral("word"), 1.5), 1.5);
        QCOMPARE(store.getBool(QStringLiteral("word"), true), true);
        QCOMPARE(store.getBool(QStringLiteral("missing"), true), true);
        QCOMPARE(store.getStringList(QStringLiteral("missing"), { QStringLiteral("d") }),
            QStringList({ QStringLiteral("d") }));
    }

    void removesAndClears()
    {
        tarvex::test::TestHome home;
        const QString path = home.filePath(QStringLiteral("prefs.ini"));
        PreferenceStore store(path);
        store.setInt(QStringLiteral("a"), 1);
        store.setInt(QStringLiteral("b"), 2);
        QVERIFY(store.contains(QStringLiteral("a")));
        QCOMPARE(store.allKeys(), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));

        store.remove(QStringLiteral("a"));
        QVERIFY(!store.contains(QStringLiteral("a")));
        QVERIFY(store.sync());
        // A fresh store on the same path shows that the removal reached the file, not just the
        // memory of the first store; sync() has to come before it.
        QCOMPARE(PreferenceStore(path).allKeys(), QStringList({ QStringLiteral("b") }));

        store.clear();
        QVERIFY(store.sync());
        QCOMPARE(PreferenceStore(path).allKeys(), QStringList());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PreferenceStore)
#include "tst_preference_store.moc"
