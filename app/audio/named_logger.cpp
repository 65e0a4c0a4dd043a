/*
 * Writes debug lines headed by the logger's name in one of two layouts. For the name Audio and the
 * text ready, info gives "[Audio] ready" in the tagged style and "[Audio] INFO: ready" otherwise.
 */
#include "audio/named_logger.h"

#include "platform/debug_log.h"

namespace tarvex::audio
{

NamedLogger::NamedLogger(QString name, Style style)
    : m_name(std::move(name))
    , m_style(style)
{
}

void NamedLogger::info(const QString& text) const
{
    write("INFO", text);
}

void NamedLogger::warning(const QString& text) const
{
    write("WARNING", text);
}

void NamedLogger::severe(const QString& text) const
{
    write("SEVERE", text);
}

void NamedLogger::write(const char* level, const QString& text) const
{
    if (m_style == Style::tagged) {
        // Passing both values in one arg call keeps a "%2" inside the name from being replaced.
        debugPrint(QStringLiteral("[%1] %2").arg(m_name, text));
    } else {
        debugPrint(QStringLiteral("[%1] %2: %3").arg(m_name, QLatin1String(level), text));
    }
}

} // namespace tarvex::audio
