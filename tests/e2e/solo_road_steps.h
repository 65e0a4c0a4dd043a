#pragma once

#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"

#include <QDirIterator>
#include <QString>

namespace tarvex::test::solo_road
{

// The first file of that name below the home, or empty.
inline QString fileIn(const QString& home, const QString& name)
{
    QDirIterator found(home, { name }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

inline QString databaseIn(const QString& home)
{
    return fileIn(home, QStringLiteral("tarvex.db"));
}

// The status bar's connection block, the panel's settings and the typed loopback address, until the
// screen reports the target.
inline bool connectThroughPanel(AppProcess& app, FakeTarget& target)
{
    if (!app.waitShown(QStringLiteral("homeScreen")) || !app.click(QStringLiteral("connectionBlock"))
        || !app.waitShown(QStringLiteral("connectionPanelSettings"))
        || !app.click(QStringLiteral("connectionPanelSettings"))
        || !app.waitShown(QStringLiteral("connectionSettingsPopoverAddress"))
        || !app.type(QStringLiteral("connectionSettingsPopoverAddress"), target.host())
        || !app.type(QStringLiteral("connectionSettingsPopoverPort"), QString::number(target.port()))
        || !app.click(QStringLiteral("connectionSettingsPopoverConnect"))) {
        return false;
    }
    return waitUntil([&] { return target.hasClient(); }, 10000) && waitUntil([&] {
        return app.text(QStringLiteral("connectionStatusCaption")) == QLatin1String("Target Status");
    }, 10000);
}

} // namespace tarvex::test::solo_road
