#pragma once

#include "range/scheduling/shooter_picker_filter.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::contest
{

// The sheet's content: a search, the filter rows that can tell the shooters apart, and the list.
class ShooterPicker : public QWidget
{
    Q_OBJECT

public:
    ShooterPicker(ShooterPickerInputs inputs, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    const ShooterPickerFilter& filter() const { return m_filter; }
    void setFilter(ShooterPickerFilter filter);
    const std::optional<ShooterPick>& pick() const { return m_pick; }

    // Settles the event (asking when the player has two or more) and closes with the pick; a
    // dismissed question keeps the picker open.
    QCoro::Task<> pickShooter(competition::MovableShooter shooter);

private:
    void redraw();
    QWidget* chipRow(const QString& label, const QString& name, const QList<std::pair<QString, bool>>& chips,
        const std::function<void(int)>& choose);

    ShooterPickerInputs m_inputs;
    QPointer<shell::ModalOverlay> m_overlay;
    ShooterPickerFilter m_filter;
    std::optional<ShooterPick> m_pick;
    bool m_picking = false;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
};

// Opens the picker as a bottom sheet over context; nothing when it is closed without a pick.
QCoro::Task<std::optional<ShooterPick>> openShooterPicker(QWidget* context, ShooterPickerInputs inputs);

} // namespace tarvex::range::contest
