/*
 * Shows the live focus figure, an eye, a heart and the heart rate in one row, sized from a single
 * unit. The constructor and setInputs both end in applyInputs, which pushes the stored inputs into
 * the labels and marks. The eye's scale has a second path: an animated value moves towards the
 * blink target and redraws the eye at each change, reading the colour from the same stored inputs.
 * The two marks are painted by classes private to this code, which is why the members are cast
 * before use.
 */
#include "target/ui/tv_live_bio_card.h"

#include "shell/ui/animated_value.h"
#include "target/ui/tv_bio_colours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarvex::target
{

namespace
{

// The colour comes in by value, so the shared colour constants keep their own alpha.
QColor faded(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// Painted marks, sized from the card's unit.
class LiveBioMark : public QWidget
{
public:
    using QWidget::QWidget;

    // Each call asks for a repaint, even with the same look; Qt merges requests that arrive before
    // the next paint.
    void setLook(const QColor& colour, double scale)
    {
        m_colour = colour;
        m_scale = scale;
        update();
    }

protected:
    QColor m_colour;
    double m_scale = 1.0;
};

class LiveBioEyeMark final : public LiveBioMark
{
public:
    using LiveBioMark::LiveBioMark;

    // The object name follows the state, so a lookup by name can tell an open eye from a closed
    // one.
    void setClosed(bool closed)
    {
        m_closed = closed;
        setObjectName(closed ? QStringLiteral("tvBioEye_closed") : QStringLiteral("tvBioEye_open"));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const double w = width() * 0.4 * m_scale;
        const double h = w * 0.55;
        // The pen follows the widget's width and not m_scale, so the stroke keeps its thickness
        // while the eye grows. A 26 pixel mark gets a line about 2.1 wide at either end of the
        // blink.
        QPen pen(m_colour, std::max(1.0, width() * 0.08));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath lid;
        lid.moveTo(c.x() - w, c.y());
        lid.quadTo(c.x(), c.y() + h, c.x() + w, c.y());
        if (!m_closed) {
            lid.quadTo(c.x(), c.y() - h, c.x() - w, c.y());
        }
        painter.drawPath(lid);
        if (!m_closed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_colour);
            painter.drawEllipse(c, h * 0.45, h * 0.45);
        }
    }

private:
    bool m_closed = false;
};

class LiveBioHeartMark final : public LiveBioMark
{
public:
    using LiveBioMark::LiveBioMark;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pulse shrinks the heart around its centre and leaves the widget's size alone, so the
        // row does not move with each beat. At 26 pixels r is 10.92 for a pulse of 1.0 and about
        // 9.28 for 0.85.
        const double r = std::min(width(), height()) * 0.42 * m_scale;
        painter.translate(QRectF(rect()).center());
        QPainterPath heart;
        heart.moveTo(0, r);
        heart.cubicTo(-1.4 * r, 0, -0.9 * r, -1.1 * r, 0, -0.45 * r);
        heart.cubicTo(0.9 * r, -1.1 * r, 1.4 * r, 0, 0, r);
        painter.fillPath(heart, m_colour);
    }
};

QColor eyeColour(bool closed)
{
    return closed ? tv_bio::kBlinkAmber : faded(tv_bio::kBlinkAmber, 0.7);
}

QFont figureFont(double pixelSize)
{
    QFont font;
    // Qt does not accept a pixel size of zero or less, so a tiny unit still yields 1. With a unit
    // of 16 the focus figure asks for 35.2 and gets 35.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(true);
    return font;
}

void setLabelColour(QLabel* label, const QColor& colour)
{
    // Changes one role in a copy of the label's palette, leaving its other colours as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

TvLiveBioCard::TvLiveBioCard(Inputs inputs, shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_focusValue(new QLabel(this))
    , m_focusLabel(new QLabel(QStringLiteral("FOCUS"), this))
    , m_eye(new LiveBioEyeMark(this))
    , m_heart(new LiveBioHeartMark(this))
    , m_bpm(new QLabel(this))
    , m_eyeScale(new shell::AnimatedValue(ticker, kEyeScaleMs, shell::curves::easeOut, 1.0, this))
{
    setObjectName(QStringLiteral("tvBioLive"));
    m_focusValue->setObjectName(QStringLiteral("tvBioFocusValue"));
    m_focusLabel->setObjectName(QStringLiteral("tvBioFocusLabel"));
    m_heart->setObjectName(QStringLiteral("tvBioHeart"));
    m_bpm->setObjectName(QStringLiteral("tvBioBpm"));
    setLabelColour(m_focusValue, tv_bio::kFocusCyan);
    setLabelColour(m_focusLabel, faded(tv_bio::kFocusCyan, 0.6));
    setLabelColour(m_bpm, tv_bio::kHeartRed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_focusValue, 0, Qt::AlignVCenter);
    row->addWidget(m_focusLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_eye, 0, Qt::AlignVCenter);
    row->addWidget(m_heart, 0, Qt::AlignVCenter);
    row->addWidget(m_bpm, 0, Qt::AlignVCenter);

    // The blink state is read when the step arrives, not when the connection is made, so a step in
    // mid-animation uses the latest colour. Connecting before applyInputs means that changes
    // announced from there reach the eye too.
    connect(m_eyeScale, &shell::AnimatedValue::valueChanged, this, [this](double scale) {
        static_cast<LiveBioEyeMark*>(m_eye)->setLook(eyeColour(m_inputs.blinking), scale);
    });
    applyInputs();
}

void TvLiveBioCard::setInputs(const Inputs& inputs)
{
    m_inputs = inputs;
    applyInputs();
}

void TvLiveBioCard::applyInputs()
{
    const double unit = m_inputs.unit;
    m_focusValue->setFont(figureFont(2.2 * unit));
    m_focusValue->setText(focusText());
    QFont labelFont = figureFont(0.75 * unit);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.1 * unit);
    m_focusLabel->setFont(labelFont);

    const int markSide = std::max(1, static_cast<int>(std::lround(1.6 * unit)));
    m_eye->setFixedSize(markSide, markSide);
    m_heart->setFixedSize(markSide, markSide);
    auto* eye = static_cast<LiveBioEyeMark*>(m_eye);
    eye->setClosed(m_inputs.blinking);
    // This sets where the scale is heading; the setLook below uses the value reached so far. The
    // colour and lid therefore switch at once while the size eases between 1.0 and 1.3.
    m_eyeScale->setTarget(m_inputs.blinking ? 1.3 : 1.0);
    eye->setLook(eyeColour(m_inputs.blinking), m_eyeScale->value());

    // Without a heart rate the number goes away but the heart stays, in white at 30 per cent, and
    // still follows the pulse.
    const bool hasBpm = m_inputs.live.bpm.has_value();
    static_cast<LiveBioHeartMark*>(m_heart)->setLook(
        hasBpm ? tv_bio::kHeartRed : faded(Qt::white, 0.3), m_inputs.heartPulse);
    m_bpm->setVisible(hasBpm);
    m_bpm->setFont(figureFont(1.1 * unit));
    // The check also guards the dereference, since the optional may be empty here.
    m_bpm->setText(hasBpm ? QString::number(*m_inputs.live.bpm) : QString());
}

QString TvLiveBioCard::focusText() const
{
    // Rounds to the nearest whole number with halves away from zero, so 72.5 shows as 73.
    return QString::number(std::lround(m_inputs.shownFocus));
}

double TvLiveBioCard::eyeScale() const
{
    // The scale at this moment, which lies between the two targets while the animation runs.
    return m_eyeScale->value();
}

} // namespace tarvex::target
