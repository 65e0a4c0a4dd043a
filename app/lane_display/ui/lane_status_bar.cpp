/*
 * Builds the bar's widgets once and fills them again from each value given to setInputs. Presses
 * leave through the Operations callbacks and change nothing on the bar themselves: a new zoom or
 * switch state appears when setInputs brings it back. The zoom buttons count from the options kept
 * by the last setInputs. Both setInputs and a resize end in fitWords, which measures the row with
 * its words and, if they do not fit, has showWords take them off the connection dot and the two
 * switches.
 */
#include "lane_display/ui/lane_status_bar.h"

#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/shooting_rules.h"
#include "shell/ui/readable_text.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace tarvex::lane_display
{

namespace
{

// Gives a button without colours: setInputs passes each one made here to styleZoomButton, as ink
// and enabled state follow the zoom.
QPushButton* zoomButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// No padding: the sign sits in the button's 36 square, which is all a narrow bar gives it.
void styleZoomButton(QPushButton* button, bool enabled)
{
    // The sheet has no rule for the disabled state, so the muted ink is chosen from the same flag;
    // a setEnabled elsewhere would leave the old colour standing.
    button->setEnabled(enabled);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border-radius: 6px; padding: 0px; "
                       "font-size: 16px; font-weight: 700; }")
            .arg(laneCss(enabled ? laneSurface::text : laneSurface::muted), laneCss(laneSurface::raised)));
}

// The switch's sign is the kit's, in the switch's ink: the tablet's fonts draw the speaker and
// sparkle characters in colour or as empty boxes.
void styleChip(QPushButton* chip, const QColor& colour, bool on, shell::KitIcon sign)
{
    // The sheet's colour reaches the word but not a painted icon, so the sign is painted again in
    // the matching ink whenever the state changes.
    chip->setIcon(shell::kitIcon(sign, on ? colour : laneSurface::muted, 14));
    chip->setIconSize(QSize(14, 14));
    chip->setProperty("sign", static_cast<int>(sign));
    chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border-radius: 6px; "
                                       "padding: 4px 8px; font-size: 11px; font-weight: 700; }")
                            .arg(laneCss(on ? colour : laneSurface::muted),
                                on ? laneCss(colour, 0.2) : laneCss(laneSurface::raised)));
}

} // namespace

// The pieces are added in the order they stand from left to right, and the stretch after the phase
// badge pushes the switches and zoom controls to the right edge. Clock, phase, zoom level and the
// announcement word stay empty until the first setInputs.
LaneStatusBar::LaneStatusBar(Operations operations, QWidget* parent)
    : QWidget(parent)
    , m_operations(std::move(operations))
{
    setObjectName(QStringLiteral("laneStatusBar"));
    m_row = new QHBoxLayout(this);
    QHBoxLayout* row = m_row;
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    m_dot = new ConnectionDot(this);
    row->addWidget(m_dot);
    m_sync = new SyncIndicator(this);
    // The free space gives way first, then the gaps; the connection and sync texts never do.
    m_dot->setSizePolicy(QSizePolicy::Fixed, m_dot->sizePolicy().verticalPolicy());
    m_sync->setSizePolicy(QSizePolicy::Fixed, m_sync->sizePolicy().verticalPolicy());
    row->addWidget(m_sync);

    m_phaseBadge = new QWidget(this);
    m_phaseBadge->setObjectName(QStringLiteral("phaseClockBadge"));
    // Lets the plain widget paint the background that setInputs gives it by style sheet.
    m_phaseBadge->setAttribute(Qt::WA_StyledBackground);
    auto* badgeRow = new QHBoxLayout(m_phaseBadge);
    badgeRow->setContentsMargins(8, 2, 4, 2);
    badgeRow->setSpacing(6);
    m_clockSign
        = kitSignLabel(shell::KitIcon::timer, Qt::white, 14, m_phaseBadge, QStringLiteral("phaseClockSign"));
    badgeRow->addWidget(m_clockSign);
    m_clock = solo::styledLabel({}, 13, 700, Qt::white, m_phaseBadge, QStringLiteral("phaseClockText"));
    badgeRow->addWidget(m_clock);
    m_phaseChip = solo::styledLabel({}, 10, 700, Qt::white, m_phaseBadge, QStringLiteral("phaseChip"));
    badgeRow->addWidget(m_phaseChip);
    row->addWidget(m_phaseBadge);
    row->addStretch(1);

    m_voice = new QPushButton(this);
    m_voice->setObjectName(QStringLiteral("scoreAnnouncementToggle"));
    row->addWidget(m_voice);

    m_auto = new QPushButton(QStringLiteral("AUTO"), this);
    m_auto->setObjectName(QStringLiteral("autoZoomChip"));
    row->addWidget(m_auto);
    m_zoomOut = zoomButton(QStringLiteral("\u2212"), QStringLiteral("zoomOutButton"), this);
    row->addWidget(m_zoomOut);
    m_zoomLevel = solo::styledLabel({}, 12, 700, laneSurface::text, this, QStringLiteral("zoomLevel"));
    row->addWidget(m_zoomLevel);
    m_zoomIn = zoomButton(QStringLiteral("+"), QStringLiteral("zoomInButton"), this);
    row->addWidget(m_zoomIn);
    // The kit's frame for the whole face: the tablet's fonts draw the square button character in
    // colour or as an empty box.
    m_fit = zoomButton(QString(), QStringLiteral("zoomFitButton"), this);
    m_fit->setIcon(shell::kitIcon(shell::KitIcon::frameSize, laneSurface::text, 20));
    m_fit->setIconSize(QSize(20, 20));
    m_fit->setProperty("sign", static_cast<int>(shell::KitIcon::frameSize));
    m_fit->setToolTip(QStringLiteral("Fit"));
    m_fit->setAccessibleName(m_fit->toolTip());
    row->addWidget(m_fit);

    // Each operation is tested before its call: an empty std::function throws when called, and an
    // owner may leave any of them out.
    connect(m_voice, &QPushButton::clicked, this, [this] {
        if (m_operations.toggleScoreAnnouncement) {
            m_operations.toggleScoreAnnouncement();
        }
    });
    connect(m_auto, &QPushButton::clicked, this, [this] {
        if (m_operations.toggleAutoZoom) {
            m_operations.toggleAutoZoom();
        }
    });
    // The request is held within 1.0 to 4.0 before it leaves: a step up from 3.9 makes 4.15 and is
    // sent as 4.0.
    const auto zoomTo = [this](double zoom) {
        if (m_operations.setZoom) {
            m_operations.setZoom(std::clamp(zoom, kZoomMin, kZoomMax));
        }
    };
    // The zoom is read at the press, not when the connection is made, so a step starts from what
    // the last setInputs brought: 1.5 gives 1.25 here and 1.75 on the other button.
    connect(m_zoomOut, &QPushButton::clicked, this, [this, zoomTo] { zoomTo(m_options.zoom - kZoomStep); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this, zoomTo] { zoomTo(m_options.zoom + kZoomStep); });
    connect(m_fit, &QPushButton::clicked, this, [zoomTo] { zoomTo(1.0); });
}

// The fit has to come last, because the texts, the badge's visibility and the spacing set before
// it all change the width the row asks for.
void LaneStatusBar::setInputs(const Inputs& in)
{
    m_options = in.options;
    m_dot->setConnected(in.connected);
    m_sync->setInputs({ in.connected, in.lastSyncAt, in.syncing, in.nowMs, [this] {
                           if (m_operations.requestSyncNow) {
                               m_operations.requestSyncNow();
                           }
                       } });

    // A hidden widget takes no room in the row, so a phone gains the whole width of the badge,
    // clock and phase included.
    m_phaseBadge->setVisible(!in.phone);
    // A portrait tablet's bar holds every piece whole beside the floating view button.
    m_row->setSpacing(in.phone ? 6 : 8);
    // The selector names the badge, which keeps its border and fill off the labels inside; a bare
    // sheet would reach them too.
    m_phaseBadge->setStyleSheet(
        QStringLiteral("#phaseClockBadge { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(laneCss(in.phaseColour, 0.1), laneCss(in.phaseColour, 0.3)));
    // Without a clock text its sign goes as well, and the badge holds the phase chip alone.
    m_clock->setVisible(!in.clockText.isEmpty());
    m_clockSign->setVisible(!in.clockText.isEmpty());
    showKitSign(m_clockSign, shell::KitIcon::timer, in.phaseColour, 14);
    m_clock->setText(in.clockText);
    m_clock->setProperty("clock", in.clockText);
    styleMonospaceLabel(m_clock, 13, 700, in.phaseColour);
    m_phaseChip->setText(in.phaseLabel);
    // The ink is worked out from the fill, so the label stays readable on a light phase colour as
    // on a dark one.
    m_phaseChip->setStyleSheet(
        QStringLiteral("color: %2; background: %1; border-radius: 8px; padding: 2px 6px; "
                       "font-size: 10px; font-weight: 700; letter-spacing: 1px;")
            .arg(laneCss(in.phaseColour), shell::readableTextOn(in.phaseColour).name()));

    const bool voice = in.options.voiceOn;
    // The word is kept as a property, not set as text, because showWords decides whether the
    // button has room for it. The tooltip tells the state even when the word is hidden.
    m_voice->setProperty("words", voice ? QStringLiteral("ON") : QStringLiteral("OFF"));
    m_voice->setToolTip(
        voice ? QStringLiteral("Score announcement ON") : QStringLiteral("Score announcement OFF"));
    styleChip(
        m_voice, laneColours::green, voice, voice ? shell::KitIcon::speaker : shell::KitIcon::speakerOff);

    m_auto->setToolTip(
        in.options.autoZoom ? QStringLiteral("Auto-zoom ON") : QStringLiteral("Auto-zoom OFF"));
    styleChip(m_auto, laneColours::blue, in.options.autoZoom, shell::KitIcon::stars);
    // At 1.0 the minus is disabled and at 4.0 the plus, the same limits the presses are clamped
    // to; the fit button stays enabled at any zoom.
    styleZoomButton(m_zoomOut, in.options.zoom > kZoomMin);
    styleZoomButton(m_zoomIn, in.options.zoom < kZoomMax);
    styleZoomButton(m_fit, true);
    // One decimal is shown, so quarter steps such as 1.25 appear rounded while the buttons go on
    // counting from the exact value.
    m_zoomLevel->setText(QString::number(in.options.zoom, 'f', 1) + QLatin1Char('x'));
    fitWords();
}

void LaneStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitWords();
}

// The announcement word comes back from the property setInputs wrote; before the first setInputs
// there is none and the button's text stays empty.
void LaneStatusBar::showWords(bool hidden)
{
    m_wordsHidden = hidden;
    m_dot->setWordHidden(hidden);
    // Too narrow for the words, the switches show their signs alone.
    m_voice->setText(hidden ? QString() : m_voice->property("words").toString());
    m_auto->setText(hidden ? QString() : QStringLiteral("AUTO"));
}

// Example: if the row with its words asks for 620 and the bar is 600 wide, the words go; at 640
// the same measurement lets them stay.
void LaneStatusBar::fitWords()
{
    // Measured with the words: a bar that has room for them shows them again.
    showWords(false);
    // A piece with a layout of its own (the connection dot and its word) tells its new size only
    // once its layout runs: it is measured now, with the word it shows.
    for (int i = 0; i < m_row->count(); ++i) {
        // The stretch has no widget, and a plain button or label has no layout, so both are passed
        // over.
        if (QWidget* piece = m_row->itemAt(i)->widget(); piece != nullptr && piece->layout() != nullptr) {
            piece->layout()->invalidate();
            piece->updateGeometry();
        }
    }
    // The row drops its cached size too; otherwise the comparison below could use the width from
    // before the words changed. A row exactly as wide as the bar still counts as fitting.
    m_row->invalidate();
    if (m_row->sizeHint().width() > width()) {
        showWords(true);
    }
}

} // namespace tarvex::lane_display

#include "moc_lane_status_bar.cpp"
