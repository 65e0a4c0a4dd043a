/*
 * Keeps the page number and slide state, storing each new value before its signal so that slots
 * read the new one.
 */
#include "target/ui/target_page_controller.h"

namespace tarvex::target
{

void TargetPageController::jumpToPage(int page)
{
    finishSlide();
    if (page == m_page) {
        return;
    }
    m_page = page;
    Q_EMIT pageChanged(page);
}

void TargetPageController::slideToPage(int page)
{
    // Returns before finishSlide, so asking again for the page being slid to leaves that slide
    // running, whereas jumpToPage ends it.
    if (page == m_page) {
        return;
    }
    finishSlide();
    const int from = m_page;
    m_page = page;
    m_sliding = isAttached();
    if (m_sliding) {
        Q_EMIT slideStarted(from, page);
    }
    Q_EMIT pageChanged(page);
}

void TargetPageController::finishSlide()
{
    if (!m_sliding) {
        return;
    }
    m_sliding = false;
    Q_EMIT slideFinished();
}

} // namespace tarvex::target

#include "moc_target_page_controller.cpp"
