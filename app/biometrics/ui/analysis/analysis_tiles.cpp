/*
 * Builds the two tinted boxes of the analysis cards: a figure under its label, and a finding
 * beside its sign. Both derive fill and border from one colour at low alpha, so the card's face
 * shows through, and round fractional sizes to whole pixels. An insight's sign arrives ready
 * painted; signPixmap() makes one whose ink suits the fill that build() gives the tile.
 */
#include "biometrics/ui/analysis/analysis_tiles.h"

#include "shell/readable_ink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::biometrics
{

namespace
{

// Writes a style sheet colour with alpha from 0 to 255: #5C6BC0 at 25 becomes rgba(92,107,192,25),
// about a tenth opaque.
QString rgba(const QColor& colour, int alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

// The face of the section cards the tiles lie on.
const QColor kSectionFace(0x1E, 0x1E, 0x24);

} // namespace

BiometricStatTile::BiometricStatTile(const QString& label, const QString& value, const QColor& colour, double width,
    double spacing, double bodyFontSize, double captionFontSize, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("biometricStatTile"));
    setProperty("tileLabel", label);
    setProperty("tileValue", value);
    // Cut down rather than rounded, so tiles sharing a row do not outgrow it: 119.7 gives 119. A
    // width below one, or negative, becomes 1.
    setFixedWidth(std::max(1, int(width)));
    // The id selector keeps the box on the frame; a bare rule would also reach the labels inside.
    setStyleSheet(QStringLiteral("#biometricStatTile { background: %1; border: 1px solid %2; border-radius: 8px; }")
                      .arg(rgba(colour, 25), rgba(colour, 60)));
    auto* column = new QVBoxLayout(this);
    const int pad = qRound(spacing);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(2);
    auto* name = new QLabel(label, this);
    name->setObjectName(QStringLiteral("statTileLabel"));
    name->setStyleSheet(QStringLiteral("color: #BDBDBD; border: none; font-size: %1px;").arg(qRound(captionFontSize)));
    auto* number = new QLabel(value, this);
    number->setObjectName(QStringLiteral("statTileValue"));
    number->setStyleSheet(QStringLiteral("color: %1; border: none; font-weight: bold; font-size: %2px;")
                              .arg(colour.name())
                              .arg(qRound(bodyFontSize)));
    column->addWidget(name);
    column->addWidget(number);
}

InsightTile::InsightTile(const QPixmap& sign, const QString& title, const QString& text, const QColor& colour,
    double padding, double bodyFontSize, double captionFontSize, QWidget* parent)
    : QFrame(parent)
{
    auto* glyph = new QLabel(this);
    glyph->setObjectName(QStringLiteral("insightSign"));
    glyph->setPixmap(sign);
    glyph->setStyleSheet(QStringLiteral("border: none;"));
    build(glyph, title, text, colour, padding, bodyFontSize, captionFontSize);
}

QPixmap InsightTile::signPixmap(shell::KitIcon sign, const QColor& colour)
{
    // This alpha must stay equal to the fill alpha in build(), or the ink is measured against a
    // face the tile does not have.
    QColor tint = colour;
    tint.setAlpha(15);
    // The tint is first laid over the opaque section face, since contrast depends on the mixed
    // colour that is seen, not on the tint alone.
    const QColor ink = shell::readableInkOn(colour, shell::shownFace(tint, kSectionFace));
    return shell::kitIcon(sign, ink, 18).pixmap(18, 18);
}

// Call once, from a constructor: it installs the tile's layout, and a widget takes only one. The
// glyph must already be a child of the tile with its picture set.
void InsightTile::build(QLabel* glyph, const QString& title, const QString& text, const QColor& colour,
    double padding, double bodyFontSize, double captionFontSize)
{
    setObjectName(QStringLiteral("insightTile"));
    setProperty("insightTitle", title);
    setStyleSheet(QStringLiteral("#insightTile { background: %1; border: 1px solid %2; border-radius: 8px; }")
                      .arg(rgba(colour, 15), rgba(colour, 80)));
    auto* row = new QHBoxLayout(this);
    const int pad = qRound(padding);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(8);
    // Keeps the sign level with the first line when the text wraps over several.
    glyph->setAlignment(Qt::AlignTop);
    row->addWidget(glyph);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // An untitled finding gets no heading label at all, so no blank line stands above its text.
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, this);
        heading->setObjectName(QStringLiteral("insightTitle"));
        heading->setStyleSheet(QStringLiteral("color: white; font-weight: bold; border: none; font-size: %1px;")
                                   .arg(qRound(0.9 * bodyFontSize)));
        column->addWidget(heading);
    }
    auto* body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("insightText"));
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("color: #E0E0E0; border: none; font-size: %1px;").arg(qRound(captionFontSize)));
    column->addWidget(body);
    // The stretch gives the text all the width the sign leaves, which the wrapping body needs.
    row->addLayout(column, 1);
}

} // namespace tarvex::biometrics

#include "moc_analysis_tiles.cpp"
