#include "shell/ui/help_topic_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

QString rgba(const QColor& colour, int alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(alpha);
}

} // namespace

// Only characters the bundled faces (text faces and the colour emoji face) draw; any other
// would show as an empty box.
QString HelpTopicCard::glyph(HelpIcon icon)
{
    switch (icon) {
    case HelpIcon::person:
        return QStringLiteral("\U0001F464");
    case HelpIcon::play:
        return QStringLiteral("\u25B6");
    case HelpIcon::target:
    case HelpIcon::crosshair:
        return QStringLiteral("\u25CE");
    case HelpIcon::lock:
        return QStringLiteral("\U0001F512");
    case HelpIcon::layout:
        return QStringLiteral("\u25A4");
    case HelpIcon::grid:
        return QStringLiteral("\u25A6");
    case HelpIcon::fullscreen:
        return QStringLiteral("\U0001F533");
    case HelpIcon::zoom:
    case HelpIcon::search:
        return QStringLiteral("\U0001F50D");
    case HelpIcon::timer:
    case HelpIcon::timing:
        return QStringLiteral("\u23F1");
    case HelpIcon::toggle:
        return QStringLiteral("\u21C4");
    case HelpIcon::info:
    case HelpIcon::about:
        return QStringLiteral("\u2139");
    case HelpIcon::event:
        return QStringLiteral("\U0001F4C5");
    case HelpIcon::practice:
        return QStringLiteral("\u267B");
    case HelpIcon::trophy:
        return QStringLiteral("\U0001F3C6");
    case HelpIcon::settings:
        return QStringLiteral("\u2699");
    case HelpIcon::brightness:
        return QStringLiteral("\u2600");
    case HelpIcon::paper:
        return QStringLiteral("\U0001F4C4");
    case HelpIcon::review:
        return QStringLiteral("\u21BA");
    case HelpIcon::speaker:
        return QStringLiteral("\U0001F50A");
    case HelpIcon::followThrough:
        return QStringLiteral("\u27A0");
    case HelpIcon::rhythm:
        return QStringLiteral("\u2669");
    case HelpIcon::stamina:
        return QStringLiteral("\U0001F4AA");
    case HelpIcon::school:
        return QStringLiteral("\U0001F393");
    case HelpIcon::challenge:
        return QStringLiteral("\u2694");
    case HelpIcon::spread:
        return QStringLiteral("\u25CE");
    case HelpIcon::catchUp:
        return QStringLiteral("\u23E9");
    case HelpIcon::certificate:
        return QStringLiteral("\U0001F4DC");
    case HelpIcon::shadow:
        return QStringLiteral("\U0001F465");
    case HelpIcon::ranking:
        return QStringLiteral("\U0001F4CA");
    case HelpIcon::tour:
        return QStringLiteral("\U0001F9ED");
    case HelpIcon::trend:
        return QStringLiteral("\U0001F4C8");
    case HelpIcon::fatigue:
        return QStringLiteral("\U0001F4C9");
    case HelpIcon::compare:
        return QStringLiteral("\u2194");
    case HelpIcon::pdf:
        return QStringLiteral("\U0001F4C4");
    case HelpIcon::history:
        return QStringLiteral("\U0001F552");
    case HelpIcon::headband:
        return QStringLiteral("\U0001F9E0");
    case HelpIcon::focus:
        return QStringLiteral("\U0001F441");
    case HelpIcon::chart:
        return QStringLiteral("\U0001F4CA");
    case HelpIcon::specs:
        return QStringLiteral("\U0001F4CB");
    case HelpIcon::calibrate:
        return QStringLiteral("\U0001F3AF");
    case HelpIcon::update:
        return QStringLiteral("\u21E7");
    case HelpIcon::modeSelect:
        return QStringLiteral("\u2630");
    case HelpIcon::wifi:
        return QStringLiteral("\U0001F4F6");
    case HelpIcon::range:
        return QStringLiteral("\u2261");
    case HelpIcon::lan:
        return QStringLiteral("\U0001F310");
    case HelpIcon::linkOff:
        return QStringLiteral("\u26A0");
    case HelpIcon::scoreOff:
        return QStringLiteral("\u2298");
    case HelpIcon::bluetooth:
        return QStringLiteral("\U0001F4E1");
    case HelpIcon::hidden:
        return QStringLiteral("\u25CC");
    case HelpIcon::support:
        return QStringLiteral("\U0001F3A7");
    case HelpIcon::version:
        return QStringLiteral("#");
    case HelpIcon::trademark:
        return QStringLiteral("\u2122");
    case HelpIcon::privacy:
        return QStringLiteral("\U0001F6E1");
    case HelpIcon::license:
        return QStringLiteral("\U0001F4D6");
    }
    return QStringLiteral("\u2022");
}

HelpTopicCard::HelpTopicCard(const HelpTopic& topic, Content content, QWidget* extra, QWidget* parent)
    : QWidget(parent)
    , m_topic(topic)
    , m_content(content)
    , m_header(new QWidget(this))
    , m_icon(new QLabel(m_header))
    , m_title(new QLabel(m_header))
    , m_category(new QLabel(m_header))
    , m_subtitle(new QLabel(m_header))
    , m_divider(new QFrame(this))
    , m_body(new QWidget(this))
    , m_bodyText(new QLabel(m_body))
{
    setObjectName(QStringLiteral("helpTopicCard:") + topic.title);
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("helpCard", true);
    setCursor(Qt::PointingHandCursor);
    m_header->setObjectName(QStringLiteral("helpTopicHeader"));
    m_icon->setObjectName(QStringLiteral("helpTopicIcon"));
    m_title->setObjectName(QStringLiteral("helpTopicTitle"));
    m_category->setObjectName(QStringLiteral("helpTopicCategory"));
    m_subtitle->setObjectName(QStringLiteral("helpTopicSubtitle"));
    m_divider->setObjectName(QStringLiteral("helpTopicDivider"));
    m_body->setObjectName(QStringLiteral("helpTopicContent"));
    m_bodyText->setObjectName(QStringLiteral("helpTopicBody"));

    m_icon->setFixedSize(40, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setMinimumWidth(0);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The line gets its width from the header's layout after the card's own resize, so it is cut
    // again at each of its own resizes; cut at the card's width it kept the first, narrow, room.
    m_subtitle->installEventFilter(this);
    m_bodyText->setWordWrap(true);
    m_bodyText->setTextFormat(Qt::PlainText);
    m_bodyText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(12);
    headerLayout->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(m_category);
    line->addWidget(m_subtitle, 1);
    texts->addLayout(line);
    headerLayout->addLayout(texts, 1);

    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFixedHeight(1);

    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(12);
    bodyLayout->addWidget(m_bodyText);
    m_bodyText->setVisible(content != Content::extraOnly);
    if (extra != nullptr && content != Content::body) {
        extra->setParent(m_body);
        bodyLayout->addWidget(extra);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(m_header);
    layout->addWidget(m_divider);
    layout->addWidget(m_body);
    m_divider->hide();
    m_body->hide();
    refresh();
}

void HelpTopicCard::setTopic(const HelpTopic& topic)
{
    m_topic = topic;
    refresh();
}

void HelpTopicCard::setExpanded(bool expanded)
{
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    m_divider->setVisible(expanded);
    m_body->setVisible(expanded);
    Q_EMIT expandedChanged(expanded);
}

void HelpTopicCard::mousePressEvent(QMouseEvent* event)
{
    m_pressedOnHeader
        = event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint());
    event->accept();
}

void HelpTopicCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onHeader = m_header->geometry().contains(event->position().toPoint());
    if (m_pressedOnHeader && onHeader && event->button() == Qt::LeftButton) {
        setExpanded(!m_expanded);
    }
    m_pressedOnHeader = false;
    event->accept();
}

void HelpTopicCard::refresh()
{
    const QColor accent = helpCategoryAccent(m_topic.category);
    m_icon->setText(glyph(m_topic.icon));
    m_title->setText(m_topic.title);
    m_category->setText(m_topic.category);
    m_subtitle->setText(m_topic.subtitle);
    m_subtitle->setVisible(!m_topic.subtitle.isEmpty());
    m_subtitle->setToolTip(m_topic.subtitle);
    m_bodyText->setText(m_topic.body);

    setStyleSheet(QStringLiteral("QWidget[helpCard=\"true\"] { background-color: #161B22;"
                                 " border: 1px solid #21262D; border-radius: 12px; }"));
    m_icon->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2; border-radius: 10px; font-size: 20px;")
            .arg(rgba(accent, 50), accent.name()));
    m_title->setStyleSheet(
        QStringLiteral("color: #FFFFFF; font-size: 15px; font-weight: 600; background: transparent;"));
    m_category->setStyleSheet(
        QStringLiteral("color: %1; background-color: %2; border-radius: 4px; padding: 1px 6px;"
                       " font-size: 11px; font-weight: 600;")
            .arg(accent.name(), rgba(accent, 40)));
    m_subtitle->setStyleSheet(QStringLiteral("color: #8B949E; font-size: 12px; background: transparent;"));
    m_divider->setStyleSheet(QStringLiteral("background-color: #21262D; border: none;"));
    m_bodyText->setStyleSheet(QStringLiteral("color: #C9D1D9; font-size: 13px; background: transparent;"));
    elideSubtitle();
}

void HelpTopicCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideSubtitle();
}

bool HelpTopicCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_subtitle && event->type() == QEvent::Resize) {
        elideSubtitle();
    }
    return QWidget::eventFilter(watched, event);
}

void HelpTopicCard::elideSubtitle()
{
    // One line, cut with an ellipsis where it does not fit.
    m_subtitle->ensurePolished();
    const int available = m_subtitle->width();
    m_subtitle->setText(available > 0
            ? m_subtitle->fontMetrics().elidedText(m_topic.subtitle, Qt::ElideRight, available)
            : m_topic.subtitle);
}

} // namespace tarvex::shell

#include "moc_help_topic_card.cpp"
