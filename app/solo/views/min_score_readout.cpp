/*
 * Fills two right-aligned labels once, in the constructor, from its own copy of the inputs. The
 * class has no setter for them, so a new shot or stage takes a new readout. The upper label's
 * colour is worked out from those inputs by upperColour(), not from the displayed text.
 */
#include "solo/views/min_score_readout.h"

#include "shell/ui/text_styles.h"
#include "solo/views/min_score.h"
#include "solo/views/panel_style.h"
#include "solo/views/shot_info_texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::solo
{

MinScoreReadout::MinScoreReadout(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_upper(new QLabel(this))
    , m_lower(new QLabel(this))
{
    setObjectName(QStringLiteral("minScoreReadout"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_upper->setObjectName(QStringLiteral("minScoreUpper"));
    m_lower->setObjectName(QStringLiteral("minScoreLower"));
    m_upper->setAlignment(Qt::AlignRight);
    m_lower->setAlignment(Qt::AlignRight);
    column->addWidget(m_upper);
    column->addWidget(m_lower);

    const QString minimum = minScoreText(m_inputs.event, m_inputs.minimum);
    if (m_inputs.lastDecimalScore) {
        m_upper->setText(QString::number(*m_inputs.lastDecimalScore, 'f', 1));
    } else {
        m_upper->setText(QStringLiteral("\u2265") + minimum);
    }
    shell::timesBoldStyle(m_inputs.fontSize, upperColour()).applyTo(m_upper);
    QString lower = minScoreCaption(minimum);
    if (m_inputs.championTotal) {
        // The fraction of the total is cut off: 566.8 adds " + 566".
        lower += QStringLiteral(" + ") + QString::number(static_cast<qint64>(*m_inputs.championTotal));
    }
    m_lower->setText(lower);
    // The caption is two fifths of the main size: 28 gives 11.2, which styleLabel() rounds to 11
    // pixels.
    styleLabel(m_lower, m_inputs.fontSize * 0.4, 600, soloColours::muted);
}

QString MinScoreReadout::upperText() const
{
    return m_upper->text();
}

QString MinScoreReadout::lowerText() const
{
    return m_lower->text();
}

QColor MinScoreReadout::upperColour() const
{
    if (!m_inputs.lastDecimalScore) {
        return soloColours::text;
    }
    // Compares the score as given, before its rounding to one decimal for display; a score equal
    // to the minimum is green.
    return *m_inputs.lastDecimalScore >= m_inputs.minimum ? soloColours::green : soloColours::red;
}

} // namespace tarvex::solo

#include "moc_min_score_readout.cpp"
