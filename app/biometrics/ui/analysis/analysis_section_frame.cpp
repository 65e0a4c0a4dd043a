#include "biometrics/ui/analysis/analysis_section_frame.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::biometrics
{

QString analysisIconGlyph(const QString& icon)
{
    static const QHash<QString, QString> glyphs {
        { QStringLiteral("blink"), QStringLiteral("🙈") },
        { QStringLiteral("recovery"), QStringLiteral("🧘") },
        { QStringLiteral("consistency"), QStringLiteral("🎚") },
        { QStringLiteral("heartMonitor"), QStringLiteral("📈") },
        { QStringLiteral("heart"), QStringLiteral("♥") },
        { QStringLiteral("table"), QStringLiteral("☰") },
        { QStringLiteral("focus"), QStringLiteral("🧠") },
        { QStringLiteral("trigger"), QStringLiteral("☝") },
        { QStringLiteral("insight"), QStringLiteral("💡") },
        { QStringLiteral("verdict"), QStringLiteral("✔") },
        { QStringLiteral("chart"), QStringLiteral("📊") },
        { QStringLiteral("touch"), QStringLiteral("👆") },
    };
    return glyphs.value(icon, QStringLiteral("•"));
}

AnalysisSectionFrame::AnalysisSectionFrame(const QString& title, const QString& icon, const QColor& accent,
    double padding, double titleFontSize, QWidget* parent)
    : QFrame(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("velorinSection"));
    setProperty("sectionTitle", title);
    setStyleSheet(QStringLiteral("#velorinSection { background: #1E1E24; border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    const int pad = qRound(padding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(pad);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* glyph = new QLabel(analysisIconGlyph(icon), this);
    glyph->setStyleSheet(QStringLiteral("color: %1; font-size: 20px;").arg(accent.name()));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("velorinSectionTitle"));
    heading->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(qRound(titleFontSize)));
    titleRow->addWidget(glyph);
    titleRow->addWidget(heading, 1);
    column->addLayout(titleRow);
    m_content = new QVBoxLayout;
    m_content->setSpacing(6);
    column->addLayout(m_content);
}

} // namespace tarvex::biometrics

#include "moc_analysis_section_frame.cpp"
