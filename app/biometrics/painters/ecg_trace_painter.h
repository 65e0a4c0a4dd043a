#pragma once

#include <QSizeF>

#include <deque>

class QPainter;

namespace tarvex::biometrics
{

// The moving ECG of the live panel, read from the band's display buffer at each paint.
class EcgTracePainter
{
public:
    explicit EcgTracePainter(const std::deque<double>& buffer);

    void paint(QPainter& painter, QSizeF size) const;
    // The buffer moves on without a new painter.
    bool shouldRepaint(const EcgTracePainter&) const { return true; }

private:
    const std::deque<double>& m_buffer;
};

} // namespace tarvex::biometrics
