#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <nlohmann/json.hpp>

namespace tarvex::competition::test
{

// The committed exchange fixtures, for the tests of any folder.
inline QString exchangeDataFile(const QString& name)
{
    return qEnvironmentVariable("TARVEX_SOURCE_DIR") + QStringLiteral("/app/competition/exchange/tests/data/")
        + name;
}

inline QByteArray exchangeDataBytes(const QString& name)
{
    QFile file(exchangeDataFile(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// The rows Python's csv module reads from the file (UTF-8, a byte-order mark dropped), one row a
// list; empty with a failure message when the reader cannot run.
inline QList<QStringList> readWithPythonCsv(const QString& path, QString* failure = nullptr)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import csv,sys,json\n"
                           "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8-sig')))\n"
                           "sys.stdout.write(json.dumps(rows))"),
            path });
    if (!python.waitForFinished(10000) || python.exitCode() != 0) {
        if (failure) {
            *failure = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        }
        return {};
    }
    QList<QStringList> rows;
    const QByteArray out = python.readAllStandardOutput();
    // The JSON is a list of lists of strings.
    const auto document = nlohmann::json::parse(out.toStdString(), nullptr, false);
    for (const auto& row : document) {
        QStringList cells;
        for (const auto& cell : row) {
            cells << QString::fromStdString(cell.get<std::string>());
        }
        rows << cells;
    }
    return rows;
}

} // namespace tarvex::competition::test
