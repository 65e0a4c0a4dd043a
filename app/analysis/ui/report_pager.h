#pragma once

#include <QObject>

class QEvent;

namespace tarvex::shell
{
class AnimatedValue;
class FrameTicker;
} // namespace tarvex::shell

namespace tarvex::analysis
{

// The paging of the match report: one page on or back within the page count, eased over 300 ms;
// the left and right arrow keys page on key-down only.
class ReportPager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageAnimationMs = 300;

    // ticker: the frame clock of the animation; a real-time one when null.
    explicit ReportPager(int pageCount, shell::FrameTicker* ticker = nullptr, QObject* parent = nullptr);

    int pageCount() const { return m_pageCount; }
    void setPageCount(int pageCount);
    int currentPage() const { return m_currentPage; }
    // The shown position in pages, between two pages while it moves.
    double position() const;

    // Each answers whether the page changed.
    bool showNextReportPage();
    bool showPreviousReportPage();
    // The report's key handling: true when the event was an arrow key-down it paged on.
    bool handleKeyEvent(QEvent* event);

Q_SIGNALS:
    void currentPageChanged(int page);
    void positionChanged(double position);

private:
    void moveTo(int page);

    int m_pageCount;
    int m_currentPage = 0;
    shell::AnimatedValue* m_position;
};

} // namespace tarvex::analysis
