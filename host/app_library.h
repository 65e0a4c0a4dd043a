#pragma once

#include "channel/host_interface.h"

#include <QLibrary>
#include <QString>

namespace tarvex::host
{

// The application library, loaded by path and started through its one entry
// point. It stays loaded until the process ends: its code runs behind every
// handler it installs.
class AppLibrary
{
public:
    static constexpr const char* kPathVariable = "TARVEX_APP_LIBRARY";

    // The library next to the executable, unless TARVEX_APP_LIBRARY names another.
    static QString defaultPath();

    // False with errorString() set when the library or its entry point is missing.
    bool load(const QString& path);
    // The entry point's result: 0 when the application started.
    int start(const channel::HostInterface& host);

    QString errorString() const { return m_error; }

private:
    QLibrary m_library;
    channel::EntryPoint m_entryPoint = nullptr;
    QString m_error;
};

} // namespace tarvex::host
