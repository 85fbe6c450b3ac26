/*
 * Moves the flow's cursor to a following page, reusing pages that already exist after the current
 * one, and breaks before blocks that must stay whole.
 */
#include "pdf/page_flow.hpp"

namespace bativa::core::pdf {

PageFlow::PageFlow(PdfDocument& document, double top, double bottom)
    : m_document(document), m_top(top), m_bottom(bottom), m_y(top) {}

void PageFlow::new_page() {
    if (m_document.current_page() + 1 < m_document.page_count())
        m_document.select_page(m_document.current_page() + 1);
    else
        m_document.add_page();
    m_y = m_top;
}

bool PageFlow::keep_together(double height) {
    // At the top of a page a new page would give no more room, so a block taller than a page is
    // left to overflow instead of breaking pages endlessly.
    if (height <= room() || at_top()) return false;
    new_page();
    return true;
}

}  // namespace bativa::core::pdf
