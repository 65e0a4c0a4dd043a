/*
 * Builds the Academy's small label pieces: wrapped text, a painted sign, and a line that joins the
 * two with the sign sized from the text's font.
 */
#include "modes/academy/ui/academy_label.h"

#include <QColor>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::academy
{

QLabel* academyLabel(const QString& text, const QString& style, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

QLabel* academySignLabel(
    shell::KitIcon sign, const QColor& ink, int side, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side));
    label->setFixedSize(side, side);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

QHBoxLayout* academySignedLine(shell::KitIcon sign, const QColor& ink, QLabel* text, int grow)
{
    // The line has no parent yet; the caller must add it to a layout, which then owns it.
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    // Measured in the font the text is drawn in, its style sheet's.
    text->ensurePolished();
    // QFontInfo gives pixels even for a font set in points. A 16 pixel font with the default grow
    // of 2 gets a sign of 18.
    const int side = QFontInfo(text->font()).pixelSize() + grow;
    line->addWidget(
        academySignLabel(sign, ink, side, text->parentWidget(), text->objectName() + QStringLiteral("Sign")),
        0, Qt::AlignTop);
    line->addWidget(text, 1);
    return line;
}

} // namespace tarvex::academy
