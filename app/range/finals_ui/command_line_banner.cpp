/*
 * Shows one centred, word-wrapped command in a tinted frame. Text, font size and tint are all set
 * together by setCommand, which the constructor also calls, so a new banner starts empty and
 * green.
 */
#include "range/finals_ui/command_line_banner.h"

#include "range/finals_ui/finals_restyle.h"
#include "shell/responsive_metrics.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::range::finals_ui
{

CommandLineBanner::CommandLineBanner(QWidget* parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("commandLineBanner"));
    auto* column = new QVBoxLayout(this);
    m_text->setObjectName(QStringLiteral("commandLineText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    setCommand(QString(), false);
}

void CommandLineBanner::setCommand(const QString& text, bool paused)
{
    m_paused = paused;
    // Measured anew on each call, so the font takes up a changed display size with the next
    // command. The fraction is dropped: 30.8 becomes 30px.
    const double size = shell::ResponsiveMetrics::of(this).displaySize();
    m_text->setText(text);
    restyle(m_text, QStringLiteral("color: white; font-weight: bold; font-size: %1px; line-height: 1.1;")
                              .arg(int(size)));
    // The object name in the selector keeps border and background off the label, which is a QFrame
    // too.
    restyle(this, paused ? QStringLiteral("QFrame#commandLineBanner { background: rgba(255,152,0,0.16);"
                                          " border: 1px solid #FF9800; border-radius: 8px; }")
                         : QStringLiteral("QFrame#commandLineBanner { background: rgba(63,185,80,0.16);"
                                          " border: 1px solid #3FB950; border-radius: 8px; }"));
}

QString CommandLineBanner::text() const
{
    return m_text->text();
}

} // namespace tarvex::range::finals_ui

#include "moc_command_line_banner.cpp"
