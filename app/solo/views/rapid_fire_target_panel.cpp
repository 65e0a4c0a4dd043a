/*
 * Builds a fixed picture of one rapid-fire series: rapidFireRowShots picks a shot per target, and
 * the constructor turns each of the five entries into a row of dot, label, score and time. Nothing
 * here updates the rows later, so other shots need a new panel. The child labels themselves hold
 * the state: each gets an object name from rowName, and the text and colour getters find it again
 * by that name.
 */
#include "solo/views/rapid_fire_target_panel.h"

#include "solo/views/panel_style.h"
#include "solo/views/rapid_fire_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tarvex::solo
{

namespace
{

// The target's colour dot, faded while its row is empty.
class TargetDot : public QWidget
{
public:
    TargetDot(const QColor& colour, bool filled, double side, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
        , m_filled(filled)
    {
        setFixedSize(qRound(side), qRound(side));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_colour;
        if (!m_filled) {
            fill.setAlphaF(0.3);
        }
        painter.setBrush(fill);
        painter.setPen(QPen(m_colour, 1.5));
        // The ellipse is drawn 1 pixel inside the widget so that its 1.5 pixel outline is not cut
        // off at the edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QColor m_colour;
    bool m_filled;
};

// Builds the key shared by the constructor and the getters: target 3 with "Score" gives
// "rapidFireT3Score".
QString rowName(int target, const char* part)
{
    return QStringLiteral("rapidFireT%1%2").arg(target).arg(QString::fromLatin1(part));
}

} // namespace

RapidFireTargetPanel::RapidFireTargetPanel(
    const QList<training::Shot>& shots, bool hitMissScoring, double scale, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rapidFireTargetPanel"));
    // A QWidget subclass with its own meta-object paints a style sheet background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#rapidFireTargetPanel { background: rgba(0, 0, 0, 77); border-radius: 10px; }"));
    const double s = scale;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(qRound(10 * s), qRound(8 * s), qRound(10 * s), qRound(8 * s));
    column->setSpacing(qRound(6 * s));
    column->addWidget(styledLabel(QStringLiteral("Shots"), 13 * s, 700, QColor(255, 255, 255, 178), this));

    const auto rows = rapidFireRowShots(shots);
    for (int n = 1; n <= 5; ++n) {
        const auto& shot = rows[static_cast<std::size_t>(n - 1)];
        auto* row = new QWidget(this);
        row->setObjectName(rowName(n, ""));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(qRound(8 * s));
        layout->addWidget(new TargetDot(rapidFireTargetColour(n), shot.has_value(), 12 * s, row));
        layout->addWidget(styledLabel(QStringLiteral("T%1").arg(n), 13 * s, shot ? 600 : 400,
            shot ? soloColours::text : QColor(255, 255, 255, 97), row, rowName(n, "Label")));
        layout->addStretch();
        QLabel* score = shot
            ? styledLabel(QString::number(shot->decimalScore, 'f', 1), 14 * s, 700,
                rapidFireScoreColour(shot->decimalScore, hitMissScoring), row, rowName(n, "Score"))
            : styledLabel(
                QStringLiteral("---"), 14 * s, 700, QColor(255, 255, 255, 77), row, rowName(n, "Score"));
        score->setAlignment(Qt::AlignRight);
        // The property lets scoreColour return the colour without parsing the label's style; an
        // empty row stores an invalid QColor.
        score->setProperty(
            "scoreColour", shot ? rapidFireScoreColour(shot->decimalScore, hitMissScoring) : QColor());
        layout->addWidget(score);
        QLabel* time = styledLabel(shot ? rapidFireTimeText(shot->shotTime) : QString(), 12 * s, 400,
            QColor(255, 255, 255, 138), row, rowName(n, "Time"));
        time->setAlignment(Qt::AlignRight);
        // An empty time still takes 44 scaled pixels, so the scores of rows with and without a
        // time stay in line.
        time->setMinimumWidth(qRound(44 * s));
        layout->addWidget(time);
        column->addWidget(row);
    }
}

// A target outside 1 to 5 has no label of that name and gives an empty string, while a row without
// a shot gives its dashes.
QString RapidFireTargetPanel::scoreText(int target) const
{
    auto* label = findChild<QLabel*>(rowName(target, "Score"));
    return label ? label->text() : QString();
}

QString RapidFireTargetPanel::timeText(int target) const
{
    auto* label = findChild<QLabel*>(rowName(target, "Time"));
    return label ? label->text() : QString();
}

// An invalid colour comes back both for a row without a shot and for a target that has no row.
QColor RapidFireTargetPanel::scoreColour(int target) const
{
    auto* label = findChild<QLabel*>(rowName(target, "Score"));
    return label ? label->property("scoreColour").value<QColor>() : QColor();
}

} // namespace tarvex::solo

#include "moc_rapid_fire_target_panel.cpp"
