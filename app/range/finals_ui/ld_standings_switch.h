#pragma once

#include <QToolButton>

namespace tarvex::range::finals_ui
{

// "LD": whether the finalists' lane displays show the standings. Blue when on, red when off.
class LdStandingsSwitch : public QToolButton
{
    Q_OBJECT

public:
    explicit LdStandingsSwitch(bool on, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

Q_SIGNALS:
    void flipped(bool on);

private:
    bool m_on;
};

} // namespace tarvex::range::finals_ui
