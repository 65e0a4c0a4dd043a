#include "target/ui/connection/add_device_dialog.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::test::waitUntil;

namespace
{

struct AddDeviceWindow {
    QWidget window;
    QList<std::pair<QString, QString>> added;
    bool done = false;

    AddDeviceWindow()
    {
        window.resize(900, 640);
        window.show();
        QCoro::connect(showAddDeviceDialog(&window,
                           [this](const QString& address, const QString& name) {
                               added.append({ address, name });
                           }),
            &window, [this] { done = true; });
    }

    AddDeviceDialog* dialog() const
    {
        return window.findChild<AddDeviceDialog*>(QStringLiteral("addDeviceDialog"));
    }
};

} // namespace

class tst_AddDeviceDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void invalidAddressesKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("error");
        QTest::newRow("spaces only") << "   "
                                     << "Enter an IP address";
        QTest::newRow("part too large") << "192.168.1.256"
                                        << "Invalid IP address format";
        QTest::newRow("three parts") << "192.168.1"
                                     << "Invalid IP address format";
        QTest::newRow("five parts") << "1.2.3.4.5"
                                    << "Invalid IP address format";
        QTest::newRow("empty part") << "1..2.3"
                                    << "Invalid IP address format";
        QTest::newRow("letters") << "a.b.c.d"
                                 << "Invalid IP address format";
    }

    void invalidAddressesKeepTheDialogOpen()
    {
        QFETCH(QString, address);
        QFETCH(QString, error);
        AddDeviceWindow w;
        AddDeviceDialog* dialog = w.dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Target"));
        dialog->addressField()->setText(address);
        dialog->findChild<QPushButton*>(QStringLiteral("addDeviceSubmit"))->click();
        QCOMPARE(dialog->errorText(), error);
        QVERIFY(w.added.isEmpty());
        QVERIFY(!w.done);

        QTest::keyClick(dialog->addressField(), Qt::Key_1);
        QCOMPARE(dialog->errorText(), QString());
    }

    void aValidAddressIsAddedTrimmed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("addedName");
        QTest::newRow("spaces around") << "  10.0.0.7 "
                                       << " Lane 7 "
                                       << "Lane 7";
        QTest::newRow("no name") << "10.0.0.7"
                                 << "  "
                                 << "Target";
        QTest::newRow("leading zeros") << "010.000.000.007"
                                       << "T"
                                       << "T";
    }

    void aValidAddressIsAddedTrimmed()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, addedName);
        AddDeviceWindow w;
        w.dialog()->addressField()->setText(address);
        w.dialog()->nameField()->setText(name);
        w.dialog()->findChild<QPushButton*>(QStringLiteral("addDeviceSubmit"))->click();
        QVERIFY(waitUntil([&] { return w.done; }));
        QCOMPARE(w.added.size(), 1);
        QCOMPARE(w.added.first().first, address.trimmed());
        QCOMPARE(w.added.first().second, addedName);
    }

    void cancelAddsNothing()
    {
        AddDeviceWindow w;
        w.dialog()->addressField()->setText(QStringLiteral("10.0.0.7"));
        w.dialog()->findChild<QPushButton*>(QStringLiteral("addDeviceCancel"))->click();
        QVERIFY(waitUntil([&] { return w.done; }));
        QVERIFY(w.added.isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_AddDeviceDialog)
#include "tst_add_device_dialog.moc"
