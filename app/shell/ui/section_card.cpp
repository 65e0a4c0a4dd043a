/*
 * Builds a card that folds its body away under a clickable header. A click goes through setOpen(),
 * which flips m_open at once and then animates a value between 0 and 1; each step updates the
 * arrow and caps the body's height, and the finish handler lifts the cap and settles the
 * visibility. During a slide m_open therefore already names the target state, and paintEvent()
 * draws the outline from it.
 */
#include "shell/ui/section_card.h"

#include "shell/ui/dark_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tarvex::shell
{

namespace
{

constexpr int kSectionRadius = 12;
constexpr int kSectionAnimationMs = 200;

} // namespace

SectionCard::SectionCard(const QString& title, const QIcon& icon, QWidget* body, bool startsOpen, QWidget* parent)
    : QWidget(parent)
    , m_titleText(title)
    , m_body(body)
    , m_open(startsOpen)
{
    setObjectName(QStringLiteral("sectionCard"));
    // The card's face runs on behind the body: the plain widgets that only lay the body out stay
    // clear, where the application's look painted them in the page's dark over the face and border.
    setStyleSheet(QStringLiteral("QWidget#sectionCard .QWidget { background: transparent; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QPushButton(this);
    m_header->setObjectName(QStringLiteral("sectionCardHeader"));
    m_header->setFlat(true);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto* iconLabel = new QLabel(m_header);
    iconLabel->setObjectName(QStringLiteral("sectionCardIcon"));
    iconLabel->setPixmap(icon.pixmap(20, 20));
    // Lets clicks on the icon pass to the button beneath; the title and arrow do the same.
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* titleLabel = new QLabel(title, m_header);
    titleLabel->setObjectName(QStringLiteral("sectionCardTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(darkPalette.text.name()));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow = new QLabel(m_header);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->setStyleSheet(QStringLiteral("color: %1;").arg(darkPalette.mutedText.name()));
    row->addWidget(iconLabel);
    row->addWidget(titleLabel, 1);
    row->addWidget(m_arrow);
    // A push button's size hint comes from its own text and icon, not from a layout inside it, so
    // without this the header could be too low for its row.
    m_header->setMinimumHeight(row->sizeHint().height());
    column->addWidget(m_header);

    if (m_body != nullptr) {
        // The card takes ownership here. Changing the parent hides a widget, so its visibility is
        // set explicitly afterwards.
        m_body->setParent(this);
        column->addWidget(m_body);
        m_body->setVisible(m_open);
    }
    // The starting state is applied directly, without a slide.
    applyArrow(m_open ? 1.0 : 0.0);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kSectionAnimationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        applyArrow(t);
        if (m_body != nullptr) {
            // A body whose hint is 300 high is capped at 75 when t is 0.25.
            m_body->setMaximumHeight(static_cast<int>(m_body->sizeHint().height() * t));
        }
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_body != nullptr) {
            // Removes the cap, since otherwise an open body could not grow past the height it had
            // when the slide ended.
            m_body->setMaximumHeight(QWIDGETSIZE_MAX);
            m_body->setVisible(m_open);
        }
        update();
    });
    connect(m_header, &QPushButton::clicked, this, [this] { setOpen(!m_open); });
}

void SectionCard::setOpen(bool open)
{
    if (open == m_open) {
        return;
    }
    m_open = open;
    if (m_body != nullptr && m_open) {
        // Capped at zero before it is shown, so the body does not flash up at full height. When
        // closing, it stays visible until the slide has finished.
        m_body->setMaximumHeight(0);
        m_body->setVisible(true);
    }
    // Stopping midway emits no finished(), so the handler does not run for a slide that is cut
    // short.
    m_animation->stop();
    m_animation->setStartValue(m_open ? 0.0 : 1.0);
    m_animation->setEndValue(m_open ? 1.0 : 0.0);
    m_animation->start();
    update();
}

// No glyph lies between the two: the sign swaps at the halfway point, so 0.49 still shows the
// closed arrow.
void SectionCard::applyArrow(double turn)
{
    // The arrow points down when closed and up when open.
    m_arrow->setText(turn >= 0.5 ? QStringLiteral("▲") : QStringLiteral("▼"));
}

void SectionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_open) {
        // Open, only the top corners are round: the body runs on below the header.
        path.moveTo(box.left(), box.bottom());
        path.lineTo(box.left(), box.top() + kSectionRadius);
        path.quadTo(box.topLeft(), QPointF(box.left() + kSectionRadius, box.top()));
        path.lineTo(box.right() - kSectionRadius, box.top());
        path.quadTo(box.topRight(), QPointF(box.right(), box.top() + kSectionRadius));
        path.lineTo(box.right(), box.bottom());
        path.closeSubpath();
    } else {
        path.addRoundedRect(box, kSectionRadius, kSectionRadius);
    }
    painter.setPen(darkPalette.cardBorder);
    painter.setBrush(darkPalette.cardBackground);
    painter.drawPath(path);
}

} // namespace tarvex::shell

#include "moc_section_card.cpp"
