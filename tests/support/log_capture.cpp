#include "tests/support/log_capture.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace tarvex::test
{

namespace
{
// Qt's own threads (its network proxy and host lookups, D-Bus) print too, while the test's thread
// reads and appends: the chain of captures and their lines are only touched under this lock.
QMutex g_lock;
LogCapture* g_current = nullptr;
}

LogCapture::LogCapture()
{
    {
        const QMutexLocker locker(&g_lock);
        m_outer = g_current;
        g_current = this;
    }
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    const QMutexLocker locker(&g_lock);
    g_current = m_outer;
}

QStringList LogCapture::lines() const
{
    const QMutexLocker locker(&g_lock);
    return m_lines;
}

void LogCapture::clear()
{
    const QMutexLocker locker(&g_lock);
    m_lines.clear();
}

bool LogCapture::contains(const QString& substring) const
{
    return count(substring) > 0;
}

int LogCapture::count(const QString& substring) const
{
    const QMutexLocker locker(&g_lock);
    int n = 0;
    for (const QString& line : m_lines) {
        if (line.contains(substring)) {
            ++n;
        }
    }
    return n;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler previous = nullptr;
    bool captured = false;
    {
        const QMutexLocker locker(&g_lock);
        for (LogCapture* capture = g_current; capture != nullptr; capture = capture->m_outer) {
            capture->m_lines.append(message);
            previous = capture->m_previous;
            captured = true;
        }
    }
    // Outside the lock: the handler before the outermost capture may print or take locks of its own.
    if (captured && previous != nullptr) {
        previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    }
}

} // namespace tarvex::test
