#pragma once

#include "platform/json.h"
#include "shell/data_pack_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace tarvex::test
{

// Built-in packs made with the project's own pack tool into a temporary folder, read by name
// through loader(); every name read is kept in reads.
struct PackFolder {
    QTemporaryDir dir;
    QStringList reads;

    void write(const QString& asset, const Json& document)
    {
        const QString name = shell::dataPackNameFor(asset);
        const QByteArray text = QByteArray::fromStdString(document.dump());
        // The tool makes each distinct pack once per test process; a fixture written again (most
        // tests write the same few) takes the bytes it made. A python start costs a few hundred
        // milliseconds, many times that on a loaded machine, and fixtures wrote dozens of them.
        const QString key = name + QLatin1Char('\n') + QString::fromUtf8(text);
        if (const auto made = madePacks().constFind(key); made != madePacks().cend()) {
            writeBytes(asset, *made);
            return;
        }
        const QString json = dir.filePath(QStringLiteral("in.json"));
        QFile file(json);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        const QString pack = dir.filePath(name);
        QDir().mkpath(QFileInfo(pack).path());
        const QString tool
            = qEnvironmentVariable("TARVEX_SOURCE_DIR") + QStringLiteral("/tools/make_data_pack.py");
        QProcess process;
        process.start(QStringLiteral("python3"), { tool, json, pack });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QFile made(pack);
        QVERIFY(made.open(QIODevice::ReadOnly));
        madePacks().insert(key, made.readAll());
    }

    // Puts raw bytes where the asset's pack goes.
    void writeBytes(const QString& asset, const QByteArray& bytes)
    {
        const QString pack = dir.filePath(shell::dataPackNameFor(asset));
        QDir().mkpath(QFileInfo(pack).path());
        QFile file(pack);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void remove(const QString& asset) { QFile::remove(dir.filePath(shell::dataPackNameFor(asset))); }

    void corrupt(const QString& asset)
    {
        QFile file(dir.filePath(shell::dataPackNameFor(asset)));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        file.resize(bytes.size() / 2);
    }

    // The packs the tool made in this process, by pack name and document.
    static QHash<QString, QByteArray>& madePacks()
    {
        static QHash<QString, QByteArray> packs;
        return packs;
    }

    shell::PackBytesLoader loader()
    {
        return [this](const QString& name) {
            reads << name;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                throw std::runtime_error(("missing " + name).toStdString());
            }
            return file.readAll();
        };
    }
};

} // namespace tarvex::test
