#pragma once

#include "modes/academy/module_stage_cards.h"

#include <QFrame>

namespace tarvex::academy
{

// One stage card of a training-module ladder, or one Zirav Ov level card; only an unlocked card
// reacts to a tap.
class ModuleStageCardView : public QFrame
{
    Q_OBJECT

public:
    explicit ModuleStageCardView(const ModuleStageCard& card, QWidget* parent = nullptr);
    explicit ModuleStageCardView(const CatchMeLevelCard& card, QWidget* parent = nullptr);

    bool isTappable() const { return m_tappable; }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void frameFor(int position, bool unlocked, bool emphasised);

    bool m_tappable = false;
};

} // namespace tarvex::academy
