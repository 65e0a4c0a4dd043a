#pragma once

#include "competition/finals/finals_engine_state.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::finals_ui
{

struct FinalsTransferChoice {
    int fromLane = 0;
    int toLane = 0;
};

// The connected lanes no finalist (eliminated ones included) is on, ascending.
QList<int> finalsSpareLanes(const finals::FinalsEngineState& state, const QList<int>& connectedLanes);

// "Transfer finalist to a new lane": which finalist moves to which lane. The service decides
// whether the move is allowed; the spare chips only help.
class FinalsTransferDialog : public QWidget
{
    Q_OBJECT

public:
    FinalsTransferDialog(const finals::FinalsEngineState& state, const QList<int>& spares, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    // None on Cancel, an empty or non-numeric lane, or with no finalist still in.
    static QCoro::Task<std::optional<FinalsTransferChoice>> ask(
        QWidget* context, finals::FinalsEngineState state, QList<int> spares);

private:
    void refreshChips();

    shell::ModalOverlay* m_overlay;
    QComboBox* m_finalist;
    QLineEdit* m_lane;
    QList<QToolButton*> m_chips;
};

} // namespace tarvex::range::finals_ui
