/*
 * Points the secret store at a session bus address that leads nowhere, then checks that a write
 * reports false, a read reports no value, and the secret's text turns up in no file below the test
 * home.
 */
#include "target/connection/keychain_secret_store.h"
#include "target/tests/task_runner.h"
#include "tests/support/test_home.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::target::test::runTask;

class tst_KeychainSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutASecretServiceNothingIsKept()
    {
        tarvex::test::TestHome home;
        // No session bus at all, so nothing can reach a real keyring.
        const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // This test creates no socket at that path, so a connection attempt finds nothing that
        // answers.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath(QStringLiteral("no-bus")).toUtf8());
        KeychainSecretStore store(QStringLiteral("tarvex-test"), std::chrono::seconds(5));

        const std::optional<bool> written
            = runTask(store.writeSecret(QStringLiteral("sta_setup_pwd"), QStringLiteral("hunter-22")));
        // The outer optional tells whether the task gave a result, the inner one whether the store
        // had a value.
        const std::optional<std::optional<QString>> read
            = runTask(store.readSecret(QStringLiteral("sta_setup_pwd")));

        QVERIFY(written.has_value());
        QVERIFY(!*written);
        QVERIFY(read.has_value());
        QVERIFY(!read->has_value());
        // Hidden entries and subdirectories are included, so a plain-text copy under a dotted name
        // would be found too.
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("hunter-22"), qPrintable(file.fileName()));
        }
        // qgetenv returns an empty array for an unset variable as well as for an empty one, and
        // both end up unset here.
        if (previous.isEmpty()) {
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        } else {
            qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_KeychainSecretStore)
#include "tst_keychain_secret_store.moc"
