/*
 * Steps through report pages by call or arrow key. The page number changes at once, while the
 * animated position follows it and reports its progress through positionChanged.
 */
#include "analysis/ui/report_pager.h"

#include "shell/ui/animated_value.h"
#include "shell/ui/real_time_ticker.h"

#include <QKeyEvent>

#include <algorithm>

namespace tarvex::analysis
{

// Creates its own ticker when none is given. The count is at least 1, so page 0 always exists.
ReportPager::ReportPager(int pageCount, shell::FrameTicker* ticker, QObject* parent)
    : QObject(parent)
    , m_pageCount(std::max(pageCount, 1))
    , m_position(new shell::AnimatedValue(ticker ? ticker : new shell::RealTimeTicker(this), kPageAnimationMs,
          shell::curves::easeInOut, 0.0, this))
{
    connect(m_position, &shell::AnimatedValue::valueChanged, this, &ReportPager::positionChanged);
}

void ReportPager::setPageCount(int pageCount)
{
    m_pageCount = std::max(pageCount, 1);
    if (m_currentPage > m_pageCount - 1) {
        m_currentPage = m_pageCount - 1;
        // Jumps without animation, as the old page is gone: on page 4, shrinking to 3 pages lands
        // on page 2.
        m_position->jumpTo(m_currentPage);
        Q_EMIT currentPageChanged(m_currentPage);
    }
}

double ReportPager::position() const
{
    return m_position->value();
}

bool ReportPager::showNextReportPage()
{
    if (m_currentPage >= m_pageCount - 1) {
        return false;
    }
    moveTo(m_currentPage + 1);
    return true;
}

bool ReportPager::showPreviousReportPage()
{
    if (m_currentPage <= 0) {
        return false;
    }
    moveTo(m_currentPage - 1);
    return true;
}

// Arrow keys count as handled even at the first or last page, where nothing moves.
bool ReportPager::handleKeyEvent(QEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Left) {
        showPreviousReportPage();
        return true;
    }
    if (key->key() == Qt::Key_Right) {
        showNextReportPage();
        return true;
    }
    return false;
}

// Does no range check; callers test the bounds first.
void ReportPager::moveTo(int page)
{
    m_currentPage = page;
    m_position->setTarget(page);
    Q_EMIT currentPageChanged(page);
}

} // namespace tarvex::analysis

#include "moc_report_pager.cpp"
