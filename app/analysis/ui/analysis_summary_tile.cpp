/*
 * Shows one figure as a column of centred labels over a rounded card that the widget paints
 * itself. The constructor builds the labels and keeps a pointer to the value's line, the one whose
 * font changes later. On a resize and on a show the minimum width is taken anew from the window,
 * and then the value's point size is fitted to the room that is left.
 */
#include "analysis/ui/analysis_summary_tile.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/own_font.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::analysis
{

AnalysisSummaryTile::AnalysisSummaryTile(const QString& label, const QString& value, const QString& subtitle,
    std::optional<shell::KitIcon> icon, std::optional<QColor> accent, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(value)
    , m_subtitle(subtitle)
    , m_icon(icon)
    , m_accent(accent)
{
    setObjectName(QStringLiteral("summaryTile_") + label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(2);
    const auto addLine = [this, column](const QString& text, const QString& name, const QString& style, int size,
                             bool bold) {
        auto* line = new QLabel(text, this);
        line->setObjectName(name);
        line->setAlignment(Qt::AlignCenter);
        // Lines may break at spaces, which is why fitValue measures single words and not the whole
        // value.
        line->setWordWrap(true);
        line->setStyleSheet(style);
        QFont font = line->font();
        font.setPointSize(size);
        font.setBold(bold);
        shell::setOwnFont(line, font);
        column->addWidget(line);
        return line;
    };
    if (icon) {
        // A painted sign in the figure's colour: a glyph in the text drew in whatever face held it,
        // colour emoji with their own colours among the screens' painted signs.
        auto* sign = new QLabel(this);
        sign->setObjectName(QStringLiteral("tileIcon"));
        sign->setAlignment(Qt::AlignCenter);
        sign->setPixmap(shell::kitIcon(*icon, iconColour(), kIconSize).pixmap(kIconSize, kIconSize));
        column->addWidget(sign);
    }
    // Without an accent the value falls back to the text colour, while the sign falls back to the
    // muted grey.
    m_valueLine = addLine(value, QStringLiteral("tileValue"),
        QStringLiteral("color: %1;").arg(accent.value_or(shell::darkPalette.text).name()), kValuePointSize,
        true);
    addLine(label, QStringLiteral("tileLabel"), QStringLiteral("color: %1;").arg(shell::darkPalette.mutedText.name()),
        10, false);
    if (!subtitle.isEmpty()) {
        // The label's grey: the fainter one no longer reads at the subtitle's own small size.
        addLine(subtitle, QStringLiteral("tileSubtitle"),
            QStringLiteral("color: %1;").arg(shell::darkPalette.mutedText.name()), 9, false);
    }
    // The lower end of the window-based range, which holds until the first resize or show sets the
    // real figure.
    setMinimumWidth(90);
}

QColor AnalysisSummaryTile::iconColour() const
{
    return m_accent.value_or(shell::darkPalette.mutedText);
}

void AnalysisSummaryTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Comes before the fitting: a minimum above the present width resizes the tile at once, and
    // fitValue should measure the new width. The nested resize asks for the same minimum again and
    // so goes no further.
    setMinimumWidth(static_cast<int>(shell::ResponsiveMetrics::of(this).scaleByWidth(0.14, 90, 130)));
    fitValue();
}

void AnalysisSummaryTile::fitValue()
{
    // The width inside the column's margins: a tile 120 wide leaves 100 for the text.
    const int room
        = contentsRect().width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    if (m_valueLine == nullptr || room <= 0) {
        return;
    }
    QFont font = m_valueLine->font();
    // Starts from the largest size on each call, so the value grows back when the tile widens.
    // With 70 of room and a longest word of 82 at size 16, 76 at 15 and 70 at 14, it stops at 14,
    // as an exact fit counts. If no size fits, the font is left at the smallest.
    for (int size = kValuePointSize; size >= kSmallestValuePointSize; --size) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& word : m_value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            widest = std::max(widest, metrics.horizontalAdvance(word));
        }
        if (widest <= room) {
            break;
        }
    }
    // Setting a font can set off a new layout and another resize; leaving an unchanged size alone
    // lets that settle.
    if (font.pointSize() != m_valueLine->font().pointSize()) {
        shell::setOwnFont(m_valueLine, font);
    }
}

void AnalysisSummaryTile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setMinimumWidth(static_cast<int>(shell::ResponsiveMetrics::of(this).scaleByWidth(0.14, 90, 130)));
    fitValue();
}

void AnalysisSummaryTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(shell::darkPalette.cardBorder);
    painter.setBrush(shell::darkPalette.cardBackground);
    // The one-pixel pen runs along the middle of the path. Half a pixel inwards, a tile 120 wide
    // has its sides at 0.5 and 119.5, so the border fills whole pixels and is not cut at the
    // widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace tarvex::analysis

#include "moc_analysis_summary_tile.cpp"
