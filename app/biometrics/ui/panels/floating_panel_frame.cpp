/*
 * Floats a panel over a host widget, either as a full box with header, content and grip or folded
 * to a small bar. A press picks one gesture from where it lands, moves apply it to the stored
 * position or size, and the release ends it. Changes of position, size or folding go through
 * place(), which works out a geometry that fits the host. An event filter on the host feeds its
 * new size into the same path. The background comes from a cached picture that is redrawn when its
 * look changes.
 */
#include "biometrics/ui/panels/floating_panel_frame.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/own_font.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

struct FrameOpacityPreset {
    const char* label;
    double value;
};

// cycleOpacity() walks these in order and wraps with a literal 3, so a step added or removed here
// means a change there too. The starting index is 1: the first click goes from Dimmed to Ghost,
// the next to Solid.
constexpr FrameOpacityPreset kFrameOpacityPresets[] = { { "Solid", 1.0 }, { "Dimmed", 0.85 }, { "Ghost", 0.6 } };
const QColor kFrameBlue(0x21, 0x96, 0xF3);
const QColor kFrameButtonGrey(0xBD, 0xBD, 0xBD);
// Movement below this is still a tap on the folded bar.
constexpr double kFrameTapSlop = 6;

QToolButton* frameButton(PanelIcon icon, int side, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(panelIcon(icon, kFrameButtonGrey, side));
    button->setIconSize(QSize(side, side));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

QLabel* titleLabel(const QString& title, double size, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    QFont font(shell::kDisplayFamily);
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    shell::setOwnFont(label, font);
    label->setMinimumWidth(0);
    // Ignoring the width hint lets a long title be cut short instead of pushing the buttons out of
    // the header.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

// The upper limits are a share of the screen, capped at 560 x 1100 and raised to the minimum where
// they fall below it. For 500 x 900 that gives 470 x 828. On a host 200 wide, 188 is raised to
// 280, which keeps minimum <= maximum, as std::clamp needs in clamp().
FloatingPanelLimits FloatingPanelLimits::forScreen(QSizeF screen)
{
    return { QSizeF(280, 300),
        QSizeF(std::max(280.0, std::min(screen.width() * 0.94, 560.0)),
            std::max(300.0, std::min(screen.height() * 0.92, 1100.0))) };
}

QSizeF FloatingPanelLimits::clamp(QSizeF size) const
{
    return { std::clamp(size.width(), minimum.width(), maximum.width()),
        std::clamp(size.height(), minimum.height(), maximum.height()) };
}

FloatingPanelFrame::FloatingPanelFrame(
    PanelIcon icon, const QString& title, QPointF position, QSizeF size, QWidget* host)
    : QWidget(host)
    , m_host(host)
    , m_position(position)
    , m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    const auto metrics = shell::ResponsiveMetrics::of(QSizeF(host != nullptr ? host->size() : QSize(500, 900)));
    const int iconSide = int(std::lround(metrics.iconSize() * 0.8));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_expanded = new QWidget(this);
    m_expanded->setObjectName(QStringLiteral("floatingPanelExpanded"));
    auto* expandedColumn = new QVBoxLayout(m_expanded);
    expandedColumn->setContentsMargins(0, 0, 0, 0);
    expandedColumn->setSpacing(0);
    auto* header = new QWidget(m_expanded);
    header->setObjectName(QStringLiteral("floatingPanelHeader"));
    header->setFixedHeight(kHeaderHeight);
    header->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_headerLayout = new QHBoxLayout(header);
    m_headerLayout->setContentsMargins(8, 0, 4, 0);
    m_headerLayout->setSpacing(2);
    auto* headIcon = new QLabel(header);
    headIcon->setPixmap(panelIcon(icon, kFrameBlue, iconSide).pixmap(iconSide, iconSide));
    m_headerLayout->addWidget(headIcon);
    m_headerLayout->addWidget(titleLabel(title, metrics.labelSize(), header), 1);
    m_opacityButton = frameButton(PanelIcon::opacity, iconSide, header);
    m_opacityButton->setObjectName(QStringLiteral("panelOpacityButton"));
    m_minimiseButton = frameButton(PanelIcon::minimise, iconSide, header);
    m_minimiseButton->setObjectName(QStringLiteral("panelMinimiseButton"));
    auto* closeButton = frameButton(PanelIcon::close, iconSide, header);
    closeButton->setObjectName(QStringLiteral("panelCloseButton"));
    m_headerLayout->addWidget(m_opacityButton);
    m_headerLayout->addWidget(m_minimiseButton);
    m_headerLayout->addWidget(closeButton);
    expandedColumn->addWidget(header);

    auto* content = new QWidget(m_expanded);
    content->setObjectName(QStringLiteral("floatingPanelContent"));
    m_contentLayout = new QVBoxLayout(content);
    const int pad = int(std::lround(metrics.cardPadding() / 2));
    m_contentLayout->setContentsMargins(pad, pad, pad, 0);
    m_contentLayout->setSpacing(int(std::lround(metrics.spacing() / 2)));
    expandedColumn->addWidget(content, 1);
    // The grip is only reserved space: paintBackground() draws its icon, and the frame itself
    // takes the presses on it.
    auto* grip = new QWidget(m_expanded);
    grip->setObjectName(QStringLiteral("floatingPanelGrip"));
    grip->setFixedHeight(kGripHeight);
    expandedColumn->addWidget(grip);
    column->addWidget(m_expanded);
    // The application's look paints every plain widget dark: the frame's own parts stay clear, so
    // the rounded box beneath, at the chosen opacity, is what shows.
    setStyleSheet(QStringLiteral("QWidget#floatingPanelExpanded, QWidget#floatingPanelHeader,"
                                 " QWidget#floatingPanelContent, QWidget#floatingPanelGrip,"
                                 " QWidget#floatingPanelBar { background: transparent; }"));

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("floatingPanelBar"));
    auto* barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(10, 0, 8, 0);
    auto* barIcon = new QLabel(m_bar);
    barIcon->setPixmap(headIcon->pixmap());
    barRow->addWidget(barIcon);
    barRow->addWidget(titleLabel(title, metrics.labelSize(), m_bar), 1);
    m_collapsedText = new QLabel(m_bar);
    m_collapsedText->setObjectName(QStringLiteral("collapsedFocus"));
    QFont figure = m_collapsedText->font();
    figure.setBold(true);
    figure.setPixelSize(std::max(1, int(std::lround(metrics.bodyFontSize()))));
    m_collapsedText->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    shell::setOwnFont(m_collapsedText, figure);
    barRow->addWidget(m_collapsedText);
    auto* expandIcon = new QLabel(m_bar);
    expandIcon->setPixmap(panelIcon(PanelIcon::expand, kFrameButtonGrey, iconSide).pixmap(iconSide, iconSide));
    barRow->addWidget(expandIcon);
    // The whole bar is one tap-or-drag surface.
    for (QWidget* child : m_bar->findChildren<QWidget*>()) {
        // Set once for the children present now; a child added to the bar later would need the
        // attribute as well.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    column->addWidget(m_bar);
    m_bar->hide();

    connect(m_opacityButton, &QToolButton::clicked, this, &FloatingPanelFrame::cycleOpacity);
    connect(m_minimiseButton, &QToolButton::clicked, this, [this] { setCollapsed(true); });
    connect(closeButton, &QToolButton::clicked, this, &FloatingPanelFrame::closeRequested);
    updateOpacityTooltip();

    if (m_host != nullptr) {
        m_host->installEventFilter(this);
    }
    // Called from the constructor, this reaches the frame's own empty screenChanged() and not a
    // subclass's override, so a subclass has to do its first sizing itself.
    takeScreenSize();
}

FloatingPanelFrame::~FloatingPanelFrame()
{
    if (m_host != nullptr) {
        m_host->removeEventFilter(this);
    }
}

QString FloatingPanelFrame::opacityLabel() const
{
    return QString::fromLatin1(kFrameOpacityPresets[m_opacityIndex].label);
}

double FloatingPanelFrame::opacityValue() const
{
    return kFrameOpacityPresets[m_opacityIndex].value;
}

void FloatingPanelFrame::setPosition(QPointF position)
{
    m_position = position;
    place();
}

void FloatingPanelFrame::setPanelSize(QSizeF size)
{
    m_size = limits().clamp(size);
    place();
}

// Folding leaves m_size alone, so unfolding returns to the former size. The early return keeps
// collapsedChanged to real changes, and the signal comes after place() so that listeners find the
// new geometry.
void FloatingPanelFrame::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed) {
        return;
    }
    m_collapsed = collapsed;
    m_expanded->setVisible(!collapsed);
    m_bar->setVisible(collapsed);
    place();
    emit collapsedChanged(collapsed);
}

void FloatingPanelFrame::cycleOpacity()
{
    m_opacityIndex = (m_opacityIndex + 1) % 3;
    updateOpacityTooltip();
    update();
}

void FloatingPanelFrame::setAlertOutline(bool on)
{
    if (m_alert != on) {
        m_alert = on;
        update();
    }
}

void FloatingPanelFrame::setCollapsedText(const QString& text)
{
    if (m_collapsedText->text() != text) {
        m_collapsedText->setText(text);
    }
}

// Index 0 is the icon and 1 the title, so the first extra button goes to 2 and the second to 3:
// they keep the order in which they were added.
void FloatingPanelFrame::addHeaderButton(QToolButton* button)
{
    // Before the frame's own three buttons, after the title.
    m_headerLayout->insertWidget(2 + m_extraButtons, button);
    ++m_extraButtons;
}

void FloatingPanelFrame::updateOpacityTooltip()
{
    m_opacityButton->setToolTip(QStringLiteral("Opacity: ") + opacityLabel());
}

// A host without a size yet is passed over, and the last known size, at first 500 x 900, stays in
// force. limits() reads m_screen, so that is set before the clamp. The clamp overwrites m_size: a
// panel shrunk by a small host stays small when the host grows.
void FloatingPanelFrame::takeScreenSize()
{
    if (m_host != nullptr && !m_host->size().isEmpty()) {
        m_screen = QSizeF(m_host->size());
    }
    m_size = limits().clamp(m_size);
    screenChanged();
    place();
}

// Limits the drawn position without writing it back, so position() can differ from where the frame
// sits, and m_position survives a host that shrinks and grows again. In a host 500 wide, a panel
// 300 wide with an x of 250 is drawn at 200.
void FloatingPanelFrame::place()
{
    const QSizeF drawn = m_collapsed ? QSizeF(kCollapsedSize) : m_size;
    // A host smaller than the panel pins it at its top-left corner.
    const double left = std::clamp(m_position.x(), 0.0, std::max(0.0, m_screen.width() - drawn.width()));
    const double top = std::clamp(m_position.y(), 0.0, std::max(0.0, m_screen.height() - drawn.height()));
    setGeometry(int(std::lround(left)), int(std::lround(top)), int(std::lround(drawn.width())),
        int(std::lround(drawn.height())));
    update();
}

bool FloatingPanelFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        takeScreenSize();
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingPanelFrame::paintEvent(QPaintEvent*)
{
    // Every frame of a trace inside the panel repaints the frame beneath it; its rounded shapes
    // are drawn once per look and size and copied after that.
    const qreal ratio = devicePixelRatioF();
    // Whatever changes the look in paintBackground() has to be part of this key; a state missing
    // from it would leave the old picture on screen.
    const BackgroundKey key { size(), ratio, m_opacityIndex, m_alert, m_collapsed, m_resizing };
    if (m_background.isNull() || !(m_backgroundKey == key)) {
        m_background = QPixmap(size() * ratio);
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(Qt::transparent);
        QPainter cache(&m_background);
        paintBackground(cache);
        m_backgroundKey = key;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}

void FloatingPanelFrame::paintBackground(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const double opacity = opacityValue();
    const double radius = 12;
    // One pixel stays free all round because the 2 pixel alert pen reaches 1 pixel outside the
    // edge of the box.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor shadow(0, 0, 0);
    shadow.setAlphaF(float(0.3 * opacity));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(box.translated(0, 2), radius, radius);
    QColor background(0x1E, 0x1E, 0x1E);
    background.setAlphaF(float(opacity));
    p.setBrush(background);
    QColor border = kFrameBlue;
    border.setAlphaF(float(0.3 * opacity));
    QPen pen(border, 1);
    // The alert border replaces the normal one and keeps its alpha of 200 at every opacity step,
    // so it does not fade with a Ghost panel.
    if (m_alert) {
        pen = QPen(QColor(0xF4, 0x43, 0x36, 200), 2);
    }
    p.setPen(pen);
    p.drawRoundedRect(box, radius, radius);
    if (!m_collapsed) {
        QColor headerColour = kFrameBlue;
        headerColour.setAlphaF(0.2F);
        QPainterPath header;
        // The tint is drawn one corner radius taller than the header and the extra strip is cut
        // off, which leaves the upper corners round and the lower edge straight.
        header.addRoundedRect(QRectF(box.left(), box.top(), box.width(), kHeaderHeight + radius), radius, radius);
        QPainterPath cut;
        cut.addRect(QRectF(box.left(), box.top() + kHeaderHeight, box.width(), radius + 1));
        p.fillPath(header.subtracted(cut), headerColour);
        const double side = 14;
        const QRectF gripIcon(width() - 4 - side, height() - 4 - side, side, side);
        p.drawPixmap(gripIcon.toRect(),
            panelIcon(PanelIcon::grip, m_resizing ? kFrameBlue : QColor(0x75, 0x75, 0x75), int(side))
                .pixmap(int(side), int(side)));
    }
}

// The gesture is fixed here and holds until the release, wherever the pointer goes. The folded
// state is asked first, since the bar is 48 high and its upper 40 would count as header. A press
// on the content starts nothing but is accepted, so it does not fall through to the host.
void FloatingPanelFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Global points, because the frame moves under the pointer and local ones would shift with it.
    m_lastPoint = event->globalPosition();
    m_pressPoint = m_lastPoint;
    m_moved = false;
    const double y = event->position().y();
    if (m_collapsed) {
        m_gesture = Gesture::collapsedPress;
    } else if (y < kHeaderHeight) {
        m_gesture = Gesture::drag;
    } else if (y >= height() - kGripHeight) {
        m_gesture = Gesture::resize;
        m_resizing = true;
        emit resizeStarted();
        update();
    } else {
        m_gesture = Gesture::none;
    }
    event->accept();
}

void FloatingPanelFrame::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF delta = event->globalPosition() - m_lastPoint;
    m_lastPoint = event->globalPosition();
    switch (m_gesture) {
    case Gesture::none:
        return;
    case Gesture::drag:
        // Movement past the host's edge is kept in m_position, so the pointer has to come back by
        // as much before the frame moves again.
        m_position += delta;
        place();
        break;
    case Gesture::collapsedPress:
        // The slop is measured from the press, but m_lastPoint has already advanced, so the first
        // pixels are dropped instead of made up in a jump. Moves of 3 and then 4 to the right make
        // 7, which is past 6, and shift the bar by 4. Once moving, a return to the start is still
        // a drag.
        if (!m_moved && (event->globalPosition() - m_pressPoint).manhattanLength() < kFrameTapSlop) {
            return;
        }
        m_moved = true;
        m_position += delta;
        place();
        break;
    case Gesture::resize:
        // Movement past a limit is lost here: at a maximum width of 470, pulling 30 further and
        // then 10 back gives 460. Growth that does not fit at the current position makes place()
        // shift the frame left or up.
        m_size = limits().clamp(m_size + QSizeF(delta.x(), delta.y()));
        place();
        break;
    }
}

void FloatingPanelFrame::mouseReleaseEvent(QMouseEvent* event)
{
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::none;
    switch (gesture) {
    case Gesture::none:
        break;
    case Gesture::drag:
        // Also sent after a plain click on the header, as m_moved is not consulted here.
        emit headerDragFinished();
        break;
    case Gesture::collapsedPress:
        if (!m_moved) {
            setCollapsed(false);
        }
        break;
    case Gesture::resize:
        m_resizing = false;
        update();
        emit resizeFinished();
        break;
    }
    event->accept();
}

// Qt also sends show and hide events to a child when its parent is shown or hidden, so
// shownChanged follows the host's visibility too.
void FloatingPanelFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit shownChanged(true);
}

void FloatingPanelFrame::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

} // namespace tarvex::biometrics

#include "moc_floating_panel_frame.cpp"
