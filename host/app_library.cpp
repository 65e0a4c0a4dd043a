/*
 * Picks the application library's file, loads it, resolves its entry point and calls that with the
 * host's interface. A load must succeed before start, which otherwise returns -1 with the reason
 * in m_error.
 */
#include "host/app_library.h"

#include <QCoreApplication>

namespace tarvex::host
{

QString AppLibrary::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable(kPathVariable);
    // A variable that is set but empty counts as unset.
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libtarvex_app.so");
}

bool AppLibrary::load(const QString& path)
{
    // Cleared first, so that after a failed load start refuses to run.
    m_entryPoint = nullptr;
    m_library.setFileName(path);
    if (!m_library.load()) {
        m_error
            = QStringLiteral("cannot load the application library %1: %2").arg(path, m_library.errorString());
        return false;
    }
    m_entryPoint = reinterpret_cast<channel::EntryPoint>(m_library.resolve(channel::kEntryPointSymbol));
    if (m_entryPoint == nullptr) {
        m_error = QStringLiteral("the application library %1 has no entry point %2: %3")
                      .arg(path, QString::fromLatin1(channel::kEntryPointSymbol), m_library.errorString());
        return false;
    }
    m_error.clear();
    return true;
}

int AppLibrary::start(const channel::HostInterface& host)
{
    if (m_entryPoint == nullptr) {
        m_error = QStringLiteral("the application library is not loaded");
        return -1;
    }
    // A nonzero result from here sets no error text.
    return m_entryPoint(&host);
}

} // namespace tarvex::host
