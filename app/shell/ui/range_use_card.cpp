/*
 * Paints a card from top to bottom with a running y: icon square, title, tagline and description,
 * where the measured height of each text decides the start of the next. Font sizes, padding and
 * corner radius scale with the maximum width set from outside, while the text wraps at the width
 * the card really has. A tap and activate() both end in the action stored in the choice.
 */
#include "shell/ui/range_use_card.h"

#include "shell/ui/bundled_fonts.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tarvex::shell
{

namespace
{

const QColor kDescription(0x8B, 0x94, 0x9E);

// The largest pixel size at which text wraps into at most maxLines lines of width.
int fittingPixelSize(QFont font, const QString& text, double width, int maxLines, int largest, int smallest)
{
    // Height alone is not enough: word wrapping does not break a single long word, which would
    // stick out sideways, so the width is tested too. The half pixel absorbs rounding. The
    // smallest size is returned untested, so text may still overflow at it.
    for (int size = largest; size > smallest; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
        if (needed.height() <= metrics.lineSpacing() * maxLines + 0.5 && needed.width() <= width + 0.5) {
            return size;
        }
    }
    return smallest;
}

} // namespace

RangeUseCard::RangeUseCard(RangeUseChoice choice, QWidget* parent)
    : TappableCard(parent)
    , m_choice(std::move(choice))
{
    // Line breaks in the title are for the drawn card only; the accessible name reads as one line.
    setAccessibleName(QString(m_choice.title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void RangeUseCard::setMaxWidth(double maxWidth)
{
    // All sizes are worked out anew at each paint, so a repaint is enough.
    m_maxWidth = maxWidth;
    update();
}

void RangeUseCard::activate()
{
    if (m_choice.action) {
        m_choice.action();
    }
}

void RangeUseCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // At the default maximum width of 300 the radius is 18, the padding 24 and the icon box 60,
    // all inside their limits.
    const double radius = std::clamp(m_maxWidth * 0.06, 10.0, 28.0);
    const QRectF box = paintFrame(painter, radius, m_choice.accent);

    const double pad = std::clamp(m_maxWidth * 0.08, 12.0, 40.0);
    const double iconBox = std::clamp(m_maxWidth * 0.2, 40.0, 110.0);
    // At least one pixel, so that wrapping still has a positive width on a very narrow card.
    const double textWidth = std::max(1.0, box.width() - 2 * pad);
    const QRectF square = paintIconSquare(painter, QPointF(box.left() + pad, box.top() + pad), iconBox,
        m_choice.icon, m_choice.accent, 40, 0.24, 0.22);

    double y = square.bottom() + pad * 0.75;

    QFont title(kArialFamily);
    title.setBold(true);
    const int titleLargest = int(std::clamp(m_maxWidth * 0.11, 16.0, 60.0));
    title.setPixelSize(fittingPixelSize(title, m_choice.title, textWidth, 4, titleLargest, 8));
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The huge height leaves the measurement unlimited; the real height comes back in the result
    // and moves y on.
    const QRectF titleRect = painter.boundingRect(
        QRectF(box.left() + pad, y, textWidth, 1e6), Qt::AlignLeft | Qt::TextWordWrap, m_choice.title);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::TextWordWrap, m_choice.title);
    y = titleRect.bottom() + pad * 0.35;

    QFont tagline(kArialFamily);
    tagline.setWeight(QFont::DemiBold);
    tagline.setPixelSize(int(std::clamp(m_maxWidth * 0.055, 11.0, 28.0)));
    painter.setFont(tagline);
    // The Academy's violet reads at 3.6 : 1 on the card's face.
    painter.setPen(inkOnFrame(m_choice.accent, m_choice.accent));
    const QFontMetricsF taglineMetrics(tagline);
    const QRectF taglineRect(box.left() + pad, y, textWidth, taglineMetrics.lineSpacing() * 2);
    // The clip cuts off whatever wraps past the second line, and the restore lifts it for the
    // description.
    painter.save();
    painter.setClipRect(taglineRect);
    const QRectF taglineDrawn
        = painter.boundingRect(taglineRect, Qt::AlignLeft | Qt::TextWordWrap, m_choice.tagline);
    painter.drawText(taglineRect, Qt::AlignLeft | Qt::TextWordWrap, m_choice.tagline);
    painter.restore();
    // A tagline of one line takes the room of one line; a longer one takes no more than two.
    y += std::min(taglineDrawn.height(), taglineRect.height()) + pad * 0.5;

    // The description fades out towards the card's bottom edge when it runs over.
    QFont description(kArialFamily);
    description.setPixelSize(int(std::clamp(m_maxWidth * 0.045, 10.0, 22.0)));
    const QRectF descriptionRect(box.left() + pad, y, textWidth, std::max(0.0, box.bottom() - pad - y));
    // With no room left under the tagline the description is dropped, and no empty image is
    // created.
    if (descriptionRect.height() <= 0) {
        return;
    }
    // The description gets a transparent layer of its own because the fade below changes the alpha
    // of everything it covers; done on the card itself it would also wipe out the background. The
    // layer is sized in device pixels so the text stays sharp on dense screens.
    QImage layer(descriptionRect.size().toSize() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    QPainter text(&layer);
    text.setRenderHint(QPainter::Antialiasing, true);
    text.setFont(description);
    text.setPen(kDescription);
    const QRectF local(QPointF(0, 0), descriptionRect.size());
    const QRectF needed
        = text.boundingRect(local, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_choice.description);
    text.drawText(local, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_choice.description);
    // Only the gradient's alpha matters in this mode, not its black. Text stays full down to 70
    // percent of the height and then fades to nothing: in a box 100 high, it is at half strength
    // at 85.
    if (needed.height() > local.height()) {
        QLinearGradient fade(local.topLeft(), local.bottomLeft());
        fade.setColorAt(0.0, Qt::black);
        fade.setColorAt(0.7, Qt::black);
        fade.setColorAt(1.0, Qt::transparent);
        text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        text.fillRect(local, fade);
    }
    // Painting on the layer has to end before the layer is drawn as an image.
    text.end();
    painter.drawImage(descriptionRect.topLeft(), layer);
}

void RangeUseCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the card, so dragging off it cancels the tap. Nothing of the
    // card is used after activate() here, as the action may lead anywhere.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tarvex::shell

#include "moc_range_use_card.cpp"
