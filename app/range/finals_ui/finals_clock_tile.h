#pragma once

#include "competition/finals/finals_engine_state.h"

#include <QFrame>
#include <QString>

class QLabel;

namespace tarvex::range::finals_ui
{

QString finalsStageName(finals::FinalsStage stage);
// "5 shots / 250 s", ...; empty for the stages without a window.
QString finalsWindowRule(finals::FinalsStage stage);

struct FinalsClockView {
    QString label;
    QString figures;
    QString stage;
    // Only without a countdown.
    QString hint;
    // The last ten seconds of a countdown.
    bool urgent = false;
    bool operator==(const FinalsClockView&) const = default;
};

FinalsClockView finalsClockView(const finals::FinalsEngineState& state, int countdownRemaining, const QString& countdownLabel);

// The console's clock and stage tile.
class FinalsClockTile : public QFrame
{
    Q_OBJECT

public:
    explicit FinalsClockTile(QWidget* parent = nullptr);

    void setView(const FinalsClockView& view);
    const FinalsClockView& view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitFigures();

    FinalsClockView m_view;
    QLabel* m_label;
    QLabel* m_figures;
    QLabel* m_stage;
    QLabel* m_hint;
    double m_figureSize = 32.0;
};

} // namespace tarvex::range::finals_ui
