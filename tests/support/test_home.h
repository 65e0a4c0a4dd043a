#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/process_temp_folder.h"

#include <optional>

namespace tarvex::test
{

// A fresh, empty application home for one test: HOME, the XDG folders and the
// removable-volumes folder all point into a temporary folder that is removed
// afterwards, and the network is confined to loopback. The previous values
// come back when the object goes away. The folder is named after the test's process, so a test that
// aborted has its folder removed by the next test that makes one.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    QString volumesPath() const;

private:
    void setEnv(const char* name, const QString& value);

    ProcessTempFolder m_dir { QStringLiteral("tarvex-test") };
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace tarvex::test
