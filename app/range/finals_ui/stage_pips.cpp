/*
 * Shows the open stage as a centred row of dots that setPips keeps in step with the marks it is
 * given. Dots are rebuilt only when the stage or the number of marks changes; otherwise they just
 * get a new "mark" property, which PipDot reads each time it paints.
 */
#include "range/finals_ui/stage_pips.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tarvex::range::finals_ui
{

namespace
{

const QColor kPipGreen(0x4c, 0xaf, 0x50);
const QColor kPipRed(0xe5, 0x39, 0x35);
const QColor kPipGrey(0x75, 0x75, 0x75);

class PipDot : public QWidget
{
public:
    explicit PipDot(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(StagePips::kPipSize, StagePips::kPipSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto mark = static_cast<PipMark>(property("mark").toInt());
        // Half a pixel in on each side, so the one-pixel outline, centred on the ellipse's edge,
        // stays inside the widget: 0.5 to 6.5 in a box of 7.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (mark == PipMark::pending) {
            p.setPen(QPen(kPipGrey, 1.0));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(mark == PipMark::dnf ? kPipRed : kPipGreen);
        }
        p.drawEllipse(box);
    }
};

} // namespace

StagePips::StagePips(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stagePips"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The two stretches centre the dots, which go between them.
    row->addStretch(1);
    row->addStretch(1);
    hide();
}

QString StagePips::keyAt(int index) const
{
    return QStringLiteral("pip_%1_%2").arg(finals::storedName(m_stage)).arg(index);
}

void StagePips::setPips(finals::FinalsStage stage, const QList<PipMark>& marks)
{
    if (stage == m_stage && marks == m_marks) {
        return;
    }
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (stage != m_stage || marks.size() != m_marks.size()) {
        // Deleting a dot also takes it out of the layout, leaving the two stretches.
        qDeleteAll(m_pips);
        m_pips.clear();
        // Must be set before the loop, since keyAt builds the names from m_stage.
        m_stage = stage;
        for (qsizetype i = 0; i < marks.size(); ++i) {
            auto* dot = new PipDot(this);
            dot->setObjectName(keyAt(int(i)));
            // The leading stretch is item 0, so dot i sits at i + 1.
            row->insertWidget(int(i) + 1, dot);
            m_pips.append(dot);
        }
    }
    m_marks = marks;
    for (qsizetype i = 0; i < m_pips.size(); ++i) {
        m_pips.at(i)->setProperty("mark", int(marks.at(i)));
        // A changed dynamic property does not repaint a widget by itself.
        m_pips.at(i)->update();
    }
    setVisible(!marks.isEmpty());
}

} // namespace tarvex::range::finals_ui

#include "moc_stage_pips.cpp"
