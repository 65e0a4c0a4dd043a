/*
 * Keeps the latest focus, heart and trigger windows that the band service publishes and replays
 * them on a card, with a beat line and a blink line below. A published window restarts the replay
 * animation, and each animation value rebuilds the card painter at a new playhead. The uncut line
 * texts are stored beside the labels, so a resize can cut them afresh. Size, position and size
 * preset go to the preferences after a drag, a resize or a preset change, and the constructor
 * reads them back once the widgets exist.
 */
#include "biometrics/ui/panels/shot_review_panel.h"

#include "biometrics/band/velorin_band_service.h"
#include "biometrics/painters/card_curves.h"
#include "biometrics/ui/panels/panel_icons.h"
#include "biometrics/ui/panels/shot_review_replay_area.h"

#include "platform/preference_store.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/own_font.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kReviewButtonGrey(0xBD, 0xBD, 0xBD);
const QColor kReviewHighlight(0x21, 0x96, 0xF3);

QToolButton* reviewButton(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // Without focus a click on a header button leaves the keyboard with whatever held it before.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

// The text in at most two lines of the width, the second cut with an ellipsis when more would follow.
QString twoLinesAtMost(const QString& text, const QFont& font, int width)
{
    // Without a positive width there is nothing to measure against, so the text passes through
    // uncut.
    if (width <= 0 || text.isEmpty()) {
        return text;
    }
    // QTextLayout starts each line where the previous one ended, so a line needs its width before
    // the next is created.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    QTextLine second = layout.createLine();
    if (!second.isValid()) {
        layout.endLayout();
        return text;
    }
    second.setLineWidth(width);
    const int rest = second.textStart();
    // A valid third line means text is left over after the second. Otherwise the whole text goes
    // back and the label does the wrapping.
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (!more) {
        return text;
    }
    const QFontMetrics metrics(font);
    // Everything from the start of the second line is elided as one piece to one line's width, so
    // the ellipsis falls at the end of that line.
    return text.left(rest) + metrics.elidedText(text.mid(rest), Qt::ElideRight, width);
}

} // namespace

// Layouts are stored under this key, so a different string would leave the saved ones unread.
const QString ShotReviewPanel::kLayoutKey = QStringLiteral("vl_shot_review_panel");

ShotReviewPanel::ShotReviewPanel(
    VelorinBandService& service, PreferenceStore* preferences, QPointF position, QSizeF size, QWidget* host)
    : FloatingPanelFrame(PanelIcon::list, QStringLiteral("Shot Review"), position, size, host)
    , m_service(service)
    , m_preferences(preferences)
    , m_constructionSize(size)
    , m_curves(std::make_shared<KeptCardCurves>())
{
    setObjectName(QStringLiteral("shotReviewPanel"));
    m_sizeButton = reviewButton(QStringLiteral("shotReviewSizeButton"), this);
    m_ghostsButton = reviewButton(QStringLiteral("shotReviewGhostsButton"), this);
    addHeaderButton(m_sizeButton);
    addHeaderButton(m_ghostsButton);
    connect(m_sizeButton, &QToolButton::clicked, this, &ShotReviewPanel::cycleShotReviewSize);
    connect(m_ghostsButton, &QToolButton::clicked, this, &ShotReviewPanel::toggleShotReviewGhosts);

    const auto metrics = shell::ResponsiveMetrics::of(screenSize());
    m_replay = new ShotReviewReplayArea(this);
    // Stretch 1 gives the replay area the spare height, while the two text lines are added without
    // stretch.
    contentLayout()->addWidget(m_replay, 1);
    const auto line = [&](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setWordWrap(true);
        QFont font = label->font();
        // Qt rejects a pixel size of zero or less, hence the floor of 1. A caption size of 12
        // gives 10.8, which rounds to 11.
        font.setPixelSize(std::max(1, int(std::lround(0.9 * metrics.captionFontSize()))));
        label->setStyleSheet(QStringLiteral("color: #9E9E9E; background: transparent;"));
        shell::setOwnFont(label, font);
        // At most two lines.
        label->setMaximumHeight(int(std::ceil(QFontMetricsF(font).lineSpacing() * 2)) + 2);
        contentLayout()->addWidget(label);
        return label;
    };
    m_beatLine = line(QStringLiteral("shotReviewBeatLine"));
    m_blinkLine = line(QStringLiteral("shotReviewBlinkLine"));
    connect(m_replay, &ShotReviewReplayArea::tapped, this, &ShotReviewPanel::restartReplay);

    m_replayAnimation.setStartValue(0.0);
    m_replayAnimation.setEndValue(1.0);
    m_replayAnimation.setDuration(kReplayMs);
    connect(&m_replayAnimation, &QVariantAnimation::valueChanged, this, &ShotReviewPanel::rebuildCard);

    connect(this, &FloatingPanelFrame::headerDragFinished, this, &ShotReviewPanel::saveLayout);
    // A manual resize leaves the presets: -1 makes the tooltip read "custom", and the save at the
    // end of the resize stores it.
    connect(this, &FloatingPanelFrame::resizeStarted, this, [this] {
        m_sizePreset = -1;
        updateHeaderButtons();
    });
    connect(this, &FloatingPanelFrame::resizeFinished, this, &ShotReviewPanel::saveLayout);

    // Needs the labels and buttons above, because setting the size can lead to resizeEvent, which
    // writes to both labels. It comes before updateHeaderButtons so that the tooltip names the
    // loaded preset.
    loadLayout();
    const int focusId = m_service.lastFocusShotWindow.addListener(
        [this](const std::optional<FocusShotWindow>& window) { receive(m_focus, window); });
    const int heartId = m_service.lastEcgShotWindow.addListener(
        [this](const std::optional<EcgShotWindow>& window) { receive(m_heart, window); });
    const int triggerId = m_service.lastEmgShotWindow.addListener(
        [this](const std::optional<EmgShotWindow>& window) { receive(m_trigger, window); });
    VelorinBandService* band = &m_service;
    // The ids returned by addListener are needed to remove the listeners again. The service is
    // held by reference and must outlive the panel, since the destructor runs this.
    m_unsubscribe.append([band, focusId, heartId, triggerId] {
        band->lastFocusShotWindow.removeListener(focusId);
        band->lastEcgShotWindow.removeListener(heartId);
        band->lastEmgShotWindow.removeListener(triggerId);
    });
    updateHeaderButtons();
    rebuildCard();
    updateLines();
}

// The listeners capture this, so they have to go before the members do; a later shot would
// otherwise call into a destroyed panel.
ShotReviewPanel::~ShotReviewPanel()
{
    for (const auto& unsubscribe : m_unsubscribe) {
        unsubscribe();
    }
    m_replayAnimation.stop();
}

// Runs for each change of one of the three windows. An empty value or a hidden panel still
// restarts the replay but adds nothing to the list, so shots published while the panel is hidden
// are not kept.
template <typename Window> void ShotReviewPanel::receive(QList<Window>& list, const std::optional<Window>& window)
{
    restartReplay();
    if (window && isVisible()) {
        list.append(*window);
        // The newest window is last and the oldest is dropped first: a sixth window pushes out the
        // first.
        while (list.size() > kKeptWindows) {
            list.removeFirst();
        }
        updateLines();
    }
    rebuildCard();
}

QString ShotReviewPanel::sizeTooltip() const
{
    static const QString names[] = { QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") };
    // The range check also guards the array index, as -1 stands for a custom size.
    const QString name = m_sizePreset >= 0 && m_sizePreset <= 2 ? names[m_sizePreset] : QStringLiteral("custom");
    return QStringLiteral("Size: ") + name + QStringLiteral(" (tap to cycle)");
}

void ShotReviewPanel::cycleShotReviewSize()
{
    // Presets run 0, 1, 2 and back to 0; a custom size goes to 1, the size given at construction.
    // For example, 2 gives (2 + 1) % 3 = 0, which is 300 by 340.
    m_sizePreset = m_sizePreset < 0 ? 1 : (m_sizePreset + 1) % 3;
    const QSizeF size = m_sizePreset == 0 ? QSizeF(300, 340)
        : m_sizePreset == 1               ? m_constructionSize
                                          : limits().maximum;
    setPanelSize(size);
    updateHeaderButtons();
    // Saved last, so the stored numbers are those of the new size and preset.
    saveLayout();
}

// The choice is not part of the saved layout, so a new panel starts with ghosts off. The replay
// keeps its place.
void ShotReviewPanel::toggleShotReviewGhosts()
{
    m_ghosts = !m_ghosts;
    updateHeaderButtons();
    rebuildCard();
}

void ShotReviewPanel::restartReplay()
{
    // In Qt, start() does nothing on a running animation, so the stop is what sends a replay in
    // progress back to its beginning.
    m_replayAnimation.stop();
    m_replayAnimation.start();
}

void ShotReviewPanel::updateHeaderButtons()
{
    // Icons are drawn for this exact side, so it is worked out from the screen at each update: an
    // icon size of 24 gives 19.2, so 19.
    const int side = int(std::lround(shell::ResponsiveMetrics::of(screenSize()).iconSize() * 0.8));
    m_sizeButton->setToolTip(sizeTooltip());
    m_sizeButton->setIcon(panelIcon(PanelIcon::size, kReviewButtonGrey, side));
    m_sizeButton->setIconSize(QSize(side, side));
    m_ghostsButton->setToolTip(m_ghosts ? QStringLiteral("Ghosts: on") : QStringLiteral("Ghosts: off"));
    m_ghostsButton->setIcon(panelIcon(m_ghosts ? PanelIcon::layersFilled : PanelIcon::layers,
        m_ghosts ? kReviewHighlight : kReviewButtonGrey, side));
    m_ghostsButton->setIconSize(QSize(side, side));
}

// Builds a fresh painter from the current state. It runs for each animation value as well as for
// new windows and the ghosts switch, so work added here is repeated throughout a replay.
void ShotReviewPanel::rebuildCard()
{
    ShotWindowCardPainter::Inputs inputs;
    // QList shares its data when copied, so filling the inputs does not duplicate the windows on
    // each frame.
    inputs.focusWindows = m_focus;
    inputs.heartWindows = m_heart;
    inputs.triggerWindows = m_trigger;
    inputs.overlay = m_ghosts;
    inputs.fontSize = 0.85 * shell::ResponsiveMetrics::of(screenSize()).captionFontSize();
    // At rest the replay stands at its end, so the whole window shows.
    const double value = m_replayAnimation.state() == QAbstractAnimation::Running
        ? m_replayAnimation.currentValue().toDouble()
        : 1.0;
    // Maps 0..1 onto -10..5: halfway through the replay the playhead is at 0.5 * 15 - 10 = -2.5,
    // and it passes 0 after two thirds.
    inputs.playhead = value * 15 - 10;
    if (!m_heart.isEmpty()) {
        inputs.heartRateText = ShotReviewReplayArea::heartRateText(m_heart.constLast().beatsRel);
    }
    m_replay->setCard(ShotWindowCardPainter(std::move(inputs), m_curves));
}

QString ShotReviewPanel::beatLine(const EcgShotWindow& window)
{
    QString text = QString::number(window.beatCount) + QStringLiteral(" beats \u00B7 ");
    // Tested before onBeat, so a window without a phase shows a dash whatever onBeat says.
    if (!window.cardiacPhase) {
        return text + QStringLiteral("\u2014");
    }
    if (window.onBeat) {
        return text + QStringLiteral("broke ON a beat");
    }
    // With 12 beats and a phase of 0.43 the line reads "12 beats · broke in the gap (phase 0.43)".
    return text + QStringLiteral("broke in the gap (phase ") + QString::number(*window.cardiacPhase, 'f', 2)
        + QLatin1Char(')');
}

QString ShotReviewPanel::blinkLine(const FocusShotWindow& window)
{
    if (window.blinksRel.isEmpty()) {
        return QStringLiteral("no blink in window");
    }
    // Finds the time with the smallest distance from 0, the shot. The comparison is strict, so of
    // two equally near blinks the first in the list wins. Times -1.2 and 0.8 give "nearest blink
    // 0.8s after shot"; exactly 0 also counts as after.
    double nearest = window.blinksRel.constFirst();
    for (const double t : window.blinksRel) {
        if (std::abs(t) < std::abs(nearest)) {
            nearest = t;
        }
    }
    return QStringLiteral("nearest blink ") + QString::number(std::abs(nearest), 'f', 1) + QStringLiteral("s ")
        + (nearest < 0 ? QStringLiteral("before") : QStringLiteral("after")) + QStringLiteral(" shot");
}

QString ShotReviewPanel::beatLineText() const
{
    return m_beatText;
}

QString ShotReviewPanel::blinkLineText() const
{
    return m_blinkText;
}

void ShotReviewPanel::updateLines()
{
    // Each line sums up the newest window of its own list. The full text is kept, and showLines
    // decides how much of it fits.
    m_beatText = m_heart.isEmpty() ? QString() : beatLine(m_heart.constLast());
    m_blinkText = m_focus.isEmpty() ? QString() : blinkLine(m_focus.constLast());
    m_beatLine->setVisible(!m_heart.isEmpty());
    m_blinkLine->setVisible(!m_focus.isEmpty());
    showLines();
}

void ShotReviewPanel::showLines()
{
    // Before the label has a width, the panel width less 24 stands in: 276 for a panel 300 wide.
    const int width = m_beatLine->contentsRect().width() > 0 ? m_beatLine->contentsRect().width()
                                                             : int(panelSize().width()) - 24;
    // Cut from the stored text and not from the label's, so that widening the panel brings back
    // words an earlier cut removed.
    m_beatLine->setText(twoLinesAtMost(m_beatText, m_beatLine->font(), width));
    m_blinkLine->setText(twoLinesAtMost(m_blinkText, m_blinkLine->font(), width));
}

void ShotReviewPanel::resizeEvent(QResizeEvent* event)
{
    FloatingPanelFrame::resizeEvent(event);
    showLines();
}

void ShotReviewPanel::loadLayout()
{
    if (m_preferences == nullptr) {
        return;
    }
    // Five strings in the order width, height, x, y, preset, as saveLayout writes them. A shorter
    // list is ignored as a whole.
    const QStringList stored = m_preferences->getStringList(kLayoutKey);
    if (stored.size() < 5) {
        return;
    }
    // A part that does not read as a finite number keeps the host's value.
    const auto number = [](const QString& text, double fallback) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(value) ? value : fallback;
    };
    const QSizeF size(number(stored[0], panelSize().width()), number(stored[1], panelSize().height()));
    const QPointF position(number(stored[2], this->position().x()), number(stored[3], this->position().y()));
    bool presetOk = false;
    const int preset = stored[4].trimmed().toInt(&presetOk);
    // Text that is no integer, or a number outside -1..2, becomes a custom size.
    m_sizePreset = presetOk && preset >= -1 && preset <= 2 ? preset : -1;
    setPanelSize(size);
    // Stored far outside the host, the panel would not follow a drag until the overshoot is undone.
    const QSizeF screen = screenSize();
    // The size must be set by now, because the bounds use panelSize(). On a screen 1000 wide, a
    // panel 300 wide stored at x = 900 moves to 700. The inner max keeps the upper bound from
    // going below 0 for a panel larger than the screen, which std::clamp does not allow.
    setPosition(QPointF(std::clamp(position.x(), 0.0, std::max(0.0, screen.width() - panelSize().width())),
        std::clamp(position.y(), 0.0, std::max(0.0, screen.height() - panelSize().height()))));
}

void ShotReviewPanel::saveLayout()
{
    if (m_preferences == nullptr) {
        return;
    }
    // Fractions are rounded away, so 300.5 is stored as "301" and a restored panel can differ by
    // up to half a unit.
    const auto whole = [](double v) { return QString::number(std::llround(v)); };
    // loadLayout reads these by index, so the order has to change in both places together.
    m_preferences->setStringList(kLayoutKey,
        { whole(panelSize().width()), whole(panelSize().height()), whole(position().x()), whole(position().y()),
            QString::number(m_sizePreset) });
}

} // namespace tarvex::biometrics

#include "moc_shot_review_panel.cpp"
