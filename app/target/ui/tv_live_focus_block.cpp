/*
 * Lays out the live focus figure, eye, heart and heart rate in a row and keeps them in step with
 * one stored set of inputs. setInputs replaces that set and applyInputs writes it to the labels
 * and to two shared-type marks, scaling fonts and marks from the unit. Between calls an animated
 * value drives the eye's size through the connection made in the constructor. Label colours are
 * set once there, before applyInputs adds the fonts.
 */
#include "target/ui/tv_live_focus_block.h"

#include "shell/ui/animated_value.h"
#include "shell/ui/own_font.h"
#include "target/ui/tv_bio_colours.h"
#include "target/ui/tv_bio_mark.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace tarvex::target
{

namespace
{

QColor faded(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

QColor eyeColour(bool closed)
{
    // A closed eye is drawn in full amber and an open one at 70 per cent, so a blink stands out by
    // colour as well as by shape.
    return closed ? tv_bio::kBlinkAmber : faded(tv_bio::kBlinkAmber, 0.7);
}

QFont figureFont(double pixelSize)
{
    // The TV figures' face.
    QFont font(QStringLiteral("Tektur"));
    // Never below 1, since Qt rejects a pixel size of zero; 2.2 units of 16 round from 35.2 to 35.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(true);
    return font;
}

// The colour as the label's own sheet: the application's sheet gives every widget its light text,
// which a palette colour does not outweigh, so the cyan focus and the red heart rate came out white.
// Set before the label's own size, which is added to this sheet.
void setLabelColour(QLabel* label, const QColor& colour)
{
    // The form with alpha is needed for the dimmed caption: cyan at 0.6 becomes #9918ffff, while
    // the plain form would lose the fading.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
}

} // namespace

TvLiveFocusBlock::TvLiveFocusBlock(Inputs inputs, shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_focusValue(new QLabel(this))
    , m_focusLabel(new QLabel(QStringLiteral("FOCUS"), this))
    , m_eye(new TvBioMark(TvBioMark::Kind::eyeOpen, eyeColour(false), this))
    , m_heart(new TvBioMark(TvBioMark::Kind::heart, tv_bio::kHeartRed, this))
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

    // Passes the eye's present kind back, so an animation step changes size and colour without
    // opening or closing the lid. The kind is switched in applyInputs.
    connect(m_eyeScale, &shell::AnimatedValue::valueChanged, this,
        [this](double scale) { m_eye->setLook(m_eye->kind(), eyeColour(m_inputs.blinking), scale); });
    applyInputs();
}

void TvLiveFocusBlock::setInputs(const Inputs& inputs)
{
    m_inputs = inputs;
    applyInputs();
}

void TvLiveFocusBlock::applyInputs()
{
    const double unit = m_inputs.unit;
    shell::setOwnFont(m_focusValue, figureFont(2.2 * unit));
    m_focusValue->setText(focusText());
    // The caption keeps the default family instead of the figures' face. At a unit of 16 it is 12
    // pixels high with 1.6 pixels added between letters.
    QFont labelFont;
    labelFont.setPixelSize(std::max(1, static_cast<int>(std::lround(0.75 * unit))));
    labelFont.setBold(true);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.1 * unit);
    shell::setOwnFont(m_focusLabel, labelFont);

    const int markSide = std::max(1, static_cast<int>(std::lround(1.6 * unit)));
    m_eye->setFixedSize(markSide, markSide);
    m_heart->setFixedSize(markSide, markSide);
    // The two eyes are told apart by name when they swap.
    m_eye->setObjectName(
        m_inputs.blinking ? QStringLiteral("tvBioEye_closed") : QStringLiteral("tvBioEye_open"));
    // The target goes in first, then setLook takes the value reached so far. Lid and colour switch
    // at once, while the size eases over kEyeScaleMs instead of jumping to 1.3.
    m_eyeScale->setTarget(m_inputs.blinking ? 1.3 : 1.0);
    m_eye->setLook(m_inputs.blinking ? TvBioMark::Kind::eyeClosed : TvBioMark::Kind::eyeOpen,
        eyeColour(m_inputs.blinking), m_eyeScale->value());

    const bool hasBpm = m_inputs.live.bpm.has_value();
    // The heart stays in the row without a heart rate, dimmed to white at 30 per cent; its number
    // is hidden and emptied below.
    m_heart->setLook(
        TvBioMark::Kind::heart, hasBpm ? tv_bio::kHeartRed : faded(Qt::white, 0.3), m_inputs.heartPulse);
    m_bpm->setVisible(hasBpm);
    shell::setOwnFont(m_bpm, figureFont(1.1 * unit));
    // An empty optional must not be dereferenced, so the text depends on the same check as the
    // visibility.
    m_bpm->setText(hasBpm ? QString::number(*m_inputs.live.bpm) : QString());
}

QString TvLiveFocusBlock::focusText() const
{
    return QString::number(std::lround(m_inputs.shownFocus));
}

double TvLiveFocusBlock::eyeScale() const
{
    return m_eyeScale->value();
}

QColor TvLiveFocusBlock::heartColour() const
{
    // Reads the colour back from the mark, so it reports what applyInputs last gave it.
    return m_heart->colour();
}

} // namespace tarvex::target

#include "moc_tv_live_focus_block.cpp"
