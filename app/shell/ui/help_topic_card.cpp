/*
 * Builds one help topic card out of labels and layouts: a header that stays visible, then a
 * divider and a body that follow the expanded state. The constructor creates and names the widgets
 * once, and refresh() pours the stored topic's texts, icon and colours into them, so replacing the
 * topic touches no layout. A left press and release on the header go through setExpanded(), which
 * shows or hides the lower part and reports the change. The subtitle is cut to its label's width
 * by elideSubtitle(), which works from the stored topic and runs after a refresh and after resizes
 * of the card or the label.
 */
#include "shell/ui/help_topic_card.h"

#include "shell/ui/icon_kit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

// The alpha is an integer on the 0 to 255 scale of Qt style sheets, not a fraction: the 50 behind
// the topic icon is about a fifth opaque.
QString rgba(const QColor& colour, int alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(alpha);
}

} // namespace

// The kit's painted sign of an icon: the fonts drew the picture characters these stood for in their
// own colours or as empty boxes. The few without a sign keep a text character the faces draw.
std::optional<KitIcon> HelpTopicCard::sign(HelpIcon icon)
{
    // There is no default label, so a compiler that checks enum switches can point at a new
    // HelpIcon nobody placed here.
    switch (icon) {
    case HelpIcon::person:
        return KitIcon::person;
    case HelpIcon::play:
        return KitIcon::play;
    // Several icons may share one sign, so a HelpIcon cannot be worked out again from the sign
    // returned.
    case HelpIcon::target:
    case HelpIcon::crosshair:
    case HelpIcon::spread:
    case HelpIcon::calibrate:
        return KitIcon::targetCross;
    case HelpIcon::lock:
        return KitIcon::lock;
    case HelpIcon::fullscreen:
        return KitIcon::frameSize;
    case HelpIcon::zoom:
    case HelpIcon::search:
        return KitIcon::search;
    case HelpIcon::timer:
    case HelpIcon::timing:
        return KitIcon::timer;
    case HelpIcon::toggle:
        return KitIcon::compareArrows;
    case HelpIcon::info:
    case HelpIcon::about:
        return KitIcon::info;
    case HelpIcon::event:
        return KitIcon::calendar;
    case HelpIcon::practice:
        return KitIcon::refresh;
    case HelpIcon::trophy:
        return KitIcon::trophy;
    case HelpIcon::settings:
        return KitIcon::gear;
    case HelpIcon::brightness:
        return KitIcon::sun;
    case HelpIcon::paper:
    case HelpIcon::certificate:
    case HelpIcon::pdf:
        return KitIcon::page;
    case HelpIcon::speaker:
        return KitIcon::speaker;
    case HelpIcon::followThrough:
        return KitIcon::arrowRight;
    case HelpIcon::rhythm:
        return KitIcon::timeline;
    case HelpIcon::stamina:
        return KitIcon::dumbbell;
    case HelpIcon::school:
        return KitIcon::schoolCap;
    case HelpIcon::challenge:
        return KitIcon::swords;
    case HelpIcon::catchUp:
        return KitIcon::skipNext;
    case HelpIcon::shadow:
        return KitIcon::groups;
    case HelpIcon::ranking:
    case HelpIcon::chart:
        return KitIcon::chart;
    case HelpIcon::tour:
        return KitIcon::map;
    case HelpIcon::trend:
        return KitIcon::trendingUp;
    case HelpIcon::fatigue:
        return KitIcon::trendingDown;
    case HelpIcon::history:
        return KitIcon::history;
    case HelpIcon::headband:
        return KitIcon::psychology;
    case HelpIcon::focus:
        return KitIcon::eye;
    case HelpIcon::specs:
        return KitIcon::checklist;
    case HelpIcon::update:
        return KitIcon::arrowUp;
    case HelpIcon::modeSelect:
        return KitIcon::menu;
    case HelpIcon::wifi:
        return KitIcon::wifi;
    // The two enums are matched by picture and not by name: lan gives the globe, linkOff the
    // warning triangle and bluetooth the access point's waves.
    case HelpIcon::lan:
        return KitIcon::globe;
    case HelpIcon::linkOff:
        return KitIcon::warning;
    case HelpIcon::bluetooth:
        return KitIcon::accessPoint;
    case HelpIcon::support:
        return KitIcon::headset;
    case HelpIcon::privacy:
        return KitIcon::shield;
    case HelpIcon::license:
        return KitIcon::book;
    // These nine are the ones glyph() has characters for. Moving one to a painted sign also means
    // removing its case there, or glyph() would go on returning a character for it.
    case HelpIcon::layout:
    case HelpIcon::grid:
    case HelpIcon::review:
    case HelpIcon::compare:
    case HelpIcon::range:
    case HelpIcon::scoreOff:
    case HelpIcon::hidden:
    case HelpIcon::version:
    case HelpIcon::trademark:
        return std::nullopt;
    }
    return std::nullopt;
}

// Only characters the bundled text faces draw; an icon with a kit sign has none.
QString HelpTopicCard::glyph(HelpIcon icon)
{
    switch (icon) {
    case HelpIcon::layout:
        return QStringLiteral("\u25A4");
    case HelpIcon::grid:
        return QStringLiteral("\u25A6");
    case HelpIcon::review:
        return QStringLiteral("\u21BA");
    case HelpIcon::compare:
        return QStringLiteral("\u2194");
    case HelpIcon::range:
        return QStringLiteral("\u2261");
    case HelpIcon::scoreOff:
        return QStringLiteral("\u2298");
    case HelpIcon::hidden:
        return QStringLiteral("\u25CC");
    case HelpIcon::version:
        return QStringLiteral("#");
    case HelpIcon::trademark:
        return QStringLiteral("\u2122");
    // Asking sign() here gives an empty string for an icon the kit paints, and a bullet for one
    // that has neither a sign nor a case above.
    default:
        return sign(icon) ? QString() : QStringLiteral("\u2022");
    }
}

// The header and the body are created before the labels that take them as parents, which depends
// on the member order in the class. Qt's parent links own these widgets, so nothing is deleted by
// hand.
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
    // A plain QWidget subclass does not paint a style sheet background without this attribute, and
    // the card's fill and border come from one.
    setAttribute(Qt::WA_StyledBackground, true);
    // refresh() selects the card by this property, which keeps the border and fill off the child
    // widgets that do not carry it.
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
    // With an ignored width hint a long subtitle cannot widen the card, and changing its text does
    // not change the width it is cut to.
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
    // The category keeps its own width and the subtitle stretches over what is left of the line.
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
    // With Content::body an extra widget is neither reparented nor laid out, so it stays with the
    // caller. In the other two modes m_body becomes its owner.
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
    // The hidden parts must agree with m_expanded, which starts false: setExpanded(false) on a new
    // card returns early and would not hide them.
    m_divider->hide();
    m_body->hide();
    refresh();
}

void HelpTopicCard::setTopic(const HelpTopic& topic)
{
    // The copy comes first because refresh() and elideSubtitle() read m_topic. The expanded state
    // and any extra widget are left as they were.
    m_topic = topic;
    refresh();
}

void HelpTopicCard::setExpanded(bool expanded)
{
    // Setting the present state again emits nothing, so a listener that calls back with the same
    // value does not loop.
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    m_divider->setVisible(expanded);
    m_body->setVisible(expanded);
    // Emitted last, so a slot that measures the card finds isExpanded() and the visibility flags
    // already updated.
    Q_EMIT expandedChanged(expanded);
}

void HelpTopicCard::mousePressEvent(QMouseEvent* event)
{
    // The event position and the geometry of m_header, a direct child, are both in the card's
    // coordinates, so they compare without mapping.
    m_pressedOnHeader
        = event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint());
    event->accept();
}

void HelpTopicCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onHeader = m_header->geometry().contains(event->position().toPoint());
    // A tap must start and end on the header with the left button. Pressing the header and letting
    // go over the body changes nothing.
    if (m_pressedOnHeader && onHeader && event->button() == Qt::LeftButton) {
        setExpanded(!m_expanded);
    }
    // Cleared whatever the outcome, so an abandoned press cannot pair with a later release.
    m_pressedOnHeader = false;
    event->accept();
}

void HelpTopicCard::refresh()
{
    const QColor accent = helpCategoryAccent(m_topic.category);
    // The label shows either a pixmap or a text, and setting one replaces the other. The unused
    // kind is therefore cleared first, before the wanted one is set.
    if (const std::optional<KitIcon> painted = sign(m_topic.icon)) {
        m_icon->setText(QString());
        // At 22 pixels in the fixed 40 pixel label the centred sign has 9 pixels of tinted square
        // on each side.
        m_icon->setPixmap(kitIcon(*painted, accent, kSignSize).pixmap(kSignSize, kSignSize));
    } else {
        m_icon->setPixmap(QPixmap());
        m_icon->setText(glyph(m_topic.icon));
    }
    m_title->setText(m_topic.title);
    m_category->setText(m_topic.category);
    m_subtitle->setText(m_topic.subtitle);
    m_subtitle->setVisible(!m_topic.subtitle.isEmpty());
    // The tooltip keeps the whole subtitle readable when the label shows a shortened one.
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
    // This comes after the style sheets because the 12px font set above decides how much text
    // fits.
    elideSubtitle();
}

void HelpTopicCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideSubtitle();
}

bool HelpTopicCard::eventFilter(QObject* watched, QEvent* event)
{
    // The label's resize is only observed: the base class result is returned, so the label still
    // handles the event itself.
    if (watched == m_subtitle && event->type() == QEvent::Resize) {
        elideSubtitle();
    }
    return QWidget::eventFilter(watched, event);
}

void HelpTopicCard::elideSubtitle()
{
    // One line, cut with an ellipsis where it does not fit.
    m_subtitle->ensurePolished();
    // Before the first layout the width may be zero, and then the full text is set. The cut starts
    // from m_topic.subtitle and not from the label's text, so a card that grows wider gets its
    // words back.
    const int available = m_subtitle->width();
    m_subtitle->setText(available > 0
            ? m_subtitle->fontMetrics().elidedText(m_topic.subtitle, Qt::ElideRight, available)
            : m_topic.subtitle);
}

} // namespace tarvex::shell

#include "moc_help_topic_card.cpp"
