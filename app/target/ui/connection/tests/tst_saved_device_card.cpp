/*
 * Checks what a saved device's card shows and how it answers taps, and does the same for the
 * connection mode chip. The card tests build their device with deviceAt and pass a fixed time as
 * the present, so the expected ages do not depend on when the tests run. Presses are sent as mouse
 * events and counted through the widgets' signals. Table tests take their rows from the function
 * of the same name with the _data suffix, which Qt Test runs first.
 */
#include "target/ui/connection/connection_mode_chip.h"
#include "target/ui/connection/saved_device_card.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::test::waitUntil;

namespace
{

const QDateTime kNow(QDate(2025, 3, 12), QTime(15, 30));

SavedDevice deviceAt(
    const QString& ip, const QString& name = {}, std::optional<TargetModel> model = std::nullopt)
{
    SavedDevice device;
    device.id = QStringLiteral("d1");
    device.ip = ip;
    device.name = name;
    device.model = model;
    // 300 seconds before kNow is what the detail line must read as "5m ago"; changing either value
    // changes that expected text.
    device.lastConnected = kNow.addSecs(-300);
    return device;
}

} // namespace

class tst_SavedDeviceCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNamelessDeviceIsTitledByItsAddress_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("title");
        // With no name set, the address alone gives the title: one ending in 112 is expected to
        // read Lane012.
        QTest::newRow("LAN lane") << "10.109.109.112"
                                  << "Lane012";
        QTest::newRow("access point") << "192.168.109.109"
                                      << "Direct AP";
    }

    void aNamelessDeviceIsTitledByItsAddress()
    {
        QFETCH(QString, ip);
        QFETCH(QString, title);
        SavedDeviceCard card(deviceAt(ip), false, true, kNow);
        QCOMPARE(card.titleText(), title);
    }

    void theDetailLineShowsModelAndLastSeen()
    {
        SavedDeviceCard withModel(
            deviceAt(QStringLiteral("10.0.0.1"), QStringLiteral("T"), TargetModel::model2), false, true,
            kNow);
        // The detail text is HTML, so it goes through a text document and only the words are
        // compared, not the markup.
        QTextDocument doc;
        doc.setHtml(withModel.detailText());
        QCOMPARE(doc.toPlainText(), QStringLiteral("Pro • 5m ago"));
        // Without a model the bullet has to go as well, not just the model's name.
        SavedDeviceCard without(deviceAt(QStringLiteral("10.0.0.1"), QStringLiteral("T")), false, true, kNow);
        doc.setHtml(without.detailText());
        QCOMPARE(doc.toPlainText(), QStringLiteral("5m ago"));
    }

    void theStatusDotTellsConnectedLiveOrGone()
    {
        const SavedDevice device = deviceAt(QStringLiteral("10.0.0.1"), QStringLiteral("T"));
        // The first flag is connected, the second live. A connected device must get a colour of
        // its own even though it is live too.
        QCOMPARE(SavedDeviceCard(device, true, true, kNow).statusColour(), QColor(0x69, 0xF0, 0xAE));
        QCOMPARE(SavedDeviceCard(device, false, true, kNow).statusColour(), QColor(0x4C, 0xAF, 0x50));
        // Only the red channel is compared, so the other channels of this colour are not pinned
        // here.
        QCOMPARE(SavedDeviceCard(device, false, false, kNow).statusColour().red(), 0xF4);
    }

    void aConnectedCardIgnoresTapsButKeepsStarAndMenu()
    {
        SavedDeviceCard card(deviceAt(QStringLiteral("10.0.0.1"), QStringLiteral("T")), true, true, kNow);
        card.resize(300, 48);
        card.setLongPressMs(20);
        card.show();
        int taps = 0;
        int stars = 0;
        int menus = 0;
        QObject::connect(&card, &SavedDeviceCard::tapped, &card, [&] { ++taps; });
        QObject::connect(&card, &SavedDeviceCard::starPressed, &card, [&] { ++stars; });
        QObject::connect(&card, &SavedDeviceCard::longPressed, &card, [&] { ++menus; });

        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(60, 24));
        card.starButton()->click();
        // The button stays down until the signal arrives, because a long press needs the hold;
        // setLongPressMs(20) above keeps that wait short.
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(60, 24));
        QVERIFY(waitUntil([&] { return menus == 1; }));
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(60, 24));

        // Compared after the release that ends the long press, so neither the quick click nor that
        // release may count as a tap.
        QCOMPARE(taps, 0);
        QCOMPARE(stars, 1);
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("savedDeviceConnectedMark")));
    }

    void aLiveCardConnectsOnATap()
    {
        SavedDeviceCard card(deviceAt(QStringLiteral("10.0.0.1"), QStringLiteral("T")), false, true, kNow);
        card.resize(300, 48);
        card.show();
        int taps = 0;
        QObject::connect(&card, &SavedDeviceCard::tapped, &card, [&] { ++taps; });
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(60, 24));
        QCOMPARE(taps, 1);
    }

    void theChipReadsOfflineUnlessConnected_data()
    {
        // The enum travels through the table as an int and is cast back in the test; the column
        // names must match the QFETCH names.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("label");
        QTest::newRow("lan connected") << int(NetworkMode::lan) << true << "LAN";
        QTest::newRow("range connected") << int(NetworkMode::range) << true << "RANGE";
        QTest::newRow("direct offline") << int(NetworkMode::direct) << false << "OFFLINE";
        QTest::newRow("lan offline") << int(NetworkMode::lan) << false << "OFFLINE";
    }

    void theChipReadsOfflineUnlessConnected()
    {
        QFETCH(int, mode);
        QFETCH(bool, connected);
        QFETCH(QString, label);
        ConnectionModeChip chip(static_cast<NetworkMode>(mode), connected);
        QCOMPARE(chip.labelText(), label);
        int taps = 0;
        QObject::connect(&chip, &ConnectionModeChip::tapped, &chip, [&] { ++taps; });
        chip.resize(chip.sizeHint());
        chip.show();
        // Its word reads on its mode's colour, or on the bar while offline.
        QVERIFY(!tarvex::test::paintedTexts(chip).isEmpty());
        // A chip that painted no text would also give an empty list here, which is why the check
        // before it asks for some text first.
        const QStringList faults = tarvex::test::unreadablePaintedTexts(chip);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // This runs for every row, so an offline chip has to answer a tap just as a connected one
        // does.
        QTest::mouseClick(&chip, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }
};

TARVEX_TEST_MAIN(tst_SavedDeviceCard)
#include "tst_saved_device_card.moc"
