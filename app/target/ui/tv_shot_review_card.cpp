/*
 * Presents a shot for review as a focus curve with three figures below it: focus, heart rate and
 * time since the last blink. New inputs are stored first, and applyInputs then refreshes the
 * labels and decides whether the curve needs drawing again. The trace widget keeps only a pointer
 * to the card and asks it for the curve at each paint, so it draws from the latest snapshot. Short
 * curves are left blank, and focusTrace follows the same rule.
 */
#include "target/ui/tv_shot_review_card.h"

#include "analysis/bio_curve_painters.h"
#include "target/ui/tv_bio_colours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::target
{

namespace
{

class ShotReviewTrace final : public QWidget
{
public:
    ShotReviewTrace(const TvShotReviewCard* card, QWidget* parent)
        : QWidget(parent)
        , m_card(card)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is painted for a short curve, but the widget keeps its place in the column, so
        // the figures below do not jump upward.
        if (!m_card->showsFocusTrace()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_card->focusCurvePainter().paint(painter, QSizeF(size()));
    }

private:
    const TvShotReviewCard* m_card;
};

QLabel* rowFigure(const QString& name, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // A copy of the palette is changed and set back, which touches the text colour and no other
    // role.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void showFigure(QLabel* label, const std::optional<QString>& text, double unit)
{
    // Visibility follows whether there is a value, not what it is: a heart rate of 0 would be
    // shown. A hidden label also has its old text cleared.
    label->setVisible(text.has_value());
    label->setText(text.value_or(QString()));
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(unit))));
    font.setBold(true);
    label->setFont(font);
}

} // namespace

TvShotReviewCard::TvShotReviewCard(ShotBioSnapshot snapshot, double unit, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_unit(unit)
    , m_trace(new ShotReviewTrace(this, this))
    , m_focus(rowFigure(QStringLiteral("tvBioShotFocus"), tv_bio::kFocusCyan, this))
    , m_bpm(rowFigure(QStringLiteral("tvBioShotBpm"), tv_bio::kHeartRed, this))
    , m_blink(rowFigure(QStringLiteral("tvBioShotBlink"), tv_bio::kBlinkAmber, this))
{
    setObjectName(QStringLiteral("tvBioShotReview"));
    m_trace->setObjectName(QStringLiteral("tvBioFocusTrace"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_trace, 1);
    // The row gets no parent here; addLayout below hands it to the column, which then owns it.
    auto* row = new QHBoxLayout;
    row->addWidget(m_focus);
    row->addWidget(m_bpm);
    row->addWidget(m_blink);
    // Takes up the spare width, so the figures stay together at the left.
    row->addStretch(1);
    column->addLayout(row);
    applyInputs();
}

void TvShotReviewCard::setInputs(ShotBioSnapshot snapshot, double unit)
{
    // The snapshot is taken by value and moved in, so a caller passing a temporary need not pay
    // for a second copy of the curve.
    m_snapshot = std::move(snapshot);
    m_unit = unit;
    applyInputs();
}

void TvShotReviewCard::applyInputs()
{
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        // The gap follows the unit: 16 gives 4.8, rounded to 5 pixels.
        column->setSpacing(static_cast<int>(std::lround(0.3 * m_unit)));
    }
    const auto figure = [](const std::optional<int>& value, const QString& suffix) -> std::optional<QString> {
        if (!value) {
            return std::nullopt;
        }
        return QString::number(*value) + suffix;
    };
    showFigure(m_focus, figure(m_snapshot.focusAtShot, QStringLiteral("%")), m_unit);
    showFigure(m_bpm, figure(m_snapshot.bpmAtShot, QString()), m_unit);
    std::optional<QString> blink;
    if (m_snapshot.blinkMsBefore) {
        // Milliseconds become seconds with one decimal, so 400 reads 0.4s. The blink has its own
        // branch because the figure helper handles whole numbers only.
        blink = QString::number(*m_snapshot.blinkMsBefore / 1000.0, 'f', 1) + QStringLiteral("s");
    }
    showFigure(m_blink, blink, m_unit);
    // The curve is drawn again only when it, its marker or its colour changed.
    const analysis::BioCurvePainter drawn = focusCurvePainter();
    // With no earlier painter the first pass requests a drawing. Later passes do so when
    // shouldRepaint finds a difference, so new figures with the same curve need not redraw it.
    if (!m_drawn || drawn.shouldRepaint(*m_drawn)) {
        ++m_traceRepaints;
        m_trace->update();
    }
    // Stored on each pass, so the next comparison is with the latest inputs.
    m_drawn = drawn;
}

bool TvShotReviewCard::showsFocusTrace() const
{
    // Three samples are still too few and four are enough. The limit also keeps the divisor in
    // focusTrace above zero.
    return m_snapshot.focusCurve.size() > 3;
}

analysis::BioCurvePainter TvShotReviewCard::focusCurvePainter() const
{
    QList<double> values;
    values.reserve(m_snapshot.focusCurve.size());
    for (int value : m_snapshot.focusCurve) {
        values.append(value);
    }
    std::optional<double> marker;
    // The marker is set only when the focus at the shot is known, so a missing value is not passed
    // on as 0.
    if (m_snapshot.focusAtShot) {
        marker = *m_snapshot.focusAtShot;
    }
    return analysis::BioCurvePainter(values, tv_bio::kFocusCyan, 100.0, marker);
}

QList<QPointF> TvShotReviewCard::focusTrace(QSizeF area) const
{
    QList<QPointF> points;
    if (!showsFocusTrace()) {
        return points;
    }
    const QList<int>& curve = m_snapshot.focusCurve;
    // Four samples have three gaps, so an area 300 wide gives a step of 100 and the last point
    // lands on the right edge.
    const double step = area.width() / static_cast<double>(curve.size() - 1);
    points.reserve(curve.size());
    for (qsizetype i = 0; i < curve.size(); ++i) {
        // Values beyond 0 to 100 are held at the edge of the area. In a height of 80, a sample of
        // 50 lies at 40, 100 at the top, and -10 at 80, the same as 0.
        const double value = std::clamp(curve[i], 0, 100) / 100.0;
        points.append({ static_cast<double>(i) * step, (1.0 - value) * area.height() });
    }
    return points;
}

} // namespace tarvex::target
