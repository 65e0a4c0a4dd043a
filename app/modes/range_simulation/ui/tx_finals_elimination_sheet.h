#pragma once

#include <QWidget>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

// The sheet a real shooter's elimination raises: keep watching, or go to the final report. It
// closes only through its two buttons, with kContinueWatching or kSkipToReport.
class TxFinalsEliminationSheet : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kContinueWatching = 0;
    static constexpr int kSkipToReport = 1;

    TxFinalsEliminationSheet(const QString& name, int finalRank, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    static QString headline(const QString& name, int finalRank);
    static shell::ModalOverlay* open(QWidget* context, const QString& name, int finalRank);

protected:
    // Presses stay on the sheet: a drag on it would otherwise swipe it away.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace tarvex::simulation
