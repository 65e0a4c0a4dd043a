/*
 * Builds the folder tree inside the temporary folder first, then points the environment at it
 * through setEnv, which records what each variable held before so that the destructor can undo the
 * change. Code that reads these variables finds the new home only while the object lives.
 */
#include "tests/support/test_home.h"

#include <QDir>
#include <QtGlobal>

namespace tarvex::test
{

TestHome::TestHome()
{
    const QString home = m_dir.path();
    QDir(home).mkpath(QStringLiteral(".config"));
    QDir(home).mkpath(QStringLiteral(".local/share"));
    QDir(home).mkpath(QStringLiteral(".cache"));
    QDir(home).mkpath(QStringLiteral("Documents"));
    QDir(home).mkpath(QStringLiteral("Downloads"));
    QDir(home).mkpath(QStringLiteral("volumes"));
    QDir(home).mkpath(QStringLiteral("tmp"));
    setEnv("HOME", home);
    setEnv("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setEnv("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setEnv("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setEnv("XDG_RUNTIME_DIR", home);
    setEnv("TARVEX_VOLUMES_DIR", volumesPath());
    // Files the app writes for sharing go to the temporary folder; keep them in the test's home.
    setEnv("TMPDIR", home + QStringLiteral("/tmp"));
    setEnv("TARVEX_NETWORK", QStringLiteral("loopback"));
}

TestHome::~TestHome()
{
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        if (it.value()) {
            qputenv(it.key().constData(), *it.value());
        } else {
            // A variable that was unset before is removed again, since an empty value would still
            // count as set.
            qunsetenv(it.key().constData());
        }
    }
}

QString TestHome::volumesPath() const
{
    return m_dir.filePath(QStringLiteral("volumes"));
}

void TestHome::setEnv(const char* name, const QString& value)
{
    // Only the first change of a name is recorded: saving again on a second call would make the
    // destructor restore the test's own value.
    if (!m_saved.contains(name)) {
        m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    qputenv(name, value.toUtf8());
}

} // namespace tarvex::test
