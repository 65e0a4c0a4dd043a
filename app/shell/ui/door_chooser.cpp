/*
 * Lays two doors out side by side or stacked, turns pointer and focus input into a choice, and
 * animates that choice around the door's action. chooseDoor() starts either the zoom clock, whose
 * end starts the action, or the launch clock, which starts it part-way through; both paths return
 * to idle after a pause. refreshPresentation() turns the hover, expanding and launching state into
 * looks and ends in layoutDoors(), which sets the geometry, so a change of that state has to be
 * followed by a refresh.
 */
#include "shell/ui/door_chooser.h"

#include "platform/debug_log.h"
#include "shell/ui/animated_value.h"
#include "shell/ui/animation_clock.h"
#include "shell/ui/athlete_door_illustration.h"
#include "shell/ui/cubic.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/focusable_door.h"
#include "shell/ui/real_time_ticker.h"
#include "shell/ui/paint_helpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{

// Stages on the launch clock: growth covers 0 to 600 ms, the impact 750 to 1150 ms (counted from
// kSoundAtMs) and the reveal 1400 to 2000 ms. The action at 1900 ms thus fires shortly before the
// reveal ends.
constexpr double kGrowMs = 600;
constexpr double kImpactMs = 400;
constexpr double kRevealFromMs = 1400;
constexpr double kRevealMs = 600;


QRectF lerpRect(const QRectF& from, const QRectF& to, double t)
{
    return QRectF(from.left() + (to.left() - from.left()) * t, from.top() + (to.top() - from.top()) * t,
        from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t);
}

// Rounds the edges rather than the size, so rectangles that share an edge still meet. In an 801
// pixel wide view the doors meet at 400.5: one gets pixels 0 to 400, the other starts at 401.
QRect pixelRect(const QRectF& r)
{
    const int left = int(std::lround(r.left()));
    const int top = int(std::lround(r.top()));
    return QRect(left, top, int(std::lround(r.right())) - left, int(std::lround(r.bottom())) - top);
}

// Runs a door action to its end; its failure is logged, never thrown into the event loop.
QCoro::Task<void> runDoorAction(DoorSpec::Action action, QString door)
{
    // Calling an empty std::function would throw, so a door without an action simply completes.
    // Both parameters live by value in the coroutine frame and outlast a chooser destroyed while
    // the action is suspended.
    if (!action) {
        co_return;
    }
    try {
        co_await action();
    } catch (const std::exception& e) {
        debugLog(
            "DoorChooser", QStringLiteral("Action of %1 failed: %2").arg(door, QString::fromUtf8(e.what())));
    } catch (...) {
        debugLog("DoorChooser", QStringLiteral("Action of %1 failed").arg(door));
    }
}

class Divider : public QWidget
{
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        // The line lies above both doors; without this it would catch the clicks and hover that
        // land on it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, 70));
    }
};

} // namespace

// The cinematic picture of the launch sequence; a tap skips to the action.
class DoorChooser::LaunchPicture : public QWidget
{
public:
    explicit LaunchPicture(DoorChooser* chooser)
        : QWidget(chooser)
        , m_chooser(chooser)
    {
        setObjectName(QStringLiteral("doorChooserLaunch"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double t = m_chooser->launchTimeMs();
        const double grow = curves::easeInOutCubic.transform(unit(t / kGrowMs));
        // Minus one marks the time before the shot, which 0.0, its first instant, could not
        // express. At 950 ms the impact is (950 - 750) / 400 = 0.5.
        const double impact = t < double(kSoundAtMs) ? -1.0 : unit((t - double(kSoundAtMs)) / kImpactMs);
        const double reveal = t < kRevealFromMs ? 0.0 : unit((t - kRevealFromMs) / kRevealMs);
        const QRectF area = lerpRect(m_chooser->doorArea(0), QRectF(rect()), grow);
        const DoorSpec& first = m_chooser->m_specs[0];

        QPainter painter(this);
        // The clip comes before the translation because the area is in widget coordinates.
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        AthleteDoorIllustration({ 0.0, first.accent, first.background, grow, impact, reveal })
            .paint(painter, area.size());
    }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_chooser->skipLaunch();
        }
    }

private:
    DoorChooser* m_chooser;
};

DoorChooser::DoorChooser(DoorSpec first, DoorSpec second, QWidget* parent)
    : DoorChooser(std::move(first), std::move(second), Environment {}, parent)
{
}

// Takes over the sound player, while a given ticker stays the caller's. The clocks come first
// because the panels are built on them, and the panels have to exist before refreshPresentation()
// at the end, which dereferences them.
DoorChooser::DoorChooser(DoorSpec first, DoorSpec second, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_specs { std::move(first), std::move(second) }
    , m_sound(std::move(environment.shotSound))
{
    setObjectName(QStringLiteral("doorChooser"));
    if (environment.ticker != nullptr) {
        m_ticker = environment.ticker;
    } else {
        m_ownTicker = new RealTimeTicker(this);
        // A widget is not yet visible in its constructor, so the view's own ticker starts muted
        // until showEvent().
        m_ownTicker->setMuted(!isVisible());
        m_ticker = m_ownTicker;
    }
    FrameTicker* ticker = m_ticker;

    m_ambient = new AnimationClock(ticker, kAmbientMs, this);
    m_intro = new AnimationClock(ticker, kIntroMs, this);
    m_zoom = new AnimationClock(ticker, kZoomMs, this);
    m_launch = new AnimationClock(ticker, kLaunchMs, this);
    connect(m_intro, &AnimationClock::valueChanged, this, &DoorChooser::layoutDoors);
    connect(m_zoom, &AnimationClock::valueChanged, this, &DoorChooser::onZoomTick);
    connect(m_zoom, &AnimationClock::completed, this, [this] {
        if (m_expanding) {
            onZoomCompleted(*m_expanding);
        }
    });
    connect(m_launch, &AnimationClock::valueChanged, this, &DoorChooser::onLaunchTick);

    for (int i = 0; i < 2; ++i) {
        m_scale[size_t(i)] = new AnimatedValue(ticker, kHoverMs, curves::easeOut, 1.0, this);
        m_dim[size_t(i)] = new AnimatedValue(ticker, kHoverMs, curves::easeOut, 1.0, this);
        connect(m_scale[size_t(i)], &AnimatedValue::valueChanged, this, &DoorChooser::layoutDoors);
        connect(m_dim[size_t(i)], &AnimatedValue::valueChanged, this, &DoorChooser::layoutDoors);

        auto* door = new FocusableDoor([this, i] { chooseDoor(i); }, i == 0,
            [this, i](bool focused) {
                // Losing focus clears the highlight just when it is still this door's. If door 1
                // reports its gain before door 0 reports its loss, door 1 stays highlighted.
                if (focused) {
                    setHovered(i);
                } else if (m_hovered == i) {
                    setHovered(std::nullopt);
                }
            },
            [this, i, ticker](FocusableDoor* host, bool) -> QWidget* {
                // The chooser draws focus as hover on the panel it already has.
                if (m_panels[size_t(i)] != nullptr) {
                    return m_panels[size_t(i)];
                }
                auto* panel = new DoorPanel(m_specs[size_t(i)], m_ambient, ticker, false, true, host);
                panel->setObjectName(QStringLiteral("doorChooserPanel%1").arg(i));
                m_panels[size_t(i)] = panel;
                return panel;
            },
            this);
        door->setObjectName(QStringLiteral("doorChooserDoor%1").arg(i));
        door->setCursor(Qt::PointingHandCursor);
        door->installEventFilter(this);
        m_doors[size_t(i)] = door;
    }
    m_divider = new Divider(this);
    m_divider->setObjectName(QStringLiteral("doorChooserDivider"));
    m_launchPicture = new LaunchPicture(this);
    m_launchPicture->hide();

    DoorIllustration::loadLogo();
    if (m_sound) {
        try {
            m_sound->setSource(QString::fromLatin1(kShotSound));
            m_sound->setVolume(kShotVolume);
        } catch (...) {
            // The launch simply runs without its sound.
        }
    }

    m_ambient->repeat();
    m_intro->forward(0.0);
    refreshPresentation();
    layoutDoors();
}

DoorChooser::~DoorChooser()
{
    // The clocks are child objects, deleted after this body and after the members are gone, so
    // they are stopped while the chooser is still whole.
    m_ambient->stop();
    m_intro->stop();
    m_zoom->stop();
    m_launch->stop();
}

bool DoorChooser::stacksDoors(const QSizeF& size)
{
    // Both tests are strict and both must hold: 600 x 800 stacks, 600 x 600 and 620 x 900 do not.
    return size.width() < 620 && size.height() > size.width();
}

bool DoorChooser::isStacked() const
{
    return stacksDoors(QSizeF(size()));
}

double DoorChooser::launchTimeMs() const
{
    return m_launch->value() * double(kLaunchMs);
}

FocusableDoor* DoorChooser::door(int index) const
{
    return index == 0 || index == 1 ? m_doors[size_t(index)] : nullptr;
}

QWidget* DoorChooser::launchPicture() const
{
    return m_launchPicture;
}

DoorPanel* DoorChooser::zoomPanel() const
{
    return m_zoomPanel;
}

DoorPanel* DoorChooser::panel(int index) const
{
    return index == 0 || index == 1 ? m_panels[size_t(index)] : nullptr;
}

QRectF DoorChooser::doorArea(int index) const
{
    const double w = width();
    const double h = height();
    if (isStacked()) {
        return index == 0 ? QRectF(0, 0, w, h / 2) : QRectF(0, h / 2, w, h - h / 2);
    }
    return index == 0 ? QRectF(0, 0, w / 2, h) : QRectF(w / 2, 0, w - w / 2, h);
}

int DoorChooser::indexOf(const QObject* door) const
{
    for (int i = 0; i < 2; ++i) {
        if (m_doors[size_t(i)] == door) {
            return i;
        }
    }
    return -1;
}

bool DoorChooser::launchesWith(int index) const
{
    // Only the first door can launch: the sequence always shows and runs it.
    return index == 0 && m_specs[0].launchSequence;
}

void DoorChooser::chooseDoor(int index)
{
    if (index != 0 && index != 1) {
        return;
    }
    // While a door zooms or the launch plays, a second choice would run a
    // second action on top of the first.
    if (m_expanding || m_launching) {
        return;
    }
    // Cleared directly, not through setHovered(), because both branches refresh once their own
    // state is set.
    m_hovered.reset();
    if (launchesWith(index)) {
        m_launching = true;
        m_launchPicture->setGeometry(rect());
        m_launchPicture->show();
        m_launchPicture->raise();
        refreshPresentation();
        m_launch->reset();
        m_launch->forward(0.0);
        return;
    }
    // onZoomTick() needs m_expanding and m_zoomPanel, so both are set before it places the copy
    // over the chosen door, and the copy is shown after that to avoid a frame at its default
    // geometry. m_expanding stays set until the action has ended and the pause is over, which
    // blocks further choices.
    m_expanding = index;
    auto* copy = new DoorPanel(m_specs[size_t(index)], m_ambient, m_ticker, true, false, this);
    copy->setObjectName(QStringLiteral("doorChooserZoom"));
    m_zoomPanel = copy;
    refreshPresentation();
    m_zoom->reset();
    onZoomTick(0.0);
    copy->show();
    m_zoom->forward(0.0);
}

// Also called by layoutDoors(), so that a resize during the zoom carries the copy along. For the
// second door in a 1000 pixel wide view the copy starts at x 500 with width 500; where the curve
// reaches 0.5 it lies at x 250 with width 750.
void DoorChooser::onZoomTick(double value)
{
    if (!m_zoomPanel || !m_expanding) {
        return;
    }
    const QRectF area
        = lerpRect(doorArea(*m_expanding), QRectF(rect()), curves::easeInOutCubic.transform(value));
    m_zoomPanel->setGeometry(pixelRect(area));
}

void DoorChooser::onZoomCompleted(int index)
{
    runZoomAction(index);
}

QCoro::Task<void> DoorChooser::runZoomAction(int index)
{
    // The chooser or a supplied ticker can be destroyed while the action is suspended, so after
    // the await the members are reached through this pointer.
    QPointer<DoorChooser> self(this);
    co_await runDoorAction(m_specs[size_t(index)].action, m_specs[size_t(index)].title);
    if (!self || !self->m_ticker) {
        co_return;
    }
    // Whether the action worked or not, the view goes back to idle.
    self->m_ticker->callAfter(kZoomPauseMs, self, [self] {
        // Goes first, so that ticks from the zoom's reset are ignored and the refresh sees an idle
        // view. Deleting the copy also clears m_zoomPanel, a QPointer.
        self->m_expanding.reset();
        self->m_zoom->reset();
        delete self->m_zoomPanel.data();
        self->refreshPresentation();
    });
}

void DoorChooser::onLaunchTick(double value)
{
    if (!m_launching) {
        return;
    }
    const double t = value * double(kLaunchMs);
    // Frames land at uneven times, so both marks are tested with >= and a flag lets each fire once
    // per run. With frames at 740 and 757 ms the shot sounds at 757.
    if (!m_soundPlayed && t >= double(kSoundAtMs)) {
        m_soundPlayed = true;
        if (m_sound) {
            try {
                m_sound->seekToStart();
                m_sound->play();
            } catch (...) {
                // A missing sound never holds the launch up.
            }
        }
    }
    if (!m_actionFired && t >= double(kActionAtMs)) {
        fireLaunchAction();
        scheduleLaunchReset();
    }
    m_launchPicture->update();
}

void DoorChooser::fireLaunchAction()
{
    // Set first because the task runs up to its first suspension inside the call below, and a skip
    // arriving from there must not start the action again.
    m_actionFired = true;
    // Started, not awaited: the reset follows whatever the action does.
    runDoorAction(m_specs[0].action, m_specs[0].title);
}

void DoorChooser::skipLaunch()
{
    if (!m_launching) {
        return;
    }
    // A tap before 1900 ms starts the action early; a later one leaves it alone. Stopping the
    // clock then freezes the picture until the reset.
    if (!m_actionFired) {
        fireLaunchAction();
    }
    m_launch->stop();
    scheduleLaunchReset();
}

void DoorChooser::scheduleLaunchReset()
{
    if (!m_ticker) {
        return;
    }
    // A later schedule replaces an earlier one, so one reset ends one run.
    const quint64 generation = ++m_resetGeneration;
    m_ticker->callAfter(kLaunchResetMs, this, [this, generation] {
        if (generation != m_resetGeneration) {
            return;
        }
        // Cleared before the clock is reset, so that onLaunchTick() ignores a tick caused by the
        // reset.
        m_launching = false;
        m_launch->reset();
        m_soundPlayed = false;
        m_actionFired = false;
        m_launchPicture->hide();
        refreshPresentation();
    });
}

void DoorChooser::setHovered(std::optional<int> index)
{
    if (index == m_hovered) {
        return;
    }
    m_hovered = index;
    refreshPresentation();
}

void DoorChooser::refreshPresentation()
{
    const bool showEnter = !m_expanding && !m_launching;
    for (int i = 0; i < 2; ++i) {
        const bool highlighted = m_hovered == i;
        m_panels[size_t(i)]->setHovered(highlighted);
        m_panels[size_t(i)]->setShowEnter(showEnter);
        m_scale[size_t(i)]->setTarget(highlighted ? kHoverScale : 1.0);
        // With door 1 hovered, door 0 heads for 0.55 and door 1 stays at 1.0; with none hovered
        // both head for 1.0.
        m_dim[size_t(i)]->setTarget(m_hovered && !highlighted ? kDimmedOpacity : 1.0);
    }
    // The enlarged door lies over its neighbour.
    const int top = m_hovered.value_or(0);
    // The order of these calls is the stacking from bottom to top: neighbour, highlighted door,
    // divider, zoom copy, launch picture.
    m_doors[size_t(1 - top)]->raise();
    m_doors[size_t(top)]->raise();
    m_divider->raise();
    if (m_zoomPanel) {
        m_zoomPanel->raise();
    }
    m_launchPicture->raise();
    layoutDoors();
}

void DoorChooser::layoutDoors()
{
    const double intro = m_intro->value();
    // Shrinks from 1 to 0 while the intro runs. A 500 pixel wide door 0 starts 20 pixels to the
    // right of its place and door 1 as far to the left, so the doors slide apart from the divider.
    const double slide = 1.0 - curves::easeOutCubic.transform(intro);
    const bool stacked = isStacked();
    for (int i = 0; i < 2; ++i) {
        const QRectF area = doorArea(i);
        const double towardsDivider = i == 0 ? 1.0 : -1.0;
        const QPointF offset = stacked ? QPointF(0, 0.06 * area.height() * towardsDivider * slide)
                                       : QPointF(0.04 * area.width() * towardsDivider * slide, 0);
        const double scale = m_scale[size_t(i)]->value();
        const QRectF placed = area.translated(offset);
        const QSizeF grown = placed.size() * scale;
        // Grown about the centre. A 500 pixel door at x 0 and scale 1.015 spans -3.75 to 503.75,
        // rounded to -4 and 504; the widget is 508 wide and the draw scale becomes 508 / 500 =
        // 1.016.
        const QRectF scaled(placed.center() - QPointF(grown.width() / 2, grown.height() / 2), grown);
        const QRect pixels = pixelRect(scaled);
        m_doors[size_t(i)]->setGeometry(pixels);
        // Also while hidden, when the door's own resize event waits for show.
        m_panels[size_t(i)]->setGeometry(QRect(QPoint(0, 0), pixels.size()));
        // The panel draws at its unscaled size; the widget's rounding is absorbed here.
        const double drawScale = area.width() > 0 ? pixels.width() / area.width() : 1.0;
        m_panels[size_t(i)]->setPresentation(drawScale, intro * m_dim[size_t(i)]->value());
    }
    const int w = width();
    const int h = height();
    m_divider->setGeometry(stacked ? QRect(0, h / 2, w, 1) : QRect(w / 2, 0, 1, h));
    if (m_launchPicture->isVisible()) {
        m_launchPicture->setGeometry(rect());
    }
    onZoomTick(m_zoom->value());
}

bool DoorChooser::eventFilter(QObject* watched, QEvent* event)
{
    const int index = indexOf(watched);
    if (index < 0) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Enter:
        setHovered(index);
        break;
    case QEvent::Leave:
        setHovered(std::nullopt);
        break;
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click; unless it counts as a press,
    // the release after it would find m_pressed empty.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = index;
            setHovered(index);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || m_pressed != index) {
            break;
        }
        m_pressed.reset();
        // The pressed door receives the release even when the pointer has left it, so the position
        // decides between a choice and a cancelled press.
        const bool tapped = m_doors[size_t(index)]->rect().contains(mouse->position().toPoint());
        if (tapped) {
            chooseDoor(index);
        } else {
            setHovered(std::nullopt);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DoorChooser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // layoutDoors() sizes the launch picture just while it is visible; here the hidden one is kept
    // in step too.
    m_launchPicture->setGeometry(rect());
    layoutDoors();
}

void DoorChooser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A supplied ticker is the caller's and is not muted or unmuted with the view.
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(false);
    }
}

void DoorChooser::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(true);
    }
}

} // namespace tarvex::shell

#include "moc_door_chooser.cpp"
