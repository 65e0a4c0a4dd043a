#pragma once

#include <QSizeF>

#include <QtGlobal>

#include <deque>
#include <memory>

class QPainter;

namespace tarvex::biometrics
{

class ScrollingTrace;

// The moving trigger envelope of the live panel, grey while the trigger signal is still calibrating.
class EmgTracePainter
{
public:
    EmgTracePainter(const std::deque<double>& buffer, bool dim);
    // The same trace kept as a picture between frames (see EcgTracePainter); a copy shares it.
    EmgTracePainter(const std::deque<double>& buffer, bool dim, const quint64& revision);
    // Another painter over the same picture, for the trace grey or not.
    EmgTracePainter withDim(bool dim) const;

    void paint(QPainter& painter, QSizeF size) const;
    // The buffer moves on without a new painter.
    bool shouldRepaint(const EmgTracePainter&) const { return true; }

    const ScrollingTrace* kept() const { return m_kept.get(); }

private:
    const std::deque<double>& m_buffer;
    bool m_dim;
    const quint64* m_revision = nullptr;
    std::shared_ptr<ScrollingTrace> m_kept;
};

} // namespace tarvex::biometrics
