#pragma once

#include "tests/support/drawn_contrast.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace tarvex::test
{

// One text a widget drew with its painter: what it says, where (the widget's own coordinates), the
// ink it was drawn in (with the painter's opacity) and the size it was drawn at.
struct PaintedText {
    QString text;
    QRectF where;
    QColor ink;
    double pixelSize = 0.0;
    bool bold = false;
    // Drawn inside a part faded by an opacity effect, which blends it with what lies under the part:
    // such a text is judged by its pixels.
    bool faded = false;
    // Something opaque was filled over it afterwards.
    bool covered = false;

    // Large text reads at 3 : 1: 24 px and over, or 18.66 px and over in bold.
    bool large() const { return pixelSize >= 24.0 || (bold && pixelSize >= 18.66); }
    double needed() const { return large() ? 3.0 : 4.5; }
};

namespace painted_detail
{

// A paint engine that draws nothing and keeps each text it is handed, with the painter's pen,
// opacity and transform at that moment.
class TextRecordingEngine : public QPaintEngine
{
public:
    TextRecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    // The stock forms call one another until a device draws one: here none draws anything, and a
    // filled shape only covers the texts drawn before it.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        cover(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override
    {
        cover(QPolygon(QList<QPoint>(points, points + count)).boundingRect());
    }
    void drawPath(const QPainterPath& path) override { cover(path.boundingRect()); }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            cover(rects[i]);
        }
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            cover(rects[i]);
        }
    }
    void drawLines(const QLine*, int) override { }
    void drawLines(const QLineF*, int) override { }
    void drawEllipse(const QRectF& rect) override { cover(rect); }
    void drawEllipse(const QRect& rect) override { cover(rect); }
    void drawPoints(const QPointF*, int) override { }
    void drawPoints(const QPoint*, int) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QString text = item.text().trimmed();
        if (text.isEmpty() || painter() == nullptr) {
            return;
        }
        const QFont font = item.font();
        const QFontMetricsF metrics(font);
        const QRectF box(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
            metrics.ascent() + metrics.descent());
        QRectF shown = box;
        if (painter()->hasClipping()) {
            // A text clipped away (a ring's number outside a zoomed face) is not seen.
            shown = shown.intersected(painter()->clipBoundingRect());
            if (shown.isEmpty()) {
                return;
            }
        }
        const QTransform transform = painter()->deviceTransform();
        QColor ink = painter()->pen().color();
        ink.setAlphaF(ink.alphaF() * static_cast<float>(painter()->opacity()));
        const double scale = std::sqrt(std::abs(transform.determinant()));
        QRectF where = transform.mapRect(shown);
        if (!systemClip().isEmpty()) {
            where = where.intersected(systemClip().boundingRect());
        }
        texts.append({ text, where, ink, QFontInfo(font).pixelSize() * scale, font.weight() >= QFont::Bold });
    }

    // A text an opaque shape is filled over afterwards (a ring's number under a shot, a parent's text
    // under a child's face) is not what the user reads there: it is left out.
    void cover(const QRectF& rect)
    {
        if (painter() == nullptr || painter()->opacity() < 1.0
            || painter()->brush().style() != Qt::SolidPattern || painter()->brush().color().alpha() < 255) {
            return;
        }
        const QRectF area = painter()->deviceTransform().mapRect(rect);
        for (PaintedText& text : texts) {
            const QRectF over = text.where.intersected(area);
            if (over.width() * over.height() >= 0.25 * text.where.width() * text.where.height()) {
                text.covered = true;
            }
        }
    }

    QList<PaintedText> texts;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    explicit TextRecordingDevice(QSize size)
        : m_size(size)
    {
    }

    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<PaintedText> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

} // namespace painted_detail

// Every text widget and its children paint, as they are now, less the toolkit's labels' and buttons'.
inline QList<PaintedText> paintedTexts(QWidget& widget)
{
    painted_detail::TextRecordingDevice device(widget.size());
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    QList<PaintedText> all = device.texts();
    // A part under an opacity effect is drawn into a picture first, whose texts the device never
    // sees: each such part is drawn again alone, its effect set aside for the while.
    for (QWidget* part : widget.findChildren<QWidget*>()) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(part->graphicsEffect());
        if (effect == nullptr || !effect->isEnabled() || !part->isVisibleTo(&widget)
            || effect->opacity() >= 1.0) {
            continue;
        }
        effect->setEnabled(false);
        painted_detail::TextRecordingDevice alone(part->size());
        part->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        effect->setEnabled(true);
        const QPoint offset = part->mapTo(&widget, QPoint(0, 0));
        for (PaintedText text : alone.texts()) {
            text.where.translate(offset);
            text.faded = true;
            all.append(text);
        }
    }
    // The words of the toolkit's own labels, buttons and fields are the widget check's to judge
    // (window_contrast.h): only what a widget's own painter draws is kept.
    QList<QRectF> standard;
    for (QWidget* part : widget.findChildren<QWidget*>()) {
        if (part->isVisibleTo(&widget)
            && (qobject_cast<QLabel*>(part) || qobject_cast<QAbstractButton*>(part)
                || qobject_cast<QLineEdit*>(part) || qobject_cast<QComboBox*>(part))) {
            standard.append(QRectF(part->mapTo(&widget, QPoint(0, 0)), QSizeF(part->size())));
        }
    }
    QList<PaintedText> inside;
    const QRectF bounds(widget.rect());
    for (PaintedText text : all) {
        text.where = text.where.intersected(bounds);
        const QPointF middle = text.where.center();
        const bool byStandard = std::any_of(
            standard.cbegin(), standard.cend(), [middle](const QRectF& box) { return box.contains(middle); });
        if (!text.where.isEmpty() && !text.covered && !byStandard) {
            inside.append(text);
        }
    }
    return inside;
}

// The colour a see-through ink shows laid over face.
inline QColor shownInk(const QColor& ink, const QColor& face)
{
    const double alpha = ink.alphaF();
    const auto mix = [alpha](int over, int under) { return qRound(over * alpha + under * (1 - alpha)); };
    return QColor(mix(ink.red(), face.red()), mix(ink.green(), face.green()), mix(ink.blue(), face.blue()));
}

// The fill a painted text stands on in picture (the box in the picture's coordinates): the commonest
// colour inside its box other than the text's own ink.
inline QColor paintedFaceOf(const QImage& picture, const QRect& box, const QColor& ink)
{
    QHash<QRgb, int> counts = pictureColoursWithin(picture, box);
    const QColor face = faceOf(counts);
    if (face.rgb() == shownInk(ink, face).rgb() && counts.size() > 1) {
        // Large, heavy glyphs can cover more of their box than the fill does.
        counts.remove(face.rgb() | 0xFF000000u);
        return faceOf(counts);
    }
    return face;
}

// The ratio ink reads at on face: laid over it as far as it is see-through.
inline double inkContrast(const QColor& ink, const QColor& face)
{
    const double a = relativeLuminance(shownInk(ink, face));
    const double b = relativeLuminance(face);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The texts of texts (in picture's coordinates, less offset) that do not read on picture, as
// "who "text": ratio, ink on face (needed)" lines; empty when every one reads.
inline QStringList unreadableTexts(
    const QImage& picture, const QList<PaintedText>& texts, QPoint offset, const QString& who)
{
    QStringList faults;
    for (const PaintedText& text : texts) {
        const QRect box = text.where.toAlignedRect().translated(offset);
        const QColor face = paintedFaceOf(picture, box, text.ink);
        const double ratio = text.faded ? pictureContrastWithin(picture, box) : inkContrast(text.ink, face);
        if (ratio < text.needed()) {
            faults << QStringLiteral("%1 \"%2\": %3 : 1, %4 on %5 (needs %6)")
                          .arg(who, text.text)
                          .arg(ratio, 0, 'f', 2)
                          .arg(text.ink.name(QColor::HexArgb), face.name())
                          .arg(text.needed());
        }
    }
    return faults;
}

// The painted texts of widget, as its window shows it, that do not read on their fill.
inline QStringList unreadablePaintedTexts(QWidget& widget)
{
    QWidget* window = widget.window();
    // Only what shows is judged: a card scrolled half out of its view keeps its hidden texts.
    const QRect seen = widget.visibleRegion().boundingRect();
    QList<PaintedText> shown;
    for (PaintedText text : paintedTexts(widget)) {
        text.where = text.where.intersected(QRectF(seen));
        if (!text.where.isEmpty()) {
            shown.append(text);
        }
    }
    return unreadableTexts(window->grab().toImage(), shown, widget.mapTo(window, QPoint(0, 0)),
        widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                      : widget.objectName());
}

// Each card's painted texts that do not read, and a card that paints fewer than leastEach texts (a
// card whose words went missing reads as clean otherwise).
template <typename Card>
QStringList unreadableTextsOfCards(const QList<Card*>& cards, qsizetype leastEach)
{
    QStringList faults;
    if (cards.isEmpty()) {
        faults.append(QStringLiteral("no cards"));
    }
    for (Card* card : cards) {
        if (const qsizetype painted = paintedTexts(*card).size(); painted < leastEach) {
            faults.append(QStringLiteral("%1 paints %2 texts, fewer than %3")
                              .arg(QString::fromLatin1(card->metaObject()->className()))
                              .arg(painted)
                              .arg(leastEach));
        }
        faults.append(unreadablePaintedTexts(*card));
    }
    return faults;
}

// The texts draw paints into a picture of size over under, with the picture; for a painter without a
// widget (a target face, a chart).
inline std::pair<QImage, QList<PaintedText>> paintedTextsOf(
    const std::function<void(QPainter&)>& draw, QSize size, const QColor& under)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(under);
    {
        QPainter onPicture(&picture);
        draw(onPicture);
    }
    painted_detail::TextRecordingDevice device(size);
    {
        QPainter recording(&device);
        draw(recording);
    }
    QList<PaintedText> inside;
    for (PaintedText text : device.texts()) {
        text.where = text.where.intersected(QRectF(QPointF(0, 0), QSizeF(size)));
        if (!text.where.isEmpty() && !text.covered) {
            inside.append(text);
        }
    }
    return { picture, inside };
}

} // namespace tarvex::test
