#include "tests/support/log_capture.h"

#include <cstdio>

namespace tarvex::test
{

namespace
{
LogCapture* g_current = nullptr;
}

LogCapture::LogCapture()
    : m_outer(g_current)
{
    g_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_current = m_outer;
}

bool LogCapture::contains(const QString& substring) const
{
    return count(substring) > 0;
}

int LogCapture::count(const QString& substring) const
{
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
    LogCapture* outermost = nullptr;
    for (LogCapture* capture = g_current; capture != nullptr; capture = capture->m_outer) {
        capture->m_lines.append(message);
        outermost = capture;
    }
    if (outermost != nullptr && outermost->m_previous != nullptr) {
        outermost->m_previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    }
}

} // namespace tarvex::test
