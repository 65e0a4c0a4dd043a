#pragma once

#include <QSizeF>

#include <deque>

class QPainter;

namespace tarvex::biometrics
{

// The moving trigger envelope of the live panel, grey while the trigger signal is still calibrating.
class EmgTracePainter
{
public:
    EmgTracePainter(const std::deque<double>& buffer, bool dim);

    void paint(QPainter& painter, QSizeF size) const;
    // The buffer moves on without a new painter.
    bool shouldRepaint(const EmgTracePainter&) const { return true; }

private:
    const std::deque<double>& m_buffer;
    bool m_dim;
};

} // namespace tarvex::biometrics
