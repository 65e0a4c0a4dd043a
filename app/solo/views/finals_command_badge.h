#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::solo
{

// The range command of an ISSF final over the target: "LOAD" on amber, then
// "START" on green; nothing in sighting, after the final or between commands.
// It only shows: the finals controller gives the commands.
class FinalsCommandBadge : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool loadActive = false;
        bool startGiven = false;
        // The finals phase is sighting or completed.
        bool quietPhase = true;
    };

    explicit FinalsCommandBadge(QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    // "LOAD", "START" or empty.
    QString text() const;

private:
    QLabel* m_label;
};

} // namespace tarvex::solo
