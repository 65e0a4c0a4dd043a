/*
 * Checks which fields count for equality and hashing in two value types, a discovered controller
 * and a saved endpoint. Controller rows carry an edit that is applied to a copy of a base record,
 * while endpoint rows carry a complete second record. Where two records must be equal their hashes
 * must match too, because a QSet finds entries by hash before it compares them.
 */
#include "lane_display/ld_discovery.h"
#include "target/saved_endpoint.h"

#include <QSet>
#include <QTest>

#include <functional>

#include "tests/support/test_runner.h"

using tarvex::lane_display::LdDiscoveredController;
using tarvex::target::SavedEndpoint;
using ControllerEdit = std::function<void(LdDiscoveredController&)>;

// Test columns hold their values by meta type. These declarations must stand at global scope and
// ahead of the addColumn calls that use them.
Q_DECLARE_METATYPE(ControllerEdit)
Q_DECLARE_METATYPE(SavedEndpoint)

// A found controller and a saved target endpoint are kept in sets and compared to decide whether a
// list changed: only the fields that name the peer take part.
class tst_LinkRecordEquality : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controllerFields_data()
    {
        QTest::addColumn<ControllerEdit>("edit");
        QTest::addColumn<bool>("equal");
        using E = ControllerEdit;
        // The stream operator takes the column type from its argument, so each lambda is wrapped
        // in E; a bare lambda would not match the ControllerEdit column.
        QTest::newRow("address") << E([](auto& c) { c.ip = QStringLiteral("127.0.0.9"); }) << false;
        QTest::newRow("port") << E([](auto& c) { c.wsPort = 11099; }) << false;
        QTest::newRow("name") << E([](auto& c) { c.controllerName = QStringLiteral("Hall B"); }) << false;
        QTest::newRow("session id") << E([](auto& c) { c.sessionId = QStringLiteral("s-2"); }) << true;
        QTest::newRow("host name") << E([](auto& c) { c.hostName = QStringLiteral("other"); }) << true;
        QTest::newRow("activity") << E([](auto& c) { c.activity = QStringLiteral("finals"); }) << true;
        QTest::newRow("lane count") << E([](auto& c) { c.laneCount = 12; }) << true;
    }

    void controllerFields()
    {
        QFETCH(ControllerEdit, edit);
        QFETCH(bool, equal);
        LdDiscoveredController base;
        // These values must differ from those the edits write, such as 8 lanes against 12, or an
        // "equal" row would pass without changing anything.
        base.ip = QStringLiteral("127.0.0.1");
        base.sessionId = QStringLiteral("s-1");
        base.laneCount = 8;
        LdDiscoveredController changed = base;
        edit(changed);
        QCOMPARE(changed == base, equal);
        if (equal) {
            // Hashes are checked only for equal records, as unequal ones are allowed to collide.
            QCOMPARE(qHash(changed), qHash(base));
            QCOMPARE(QSet<LdDiscoveredController>({ base, changed }).size(), 1);
        }
    }

    void endpointLabelTakesNoPart_data()
    {
        QTest::addColumn<SavedEndpoint>("other");
        QTest::addColumn<bool>("equal");
        QTest::newRow("other label") << SavedEndpoint { QStringLiteral("10.0.0.5"), 10901,
            QStringLiteral("Lane 5") }
                                     << true;
        // The label is the same as in the base record, so the port alone must make the two
        // unequal.
        QTest::newRow("other port") << SavedEndpoint { QStringLiteral("10.0.0.5"), 10902,
            QStringLiteral("Lane 005") }
                                    << false;
        QTest::newRow("other address")
            << SavedEndpoint { QStringLiteral("10.0.0.6"), 10901, QStringLiteral("Lane 005") } << false;
    }

    void endpointLabelTakesNoPart()
    {
        QFETCH(SavedEndpoint, other);
        QFETCH(bool, equal);
        const SavedEndpoint base { QStringLiteral("10.0.0.5"), 10901, QStringLiteral("Lane 005") };
        QCOMPARE(other == base, equal);
        if (equal) {
            QCOMPARE(qHash(other), qHash(base));
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LinkRecordEquality)
#include "tst_link_record_equality.moc"
