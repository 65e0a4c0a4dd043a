/*
 * Checks the folders that Paths hands out against a temporary home and hand-set environment
 * variables. Tests that depend on the home build a TestHome first, and those that need other
 * variables then lay a ScopedEnv over it. The environment belongs to the whole process, so each
 * change has to be undone before the next test runs. The two tests named for a fallback and a
 * container take their rows from _data functions, where an empty optional stands for an unset
 * variable.
 */
#include "platform/paths.h"

#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <optional>

#include <unistd.h>
#include "tests/support/test_runner.h"

using tarvex::Paths;

namespace
{

// Sets or unsets variables for one test and puts the old values back.
class ScopedEnv
{
public:
    // An entry without a value marks a variable that did not exist before, so it is unset again
    // rather than left behind as an empty string.
    ~ScopedEnv()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it->second) {
                qputenv(it->first.constData(), *it->second);
            } else {
                qunsetenv(it->first.constData());
            }
        }
    }

    void set(const char* name, const std::optional<QString>& value)
    {
        // The old value is saved before the change below. qgetenv gives an empty array both for an
        // unset and for an empty variable, so only the extra check can tell the two apart.
        m_saved.append(
            { name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
        if (value) {
            qputenv(name, value->toUtf8());
        } else {
            qunsetenv(name);
        }
    }

private:
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

using OptionalText = std::optional<QString>;

} // namespace

// Needed before addColumn and QFETCH can carry the type. The macro specialises a Qt template, so
// it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(OptionalText)

class tst_Paths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesFoldersUnderTheHome()
    {
        tarvex::test::TestHome home;
        QCOMPARE(Paths::applicationSupport(), home.filePath(QStringLiteral(".local/share/tarvex")));
        QCOMPARE(Paths::applicationDocuments(), home.filePath(QStringLiteral("Documents/Tarvex")));
        QCOMPARE(Paths::downloads(), home.filePath(QStringLiteral("Downloads")));
        QCOMPARE(Paths::cache(), home.filePath(QStringLiteral(".cache/tarvex")));
        QCOMPARE(Paths::home(), home.path());
        QVERIFY(!Paths::temporary().isEmpty());
    }

    // Another account on the machine cannot plant a link under a fixed name in it.
    void theTemporaryFolderIsPrivateToTheUser()
    {
        const QString folder = Paths::temporary();
        const QFileInfo info(folder);
        QVERIFY(info.isDir());
        // Canonical paths resolve links, so the shared temp folder cannot pass as a private one
        // under another spelling.
        QVERIFY(QDir(folder).canonicalPath() != QDir(QDir::tempPath()).canonicalPath());
        // The mask keeps the six group and other bits, and all must be off: mode 0700 leaves
        // nothing, while 0750 would leave ReadGroup and ExeGroup and fail.
        QCOMPARE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                     | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
        QCOMPARE(info.ownerId(), static_cast<uint>(::getuid()));
        // One folder for the whole run: a file written there is found there again.
        QCOMPARE(Paths::temporary(), folder);
    }

    void createsApplicationSupportOnDemand()
    {
        tarvex::test::TestHome home;
        // Asking for the path must not create the folder; that is left to
        // ensureApplicationSupport.
        QVERIFY(!QFileInfo::exists(Paths::applicationSupport()));
        QCOMPARE(Paths::ensureApplicationSupport(), Paths::applicationSupport());
        QVERIFY(QFileInfo(Paths::applicationSupport()).isDir());
    }

    void reportsApplicationSupportThatCannotBeMade()
    {
        tarvex::test::TestHome home;
        // A plain file takes the folder's own path, so no directory can be made there. Opening it
        // does not create parent folders, so they must already exist in the test home.
        QFile blocker(Paths::applicationSupport());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Failure is told by an empty string, not by an exception or by the path that could not be
        // made.
        QCOMPARE(Paths::ensureApplicationSupport(), QString());
    }

    void readsTheVolumesFolderFromTheEnvironment()
    {
        tarvex::test::TestHome home;
        QCOMPARE(Paths::removableVolumes(), home.volumesPath());

        ScopedEnv env;
        // With the variable gone the path is built from USER, so "ann" gives /media/ann.
        env.set("TARVEX_VOLUMES_DIR", std::nullopt);
        env.set("USER", QStringLiteral("ann"));
        QCOMPARE(Paths::removableVolumes(), QStringLiteral("/media/ann"));
    }

    // HOME is taken first, then USERPROFILE; with neither set the result is an empty string.
    void fallsBackForHome_data()
    {
        QTest::addColumn<OptionalText>("home");
        QTest::addColumn<OptionalText>("userProfile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("home wins") << OptionalText(QStringLiteral("/home/ann"))
                                   << OptionalText(QStringLiteral("C:/Users/ann"))
                                   << QStringLiteral("/home/ann");
        QTest::newRow("user profile") << OptionalText() << OptionalText(QStringLiteral("C:/Users/ann"))
                                      << QStringLiteral("C:/Users/ann");
        QTest::newRow("neither") << OptionalText() << OptionalText() << QString();
    }

    void fallsBackForHome()
    {
        QFETCH(OptionalText, home);
        QFETCH(OptionalText, userProfile);
        QFETCH(QString, expected);
        tarvex::test::TestHome testHome;
        // Declared after testHome and so destroyed before it: the variables are back to what they
        // were inside the test home by the time that home is torn down.
        ScopedEnv env;
        env.set("HOME", home);
        env.set("USERPROFILE", userProfile);
        QCOMPARE(Paths::home(), expected);
    }

    // The path is cut where /Library/Containers/ begins, so
    // /Users/ann/Library/Containers/com.tarvex.quillon/Data becomes /Users/ann. A path that starts
    // with that part would have nothing left and stays whole. Without either variable the result
    // is an empty optional, where Paths::home() gives an empty string.
    void cutsTheSandboxContainer_data()
    {
        QTest::addColumn<OptionalText>("home");
        QTest::addColumn<OptionalText>("userProfile");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("sandboxed home")
            << OptionalText(QStringLiteral("/Users/ann/Library/Containers/com.tarvex.quillon/Data"))
            << OptionalText() << OptionalText(QStringLiteral("/Users/ann"));
        QTest::newRow("plain home") << OptionalText(QStringLiteral("/home/ann")) << OptionalText()
                                    << OptionalText(QStringLiteral("/home/ann"));
        QTest::newRow("container at the start")
            << OptionalText(QStringLiteral("/Library/Containers/x/Data")) << OptionalText()
            << OptionalText(QStringLiteral("/Library/Containers/x/Data"));
        QTest::newRow("user profile unchanged")
            << OptionalText() << OptionalText(QStringLiteral("C:/Users/ann"))
            << OptionalText(QStringLiteral("C:/Users/ann"));
        QTest::newRow("user profile sandboxed")
            << OptionalText() << OptionalText(QStringLiteral("C:/Users/ann/Library/Containers/app/Data"))
            << OptionalText(QStringLiteral("C:/Users/ann"));
        QTest::newRow("home before user profile")
            << OptionalText(QStringLiteral("/home/ann")) << OptionalText(QStringLiteral("C:/Users/bob"))
            << OptionalText(QStringLiteral("/home/ann"));
        QTest::newRow("neither") << OptionalText() << OptionalText() << OptionalText();
    }

    void cutsTheSandboxContainer()
    {
        QFETCH(OptionalText, home);
        QFETCH(OptionalText, userProfile);
        QFETCH(OptionalText, expected);
        tarvex::test::TestHome testHome;
        ScopedEnv env;
        env.set("HOME", home);
        env.set("USERPROFILE", userProfile);
        QCOMPARE(Paths::realHomeDirectory(), expected);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Paths)
#include "tst_paths.moc"
