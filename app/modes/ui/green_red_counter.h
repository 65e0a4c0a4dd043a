#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::modes
{

// The GREEN and RED shot counts of a VE Divodavodo run.
class GreenRedCounter : public QWidget
{
    Q_OBJECT

public:
    explicit GreenRedCounter(QWidget* parent = nullptr);

    void setCounts(int green, int red);
    // The face the counts are drawn on: their green and red kept readable there.
    void setFace(const QColor& face);
    int green() const { return m_green; }
    int red() const { return m_red; }

private:
    QLabel* m_greenLabel = nullptr;
    QLabel* m_redLabel = nullptr;
    int m_green = 0;
    int m_red = 0;
};

} // namespace tarvex::modes
