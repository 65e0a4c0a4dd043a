#include "modes/field/ui/field_result_stat_tile.h"

#include "modes/field/ui/field_result_palette.h"
#include "shell/font_families.h"

#include <QFontInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::field
{

FieldResultStatTile::FieldResultStatTile(const QColor& colour, shell::KitIcon sign, const QString& label,
    const QString& value, FieldResultFlow flow, QWidget* parent)
    : QFrame(parent)
    , m_colour(colour)
    , m_sign(sign)
{
    setObjectName(QStringLiteral("fieldResultStatTile"));
    setStyleSheet(QStringLiteral("QFrame#fieldResultStatTile { background: %1; border: 1px solid %2; "
                                 "border-radius: 8px; }")
                      .arg(palette::rgba(colour, 0.10), palette::rgba(colour, 0.35)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    m_value = new QLabel(value);
    m_value->setObjectName(QStringLiteral("fieldResultStatValue"));
    m_value->setAlignment(Qt::AlignCenter);
    // Each label is transparent on the tile's tint: a label's own style sheet otherwise takes the
    // window's dark face from the theme and draws a black box under its text.
    // On the desktop the figure is in the digital face, as tall as the text's figures.
    m_value->setStyleSheet(
        QStringLiteral("background: transparent; color: %1; font-weight: bold;%2")
            .arg(colour.name(),
                flow == FieldResultFlow::training
                    ? QStringLiteral(" font-family: %1; font-size: %2px;")
                          .arg(shell::kDigitalFiguresFamily)
                          .arg(shell::digitalFiguresPixels(QFontInfo(m_value->font()).pixelSize()))
                    : QString()));
    // The sign is painted from the kit: the range machine's fonts drew the picture characters in the
    // colour face's own colours or as empty boxes.
    auto* iconLabel = new QLabel;
    iconLabel->setObjectName(QStringLiteral("fieldResultStatSign"));
    iconLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    const int side = QFontInfo(m_value->font()).pixelSize() + 2;
    iconLabel->setPixmap(shell::kitIcon(sign, colour, side).pixmap(side, side));
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(iconLabel);
    top->addWidget(m_value);
    top->addStretch(1);
    column->addLayout(top);
    m_label = new QLabel(label);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("background: transparent; color: %1; font-size: 10px;").arg(palette::grey.name()));
    column->addWidget(m_label);
    // The value asks for its whole width between the stretches; an ignored width would let the
    // stretches take it all and leave the figure undrawn.
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString FieldResultStatTile::value() const
{
    return m_value->text();
}

QString FieldResultStatTile::label() const
{
    return m_label->text();
}

} // namespace tarvex::field

#include "moc_field_result_stat_tile.cpp"
