#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

#include <deque>
#include <functional>

class QPainter;

namespace tarvex::biometrics
{

// A live trace drawn as strokeLiveTrace draws it, kept as a picture between frames. While the
// buffer slides by a few values at its full length, the picture moves left by their width and only
// the new values are stroked at its right end; everything else (a new size, a new scale, a buffer
// that grows, shrinks or was replaced) strokes the whole trace again. Stroking the whole of a long
// trace with round joins on every frame is what a live panel cannot afford.
class ScrollingTrace
{
public:
    using YOf = std::function<double(double value)>;

    // revision counts the values pushed into the buffer so far (a clear moves it too); scale is what
    // yOf depends on besides the height, so a new one draws everything again.
    void paint(QPainter& painter, QSizeF size, const std::deque<double>& buffer, quint64 revision, double scale,
        const YOf& yOf, const QColor& colour, double width);

    int wholeStrokes() const { return m_wholeStrokes; }
    int scrolledFrames() const { return m_scrolledFrames; }
    // How far the picture stands from the exact places of the values (within half a device pixel).
    double offset() const { return m_offset; }

private:
    void strokeWhole(QSizeF size, const std::deque<double>& buffer, const YOf& yOf, const QColor& colour, double width);
    bool scroll(QSizeF size, const std::deque<double>& buffer, quint64 added, const YOf& yOf, const QColor& colour,
        double width);

    QImage m_picture;
    QSizeF m_size;
    double m_ratio = 0.0;
    double m_scale = 0.0;
    QColor m_colour;
    double m_width = 0.0;
    std::size_t m_count = 0;
    quint64 m_revision = 0;
    // Where the picture stands against the exact places of the values, in device pixels: the picture
    // moves by whole pixels, the values by a fraction of one each.
    double m_offset = 0.0;
    int m_wholeStrokes = 0;
    int m_scrolledFrames = 0;
};

} // namespace tarvex::biometrics
