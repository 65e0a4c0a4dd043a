/*
 * Shows an eye icon and keeps a text label hidden until the widget is tapped. The mouse handlers
 * recognise a tap, tap() switches the state, and setRevealed() brings icon, label and size in line
 * with it. The automatic hide is a delayed call on the ticker whose context is a token object;
 * m_hideToken is set exactly while such a call is pending.
 */
#include "shell/ui/reveal_text.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/frame_ticker.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/real_time_ticker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarvex::shell
{

namespace
{

const QColor kIconColour { 255, 255, 255, 61 };
// The dim grey taken as light as it takes to read on the rows and cards the address stands on (the
// lighter of them, the theme's border grey: the grey itself read at 3.4 : 1 there).
QColor textColour()
{
    return readableInkOn(QColor(0x6E, 0x76, 0x81), palette::border);
}

// Lets mouse events through to the RevealText around it, so that a tap on the eye counts as a tap
// on the whole widget.
class EyeIcon : public QWidget
{
public:
    EyeIcon(int size, QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setCrossed(bool crossed)
    {
        m_crossed = crossed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintEyeIcon(painter, QRectF(rect()), m_crossed, kIconColour);
    }

private:
    bool m_crossed = false;
};

} // namespace

// A ticker passed in stays its owner's and is only watched through a QPointer; one made here is a
// child of this widget. An icon size of 16 gives a 16 pixel eye and 14 pixel text.
RevealText::RevealText(const QString& text, double iconSize, FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_iconSize(iconSize)
    , m_ticker(ticker != nullptr ? ticker : new RealTimeTicker(this))
{
    setObjectName(QStringLiteral("revealText"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    auto* icon = new EyeIcon(std::max(1, int(std::lround(iconSize))), this);
    icon->setObjectName(QStringLiteral("revealTextIcon"));
    m_icon = icon;
    row->addWidget(icon);

    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("revealTextLabel"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_label->font();
    font.setPixelSize(std::max(1, int(std::lround(iconSize - 2))));
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                               .arg(textColour().name())
                               .arg(std::max(1, int(std::lround(iconSize - 2)))));
    // The layout skips a hidden label, so the widget is only as wide as the eye until it is
    // revealed.
    m_label->setVisible(false);
    row->addWidget(m_label);
}

void RevealText::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag, so that press no longer
    // ends as a tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void RevealText::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped) {
        tap();
    }
}

// A tap at 0 s reveals the text and plans the hide for 3 s. A second tap at 1 s hides it and drops
// that call, so a third at 2 s stays revealed until 5 s and is not cut short by the first plan.
void RevealText::tap()
{
    cancelHide();
    if (m_revealed) {
        setRevealed(false);
        return;
    }
    setRevealed(true);
    if (!m_ticker) {
        return;
    }
    m_hideToken = new QObject(this);
    QObject* token = m_hideToken;
    m_ticker->callAfter(kRevealMs, token, [this, token] {
        // A call for a token that is no longer the current one must not hide a later reveal.
        if (m_hideToken != token) {
            return;
        }
        m_hideToken = nullptr;
        // The token is the context of the call now running, so its deletion waits for the event
        // loop.
        token->deleteLater();
        setRevealed(false);
    });
}

void RevealText::cancelHide()
{
    // Deleting the context drops the pending call.
    delete m_hideToken;
    m_hideToken = nullptr;
}

void RevealText::setRevealed(bool revealed)
{
    m_revealed = revealed;
    static_cast<EyeIcon*>(m_icon)->setCrossed(revealed);
    m_label->setVisible(revealed);
    // The label's visibility changes the size hint: the widget resizes itself, and
    // updateGeometry() tells a surrounding layout.
    adjustSize();
    updateGeometry();
}

// A quadratic curve rises only halfway to its control point. In a square of 100 the control points
// lie 56 above and below the centre, so the lids peak at 28 and the eye is 56 high and 88 wide.
// Painter state is saved and restored around the drawing.
void paintEyeIcon(QPainter& painter, const QRectF& square, bool crossed, const QColor& colour)
{
    const double s = std::min(square.width(), square.height());
    const QPointF c = square.center();
    const double w = 0.88 * s;
    const double h = 0.56 * s;
    const double stroke = std::max(1.0, 0.09 * s);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.moveTo(c.x() - w / 2, c.y());
    outline.quadTo(c.x(), c.y() - h, c.x() + w / 2, c.y());
    outline.quadTo(c.x(), c.y() + h, c.x() - w / 2, c.y());
    painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(c, 0.14 * s, 0.14 * s);
    if (crossed) {
        painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(
            QPointF(c.x() - 0.4 * s, c.y() - 0.4 * s), QPointF(c.x() + 0.4 * s, c.y() + 0.4 * s));
    }
    painter.restore();
}

} // namespace tarvex::shell

#include "moc_reveal_text.cpp"
