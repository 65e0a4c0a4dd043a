#pragma once

#include <QSizeF>

#include <QtGlobal>

#include <deque>
#include <memory>

class QPainter;

namespace tarvex::biometrics
{

class ScrollingTrace;

// The moving ECG of the live panel, read from the band's display buffer at each paint.
class EcgTracePainter
{
public:
    explicit EcgTracePainter(const std::deque<double>& buffer);
    // The same trace kept as a picture between frames, moved on by the values the revision (the
    // count of values pushed) says came since; a copy of the painter shares its picture.
    EcgTracePainter(const std::deque<double>& buffer, const quint64& revision);

    void paint(QPainter& painter, QSizeF size) const;
    // The buffer moves on without a new painter.
    bool shouldRepaint(const EcgTracePainter&) const { return true; }

    // The picture of the last frame; none for a painter that strokes every frame.
    const ScrollingTrace* kept() const { return m_kept.get(); }

private:
    const std::deque<double>& m_buffer;
    const quint64* m_revision = nullptr;
    std::shared_ptr<ScrollingTrace> m_kept;
};

} // namespace tarvex::biometrics
