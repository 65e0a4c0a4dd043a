#pragma once

#include <QAbstractButton>

namespace tarvex::solo
{

// A small on/off switch: a pill with a knob, blue while on.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(bool on, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvex::solo
