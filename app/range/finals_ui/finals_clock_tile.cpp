/*
 * Turns the engine's state and the running countdown into a few texts and shows them in a tile.
 * finalsClockView is a plain function that makes the choice between countdown and shot number; the
 * tile only displays the view it is given. Both a new view and a resize end in fitFigures, because
 * either can change whether the figures fit the width.
 */
#include "range/finals_ui/finals_clock_tile.h"

#include "range/finals_ui/finals_restyle.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/own_font.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::range::finals_ui
{

QString finalsStageName(finals::FinalsStage stage)
{
    switch (stage) {
    case finals::FinalsStage::setup:
        return QStringLiteral("SETUP");
    case finals::FinalsStage::presentation:
        return QStringLiteral("PRESENTATION");
    case finals::FinalsStage::series1:
        return QStringLiteral("SERIES 1");
    case finals::FinalsStage::series2:
        return QStringLiteral("SERIES 2");
    case finals::FinalsStage::singles:
        return QStringLiteral("SINGLES");
    case finals::FinalsStage::shootOff:
        return QStringLiteral("SHOOT-OFF");
    case finals::FinalsStage::medalMatch:
        return QStringLiteral("MEDAL MATCH");
    case finals::FinalsStage::complete:
        return QStringLiteral("COMPLETE");
    case finals::FinalsStage::aborted:
        return QStringLiteral("ABORTED");
    }
    // Reached only by a value outside the enumerators above, which then shows as an empty name.
    return QString();
}

QString finalsWindowRule(finals::FinalsStage stage)
{
    switch (stage) {
    case finals::FinalsStage::series1:
    case finals::FinalsStage::series2:
        return QStringLiteral("5 shots / 250 s");
    case finals::FinalsStage::singles:
    case finals::FinalsStage::medalMatch:
        return QStringLiteral("single shot / 50 s");
    case finals::FinalsStage::shootOff:
        return QStringLiteral("one shot");
    // Stages without a shooting window give an empty rule, and the tile hides the hint line for
    // it.
    default:
        return QString();
    }
}

// A countdown above zero takes the tile over; at zero or below, the shot number and the stage's
// window rule come back. The hint stays empty while time runs.
FinalsClockView finalsClockView(const finals::FinalsEngineState& state, int countdownRemaining, const QString& countdownLabel)
{
    FinalsClockView view;
    view.stage = finalsStageName(state.stage);
    if (countdownRemaining > 0) {
        view.label = countdownLabel.isEmpty() ? QStringLiteral("TIME") : countdownLabel.toUpper();
        // Minutes are unpadded and seconds have two digits: 250 gives "4:10", 50 gives "0:50" and
        // 9 gives "0:09".
        view.figures = QStringLiteral("%1:%2")
                           .arg(countdownRemaining / 60)
                           .arg(countdownRemaining % 60, 2, 10, QLatin1Char('0'));
        // The last ten seconds, 10 included, turn the tile red.
        view.urgent = countdownRemaining <= 10;
    } else {
        view.label = QStringLiteral("SHOT");
        view.figures = QString::number(state.shotNumber);
        view.hint = finalsWindowRule(state.stage);
    }
    return view;
}

FinalsClockTile::FinalsClockTile(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("finalsClockTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    const auto line = [&](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        return label;
    };
    // The order of these calls is the order of the lines from top to bottom.
    m_label = line("clockLabel");
    m_figures = line("clockFigures");
    m_stage = line("clockStage");
    m_hint = line("clockHint");
    setView(m_view);
}

void FinalsClockTile::setView(const FinalsClockView& view)
{
    m_view = view;
    m_label->setText(view.label);
    m_figures->setText(view.figures);
    m_stage->setText(view.stage);
    m_hint->setText(view.hint);
    m_hint->setVisible(!view.hint.isEmpty());
    restyle(m_label, view.urgent ? QStringLiteral("color: #F85149; font-weight: bold;")
                                       : QStringLiteral("color: #8B949E; font-weight: bold;"));
    restyle(m_figures, view.urgent ? QStringLiteral("color: #F85149;") : QStringLiteral("color: white;"));
    restyle(m_stage, QStringLiteral("color: white;"));
    restyle(m_hint, QStringLiteral("color: #8B949E; font-size: 11px;"));
    restyle(this, view.urgent
            ? QStringLiteral("QFrame#finalsClockTile { background: rgba(248,81,73,0.14); border: 2px solid #F85149;"
                             " border-radius: 8px; }")
            : QStringLiteral("QFrame#finalsClockTile { background: #161B22; border: 1px solid #30363D;"
                             " border-radius: 8px; }"));
    // Comes after the new text and styles, since figures such as "4:10" need more width than a
    // shot number.
    fitFigures();
}

void FinalsClockTile::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitFigures();
}

void FinalsClockTile::fitFigures()
{
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    // Each fit starts from the full size and not from the last result, so the figures can grow
    // again when the tile widens or the text gets shorter.
    double size = 1.6 * metrics.displaySize();
    QFont font = m_figures->font();
    font.setBold(true);
    // The 20 px taken off cover the 8 px margin and a border of up to 2 px on both sides. A tile
    // 220 px wide leaves 200, and a very narrow one still counts as 20.
    const int room = std::max(20, width() - 20);
    // Shrinks until the figures fit the tile.
    for (; size > 8.0; size -= 1.0) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(m_view.figures) <= room) {
            break;
        }
    }
    m_figureSize = size;
    // An unchanged font is left alone, which spares the label a needless update on each tick of
    // the clock.
    if (m_figures->font() != font) {
        shell::setOwnFont(m_figures, font);
    }
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_clock_tile.cpp"
