/*
 * Keeps a count label in the top right corner of a tool button. A count above 0 sets extra right
 * padding on the button and shows the label; 0 or less hides it and puts back the style sheet the
 * button had when the badge was made. The badge filters the button's events to follow its resizes.
 */
#include "range/dashboard/ui/count_badge.h"

#include "shell/ui/readable_text.h"

#include <QEvent>
#include <QToolButton>

#include <algorithm>

namespace tarvex::range
{

namespace
{

const QColor kBadgeFace { 0xDA, 0x36, 0x33 };
constexpr int kInset = 2;

} // namespace

CountBadge* CountBadge::of(QToolButton* control, const QString& name)
{
    if (auto* badge = control->findChild<CountBadge*>(name, Qt::FindDirectChildrenOnly)) {
        return badge;
    }
    return new CountBadge(control, name);
}

CountBadge::CountBadge(QToolButton* control, const QString& name)
    : QLabel(control)
    , m_control(control)
    , m_controlSheet(control->styleSheet())
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; font-size: 10px; "
                                 "font-weight: bold; padding: 0px 4px; }")
                      .arg(kBadgeFace.name(), shell::readableTextOn(kBadgeFace).name())
                      .arg(kHeight / 2));
    control->installEventFilter(this);
    hide();
}

void CountBadge::setCount(int count)
{
    // isVisible() is also false while a parent is hidden, so a repeated count above 0 is then
    // applied again.
    if (count == m_count && isVisible() == (count > 0)) {
        return;
    }
    m_count = count;
    if (count <= 0) {
        hide();
        m_control->setStyleSheet(m_controlSheet);
        return;
    }
    setText(QString::number(count));
    // A hint under 16 is raised to 16, a circle at radius 8, and the padding becomes 16 + 2 * 2 =
    // 20.
    const int width = std::max(kHeight, sizeHint().width());
    resize(width, kHeight);
    // The room the badge takes is the control's own, asked for through its padding.
    m_control->setStyleSheet(
        m_controlSheet + QStringLiteral(" QToolButton { padding-right: %1px; }").arg(width + 2 * kInset));
    place();
    show();
    raise();
}

bool CountBadge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control && event->type() == QEvent::Resize) {
        place();
    }
    return QLabel::eventFilter(watched, event);
}

void CountBadge::place()
{
    // With a control 60 wide and a badge of 16, x is 60 - 16 - 2 = 42.
    move(m_control->width() - width() - kInset, kInset);
}

} // namespace tarvex::range

#include "moc_count_badge.cpp"
