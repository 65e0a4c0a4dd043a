#include "solo/views/display_mode_button.h"

#include "solo/views/display_mode_rules.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tarvex::solo
{

namespace
{

constexpr double kTapSlop = 6.0;
constexpr int kModeSign = 20;
constexpr int kModeRadius = 18;

} // namespace

DisplayModeButton::DisplayModeButton(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("displayModeButton"));
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#displayModeButton { background: rgba(13, 17, 23, 230); "
                                 "border: 1px solid rgba(255, 255, 255, 90); border-radius: %1px; }")
                      .arg(kModeRadius));
    // A style sheet radius above half the height is dropped: the pill would be drawn square. The
    // painted signs are shorter than the characters' line was.
    setMinimumHeight(2 * kModeRadius);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 14, 6);
    row->setSpacing(6);
    row->addWidget(m_icon);
    row->addWidget(m_label);
    m_label->setObjectName(QStringLiteral("displayModeLabel"));
    m_icon->setObjectName(QStringLiteral("displayModeSign"));
    m_icon->setMinimumSize(kModeSign, kModeSign);
    m_icon->setAlignment(Qt::AlignCenter);
    styleLabel(m_icon, 20, 400, soloColours::text);
    styleLabel(m_label, 13, 600, soloColours::text);
    setMode(false, false);
}

void DisplayModeButton::setMode(bool focusMode, bool fullscreenMode)
{
    m_label->setText(displayModeButtonLabel(focusMode, fullscreenMode));
    // Full and Exit show the kit's painted frame and cross: the range machine's fonts draw their
    // picture characters in colour or as empty boxes. Focus keeps its plain up-down arrow.
    if (fullscreenMode || focusMode) {
        const shell::KitIcon sign = fullscreenMode ? shell::KitIcon::close : shell::KitIcon::frameSize;
        m_icon->setPixmap(shell::kitIcon(sign, soloColours::text, kModeSign).pixmap(kModeSign, kModeSign));
    } else {
        m_icon->setText(QStringLiteral("\u2195"));
    }
    adjustSize();
}

QString DisplayModeButton::label() const
{
    return m_label->text();
}

void DisplayModeButton::tap()
{
    Q_EMIT tapped();
}

void DisplayModeButton::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->globalPosition();
    m_last = *m_pressAt;
    m_moved = false;
    event->accept();
}

void DisplayModeButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt) {
        return;
    }
    const QPointF now = event->globalPosition();
    if (!m_moved && (now - *m_pressAt).manhattanLength() < kTapSlop) {
        return;
    }
    m_moved = true;
    Q_EMIT dragged(now - m_last);
    m_last = now;
}

void DisplayModeButton::mouseReleaseEvent(QMouseEvent*)
{
    const bool wasTap = m_pressAt && !m_moved;
    m_pressAt.reset();
    if (wasTap) {
        Q_EMIT tapped();
    }
}

} // namespace tarvex::solo

#include "moc_display_mode_button.cpp"
