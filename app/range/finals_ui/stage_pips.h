#pragma once

#include "range/finals_ui/lane_target_model.h"

#include <QList>
#include <QWidget>

namespace tarvex::range::finals_ui
{

// One small circle per shot of the open stage: green fired, red DNF, grey outline not fired yet.
// Each pip is a child named "pip_<stage>_<index>" with its mark in the "mark" property.
class StagePips : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPipSize = 7;

    explicit StagePips(QWidget* parent = nullptr);

    void setPips(finals::FinalsStage stage, const QList<PipMark>& marks);
    const QList<PipMark>& marks() const { return m_marks; }
    QString keyAt(int index) const;

private:
    finals::FinalsStage m_stage = finals::FinalsStage::setup;
    QList<PipMark> m_marks;
    QList<QWidget*> m_pips;
};

} // namespace tarvex::range::finals_ui
