#pragma once

#include "range/lane_tools/hardware_swap.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range
{

// "Replace Machine — <lane>": the targets no connected lane uses, then the swap's progress and its
// outcome. It cannot be closed by a tap outside, nor at all while connecting or restoring.
class ReplaceMachineDialog : public QWidget
{
    Q_OBJECT

public:
    ReplaceMachineDialog(HardwareSwapInputs inputs, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    static shell::ModalOverlay* open(QWidget* context, HardwareSwapInputs inputs);
    // True after DONE, false after CANCEL or CLOSE.
    static QCoro::Task<bool> ask(QWidget* context, HardwareSwapInputs inputs);

    HardwareSwap& swap() { return m_swap; }

private:
    void redraw();
    void rebuildTargets();
    void finish(bool done);

    HardwareSwap m_swap;
    QPointer<shell::ModalOverlay> m_overlay;
    QLabel* m_titleSign;
    QLabel* m_title;
    QStackedWidget* m_pages;
    QLabel* m_currentSign;
    QLabel* m_current;
    QLabel* m_shots;
    QLabel* m_shooter;
    QPushButton* m_rescan;
    QProgressBar* m_scanning;
    QWidget* m_targetList;
    QVBoxLayout* m_targetColumn;
    QLabel* m_noTargets;
    QPushButton* m_swapButton;
    QProgressBar* m_progress;
    QLabel* m_progressText;
    QLabel* m_completeText;
    QLabel* m_failedText;
};

} // namespace tarvex::range
