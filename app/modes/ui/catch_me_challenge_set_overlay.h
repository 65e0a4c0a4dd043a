#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tarvex::modes
{

class SoloCatchMe;

// Covers the lane's shooting view once the ghost has fired: the ghost's total against the target,
// the shots left to catch up, and START, which hands the lane to the shooter.
class CatchMeChallengeSetOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit CatchMeChallengeSetOverlay(SoloCatchMe& run, QWidget* parent = nullptr);

    // False, and nothing drawn, while the run is gone.
    bool refresh();
    QString scoreText() const;
    QString catchUpText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SoloCatchMe& m_run;
    QWidget* m_card;
    QLabel* m_score;
    QLabel* m_catchUp;
    QPushButton* m_start;
};

} // namespace tarvex::modes
