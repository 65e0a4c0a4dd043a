/*
 * Checks what the connection mode badge shows for a target's address and an optional second one:
 * mode, label, tooltip, size and whether its painted words can be read. A table drives the main
 * test, which builds each badge twice, once alone for its values and once inside a dark bar for
 * its painting. Two smaller tests cover a missing address and the compact form.
 */
#include "target/ui/connection/connection_mode_badge.h"

#include <QTest>

#include "tests/support/painted_texts.h"
#include "tests/support/test_runner.h"

using tarvex::target::ConnectionModeBadge;
using tarvex::target::NetworkMode;

class tst_ConnectionModeBadge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheModeAndTheSecondPath_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("alternate");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("secondPath");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("lan alone") << "10.109.109.7" << QString() << false << int(NetworkMode::lan) << false
                                   << "LAN"
                                   << "Ethernet/LAN";
        QTest::newRow("range via lan")
            << "192.168.1.107"
            << "10.109.109.7" << false << int(NetworkMode::range) << true << "RANGE"
            << "Range Network · also reachable via LAN (10.109.109.7)";
        QTest::newRow("direct") << "192.168.109.109" << QString() << false << int(NetworkMode::direct)
                                << false << "DIRECT"
                                << "Direct WiFi Connection";
        QTest::newRow("unset alternate") << "192.168.1.107"
                                         << "0.0.0.0" << false << int(NetworkMode::range) << false << "RANGE"
                                         << "Range Network";
        // Compact drops the label but keeps the whole tooltip. The null QString expected here
        // compares equal to an empty label.
        QTest::newRow("compact") << "10.109.109.7"
                                 << "192.168.1.107" << true << int(NetworkMode::lan) << true << QString()
                                 << "Ethernet/LAN · also reachable via RANGE (192.168.1.107)";
    }
    void showsTheModeAndTheSecondPath()
    {
        QFETCH(QString, address);
        QFETCH(QString, alternate);
        QFETCH(bool, compact);
        QFETCH(int, mode);
        QFETCH(bool, secondPath);
        // A null alternate in the table means no second address, so it is passed as nullopt and
        // not as an empty string.
        const ConnectionModeBadge badge(
            address, alternate.isNull() ? std::nullopt : std::optional(alternate), compact);
        QCOMPARE(int(*badge.mode()), mode);
        QCOMPARE(badge.alternateMode().has_value(), secondPath);
        // QTEST looks up the expected value by column name, so these two columns need no QFETCH.
        QTEST(badge.labelText(), "label");
        QTEST(badge.toolTip(), "tooltip");
        QVERIFY(!badge.sizeHint().isEmpty());
        // Its words read on its tint over the dark bar it stands on.
        QWidget bar;
        bar.setStyleSheet(QStringLiteral("background: #161B22;"));
        auto* shown = new ConnectionModeBadge(
            address, alternate.isNull() ? std::nullopt : std::optional(alternate), compact, &bar);
        // The bar is 8 px larger than the badge each way, which leaves a 4 px rim of its colour on
        // all sides once the badge sits at (4, 4).
        bar.resize(shown->sizeHint() + QSize(8, 8));
        shown->setGeometry(QRect(QPoint(4, 4), shown->sizeHint()));
        bar.show();
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void emptyAddressTakesNoSpace()
    {
        // No address and a null string are treated alike, and an alternate alone does not bring
        // the badge back.
        for (const std::optional<QString>& address : { std::optional<QString>(), std::optional(QString()) }) {
            const ConnectionModeBadge badge(address, QStringLiteral("10.109.109.7"));
            QVERIFY(badge.isEmpty());
            QCOMPARE(badge.sizeHint(), QSize(0, 0));
            QVERIFY(badge.toolTip().isEmpty());
        }
    }

    void compactIsNarrower()
    {
        const ConnectionModeBadge full(QStringLiteral("10.109.109.7"));
        const ConnectionModeBadge compact(QStringLiteral("10.109.109.7"), std::nullopt, true);
        QVERIFY(compact.sizeHint().width() < full.sizeHint().width());
    }
};

TARVEX_TEST_MAIN(tst_ConnectionModeBadge)

#include "tst_connection_mode_badge.moc"
