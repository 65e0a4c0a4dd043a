#pragma once

#include <QObject>

namespace tarvex::target
{

// The pager position of a target display, owned by the display's owner so it
// can move the pager; the display follows it and reports user swipes to it.
class TargetPageController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    int currentPage() const { return m_page; }
    // A display shows this controller's pages.
    bool isAttached() const { return m_attachments > 0; }

    // Moves to page at once; a slide under way ends there.
    void jumpToPage(int page);
    // Moves to page with the displays sliding the pages across; the move lasts until a display
    // reports its slide done (at once when none shows the pages).
    void slideToPage(int page);
    bool isSliding() const { return m_sliding; }
    // A display's slide has come to rest (or the display went during it).
    void finishSlide();

    void attach() { ++m_attachments; }
    void detach() { --m_attachments; }

Q_SIGNALS:
    // Before pageChanged of a slide: the page the displays slide away from.
    void slideStarted(int from, int to);
    void pageChanged(int page);
    void slideFinished();

private:
    int m_page = 0;
    int m_attachments = 0;
    bool m_sliding = false;
};

} // namespace tarvex::target
