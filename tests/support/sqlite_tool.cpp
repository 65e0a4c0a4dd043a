/*
 * Runs one query through the sqlite3 command-line tool, opened read-only, and returns its trimmed
 * output; failures come back as text starting with "<sqlite3 failed".
 */
#include "tests/support/sqlite_tool.h"

#include <QProcess>
#include <QStandardPaths>

namespace tarvex::test
{

QString sqliteRead(const QString& databaseFile, const QString& query)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty()) {
        return QStringLiteral("<sqlite3 failed: not installed>");
    }
    QProcess process;
    process.start(tool, { QStringLiteral("-readonly"), databaseFile, query });
    // Three ways to fail: no finish within 10 seconds, a crash, or a non-zero exit code.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace tarvex::test
