/*
 * Supplies the building blocks the TV screens share: an icon chip, colour and font helpers, styled
 * labels, a flat button and the page frame with its header. Label styling is kept in the dynamic
 * properties tvColour, tvFont and tvExtra. The setters change one property each and then rebuild
 * the whole style sheet from all three, so a change to one keeps the others. Dimming reads
 * tvColour back in the same way, which is why it reaches only labels that carry it.
 */
#include "tv/ui/tv_ui_kit.h"

#include "shell/ui/readable_text.h"

#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::tv
{

TvIconChip::TvIconChip(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
}

void TvIconChip::setContent(
    Symbol symbol, const QString& text, const QColor& foreground, const QColor& background, const QFont& font)
{
    m_symbol = symbol;
    m_text = text;
    m_foreground = foreground;
    m_background = background;
    m_font = font;
    // The size hint depends on the text and font, so the layout must ask for it again; the repaint
    // alone would leave the old width.
    updateGeometry();
    update();
}

QSize TvIconChip::sizeHint() const
{
    const QFontMetrics fm(m_font);
    const int h = fm.height();
    // For a font height of 20 the hint is 44 plus the text width, by 30. Painting uses 10 before
    // the icon, 16 for the icon, 4 between and 10 at the end, which leaves the text 4 to spare.
    return QSize(h + 4 + fm.horizontalAdvance(m_text) + h, h + h / 2);
}

void TvIconChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), height() / 4.0, height() / 4.0);
    p.fillPath(box, m_background);
    const QFontMetricsF fm(m_font);
    const double h = fm.height();
    const double side = h * 0.8;
    const QRectF icon(h / 2, (height() - side) / 2, side, side);
    // The sign and the words in the ink that reads on the chip's face as it shows over the page.
    const QColor ink
        = shell::readableInkOn(m_foreground, shell::shownFace(m_background, tv_colours::background), m_font);
    p.setPen(QPen(ink, std::max(1.5, side / 10)));
    p.setBrush(Qt::NoBrush);
    // The timer is a circle with one hand and a short bar on top. Any other symbol is drawn as two
    // filled upright bars.
    if (m_symbol == Symbol::timer) {
        p.drawEllipse(icon.adjusted(side * 0.08, side * 0.16, -side * 0.08, 0));
        const QPointF centre = icon.adjusted(side * 0.08, side * 0.16, -side * 0.08, 0).center();
        p.drawLine(centre, centre + QPointF(0, -side * 0.3));
        p.drawLine(QPointF(icon.center().x() - side * 0.15, icon.top()),
            QPointF(icon.center().x() + side * 0.15, icon.top()));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(icon.left() + side * 0.15, icon.top(), side * 0.25, side));
        p.drawRect(QRectF(icon.right() - side * 0.4, icon.top(), side * 0.25, side));
    }
    p.setFont(m_font);
    p.setPen(ink);
    p.drawText(QRectF(icon.right() + 4, 0, width() - icon.right() - 4 - h / 2, height()),
        Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

QColor tvRankColour(int rank)
{
    switch (rank) {
    case 1:
        return tv_colours::gold;
    case 2:
        return tv_colours::silver;
    case 3:
        return tv_colours::bronze;
    default:
        return tvFaded(Qt::white, tv_shades::muted);
    }
}

// Replaces the colour's own alpha instead of multiplying it; a caller that wants to keep an
// existing fade must multiply first, as tvDimmed does.
QColor tvFaded(const QColor& colour, double opacity)
{
    QColor c = colour;
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// Multiplying by the colour's alpha lets an already faint colour stay fainter than a full one
// after dimming. The result is then blended over the face.
QColor tvDimmed(const QColor& colour, const QColor& face)
{
    return shell::shownFace(tvFaded(colour, colour.alphaF() * tv_shades::dimmedTile), face);
}

// Dimming lowers contrast, so the dimmed colour goes through the readability step against the same
// face.
QColor tvDimmedInk(const QColor& ink, const QColor& face)
{
    return shell::readableInkOn(tvDimmed(ink, face), face);
}

// The dimmed ink is stored as the label's new tvColour, so a second call on the same tile would
// start from it and not from the original colour.
void tvDimTile(QWidget* tile, const QColor& face)
{
    for (QLabel* label : tile->findChildren<QLabel*>()) {
        const QVariant colour = label->property("tvColour");
        if (colour.isValid()) {
            tvSetColour(label, tvDimmedInk(colour.value<QColor>(), face));
        }
    }
    for (QWidget* target : tile->findChildren<QWidget*>(QStringLiteral("tv_finals_target"))) {
        auto* faded = new QGraphicsOpacityEffect(target);
        faded->setOpacity(tv_shades::dimmedTarget);
        // The widget takes ownership of the effect and drops the one it had before, so nothing
        // needs deleting here.
        target->setGraphicsEffect(faded);
    }
}

// Spells the alpha as a fraction with three decimals: white at 0.12 becomes
// "rgba(255,255,255,0.120)".
QString tvCss(const QColor& colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}

QFont tvFiguresFont(double pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tektur"));
    // Qt rejects pixel sizes of zero or less, which a very small widget could ask for; 0.4 rounds
    // to 0 and becomes 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    return font;
}

QFont tvClockFont(double pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(true);
    return font;
}

QFont tvTextFont(double pixelSize, int weight)
{
    // The bundled emoji face stands behind Arial, so the symbols of the TV screens are drawn.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QLabel* tvLabel(
    const QString& text, const QColor& colour, const QFont& font, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    // Set directly and before the font, because tvSetFont builds the sheet from both. Going
    // through tvSetColour here would build one with no font yet.
    label->setProperty("tvColour", colour);
    tvSetFont(label, font);
    return label;
}

// The colour is drawn into the pixmap and no tvColour is set, so tvSetColour does not recolour a
// sign and tvDimTile passes it by.
QLabel* tvSignLabel(shell::KitIcon sign, const QColor& colour, int size, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    label->setPixmap(shell::kitIcon(sign, colour, size).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

namespace
{

// The application's style sheet sets every widget's colour and font size: a label's own sheet
// carries its colour and font so that they hold under it.
void tvApplyLabelSheet(QLabel* label)
{
    // The font is read from the property, so tvSetFont has to run before the other setters. A
    // label without it gets a default font, whose pixel size can be -1 and would end up as 1px.
    const QFont font = label->property("tvFont").value<QFont>();
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-family: \"%2\"; font-size: %3px; "
                       "font-weight: %4;%5 %6")
            .arg(tvCss(label->property("tvColour").value<QColor>()), font.family())
            .arg(std::max(1, font.pixelSize()))
            .arg(font.weight())
            .arg(font.strikeOut() ? QStringLiteral(" text-decoration: line-through;") : QString(),
                label->property("tvExtra").toString()));
}

} // namespace

void tvSetColour(QLabel* label, const QColor& colour)
{
    label->setProperty("tvColour", colour);
    tvApplyLabelSheet(label);
}

void tvSetExtra(QLabel* label, const QString& css)
{
    label->setProperty("tvExtra", css);
    tvApplyLabelSheet(label);
}

void tvSetFont(QLabel* label, const QFont& font)
{
    label->setFont(font);
    label->setProperty("tvFont", font);
    tvApplyLabelSheet(label);
}

// The colour fills both markers in the sheet, the text and the focus ring. The action may be
// empty, and then a click does nothing.
QPushButton* tvFlatButton(const QString& text, const QColor& colour, std::function<void()> action,
    const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        // The focus ring's room is kept in every state, so focusing a button never narrows its text.
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 2px solid transparent;"
                       " border-radius: 6px; padding: 4px 10px; }"
                       "QPushButton:focus { border-color: %1; }")
            .arg(tvCss(colour)));
    if (!name.isEmpty()) {
        button->setObjectName(name);
    }
    // With the button as context, the connection and the action it holds end when the button is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

// The header's back button keeps a reference to the function passed as back, not a copy. That
// object must live as long as the button can be clicked; a member of the view meets this, a
// temporary does not.
TvViewFrame tvViewFrame(QWidget* view, const QString& viewName, const QString& headerName,
    const std::function<void()>& back, const QString& moreSheet)
{
    view->setObjectName(viewName);
    // Lets a plain widget paint the background its style sheet gives it.
    view->setAttribute(Qt::WA_StyledBackground);
    // The rule by object name outranks the one by type, so the view keeps its dark background
    // while the widgets inside become transparent.
    QString sheet
        = QStringLiteral("#%1 { background: #0D1117; } QWidget { background: transparent; }").arg(viewName);
    if (!moreSheet.isEmpty()) {
        sheet += QLatin1Char(' ') + moreSheet;
    }
    view->setStyleSheet(sheet);
    TvViewFrame frame;
    frame.column = new QVBoxLayout(view);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(0);

    frame.header = new QWidget(view);
    frame.header->setObjectName(headerName);
    frame.header->setAttribute(Qt::WA_StyledBackground);
    frame.header->setStyleSheet(QStringLiteral("#%1 { background: #21262D; }").arg(headerName));
    frame.headerRow = new QHBoxLayout(frame.header);
    frame.headerRow->addWidget(tvFlatButton(
        QStringLiteral("←"), tvFaded(Qt::white, tv_shades::muted),
        [&back] {
            // A copy: going back may delete the view and its inputs.
            if (back) {
                const auto goBack = back;
                goBack();
            }
        },
        QStringLiteral("tv_back"), frame.header));
    return frame;
}

void tvPadViewHeader(QHBoxLayout* headerRow, int pad)
{
    // The right margin leaves the corner to the TV's gear button.
    headerRow->setContentsMargins(pad, pad / 2, pad + 48, pad / 2);
}

} // namespace tarvex::tv
