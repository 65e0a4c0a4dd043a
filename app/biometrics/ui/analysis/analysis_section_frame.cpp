#include "biometrics/ui/analysis/analysis_section_frame.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::biometrics
{

// Painted signs, not emoji: a colour emoji keeps its own colours and would not take the section's
// accent, and a desktop without an emoji font draws empty boxes.
std::optional<shell::KitIcon> analysisIconSign(const QString& icon)
{
    using shell::KitIcon;
    static const QHash<QString, KitIcon> signs {
        { QStringLiteral("blink"), KitIcon::eyeShut },
        { QStringLiteral("recovery"), KitIcon::meditation },
        { QStringLiteral("consistency"), KitIcon::equaliser },
        { QStringLiteral("heartMonitor"), KitIcon::heartMonitor },
        { QStringLiteral("heart"), KitIcon::heart },
        { QStringLiteral("table"), KitIcon::table },
        { QStringLiteral("focus"), KitIcon::head },
        { QStringLiteral("trigger"), KitIcon::lightning },
        { QStringLiteral("insight"), KitIcon::lightbulb },
        { QStringLiteral("insights"), KitIcon::stars },
        { QStringLiteral("verdict"), KitIcon::checklist },
        { QStringLiteral("chart"), KitIcon::scatterPlot },
        { QStringLiteral("touch"), KitIcon::touch },
        // The heart and coaching insights name their icon by its emoji; each is one sign wherever
        // it is shown (the sleeping face of fatigue is the low battery).
        { QStringLiteral("📈"), KitIcon::trendingUp },
        { QStringLiteral("❤️"), KitIcon::heart },
        { QStringLiteral("💡"), KitIcon::lightbulb },
        { QStringLiteral("✅"), KitIcon::check },
        { QStringLiteral("😴"), KitIcon::batteryLow },
        { QStringLiteral("💪"), KitIcon::dumbbell },
        { QStringLiteral("📊"), KitIcon::chart },
        { QStringLiteral("ℹ️"), KitIcon::info },
    };
    if (const auto found = signs.constFind(icon); found != signs.cend()) {
        return *found;
    }
    return std::nullopt;
}

QPixmap analysisIconPixmap(const QString& icon, const QColor& colour, int side)
{
    const std::optional<shell::KitIcon> sign = analysisIconSign(icon);
    return sign ? shell::kitIcon(*sign, colour, side).pixmap(side, side) : QPixmap();
}

AnalysisSectionFrame::AnalysisSectionFrame(const QString& title, const QString& icon, const QColor& accent,
    double padding, double titleFontSize, QWidget* parent)
    : QFrame(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("velorinSection"));
    setProperty("sectionTitle", title);
    // The application's look paints every plain widget in the page's dark: the rows, grids and lists
    // that only lay out a section's content stay clear, so the section's face shows behind them.
    setStyleSheet(QStringLiteral("#velorinSection { background: #1E1E24; border-radius: 12px; }"
                                 " #velorinSection .QWidget { background: transparent; }"));
    auto* column = new QVBoxLayout(this);
    const int pad = qRound(padding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(pad);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* glyph = new QLabel(this);
    glyph->setObjectName(QStringLiteral("velorinSectionIcon"));
    glyph->setPixmap(analysisIconPixmap(icon, accent, 20));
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
