#include "target/ui/target_page_controller.h"

namespace tarvex::target
{

void TargetPageController::jumpToPage(int page)
{
    if (page == m_page) {
        return;
    }
    m_page = page;
    Q_EMIT pageChanged(page);
}

} // namespace tarvex::target

#include "moc_target_page_controller.cpp"
