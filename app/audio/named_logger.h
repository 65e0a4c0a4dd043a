#pragma once

#include <QString>

namespace tarvex::audio
{

// A logger with a name and the levels info, warning and severe. Records go to
// the debug output, as "[Name] LEVEL: text" for a levelled logger and as
// "[Name] text" for a tagged one; nothing here throws.
class NamedLogger
{
public:
    enum class Style { levelled, tagged };

    explicit NamedLogger(QString name, Style style = Style::levelled);

    QString name() const { return m_name; }
    Style style() const { return m_style; }

    void info(const QString& text) const;
    void warning(const QString& text) const;
    void severe(const QString& text) const;

private:
    void write(const char* level, const QString& text) const;

    QString m_name;
    Style m_style;
};

} // namespace tarvex::audio
