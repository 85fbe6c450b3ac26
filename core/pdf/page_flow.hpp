#pragma once
// A vertical cursor running down the pages of a document between a top and a bottom
// limit, starting new pages when content does not fit.
#include "pdf/pdf_document.hpp"

namespace bativa::core::pdf {

class PageFlow {
public:
    // Content goes from `top` to `bottom` (points from the page's top edge) on every page.
    PageFlow(PdfDocument& document, double top, double bottom);

    double y() const { return m_y; }
    double top() const { return m_top; }
    double bottom() const { return m_bottom; }
    // Space left below the cursor on this page.
    double room() const { return m_bottom - m_y; }
    // Space of an empty page.
    double page_room() const { return m_bottom - m_top; }
    bool at_top() const { return m_y <= m_top; }

    void advance(double dy) { m_y += dy; }
    void move_to(double y) { m_y = y; }

    // Goes on to the next page (adding it when the cursor is on the last one), cursor at the top.
    void new_page();

    // Makes room for a block of `height` points that must not be split: starts a new page
    // when it does not fit below the cursor and the cursor is not already at the top.
    // True when a new page was started.
    bool keep_together(double height);

    PdfDocument& document() { return m_document; }

private:
    PdfDocument& m_document;
    double m_top;
    double m_bottom;
    double m_y;
};

}  // namespace bativa::core::pdf
