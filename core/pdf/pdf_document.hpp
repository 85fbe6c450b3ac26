#pragma once
// A PDF document of A4 pages drawn with text in the Roboto faces (the characters they
// lack in the fallback font), filled rectangles, lines and images. Coordinates are points
// from the top-left corner of the page, y growing downwards. finish() writes the file:
// only the glyphs used are embedded, every stream is Flate-compressed, and text can be
// searched and copied.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_image.hpp"
#include "pdf/pdf_types.hpp"
#include "pdf/text_measure.hpp"

namespace bativa::core::pdf {

class PdfDocument {
public:
    // A document with one empty A4 page in the orientation.
    explicit PdfDocument(PageOrientation orientation);
    ~PdfDocument();
    PdfDocument(PdfDocument&&) noexcept;
    PdfDocument& operator=(PdfDocument&&) noexcept;

    double page_width() const;   // 595.28 portrait, 841.89 landscape
    double page_height() const;  // 841.89 portrait, 595.28 landscape

    const TextMeasure& fonts() const;

    // Adds a page after the last one and draws on it from now on.
    void add_page();
    int page_count() const;
    // Draws on page `index` (0 to page_count() - 1) from now on.
    void select_page(int index);
    int current_page() const;

    void fill_rect(double x, double y, double width, double height, Rgb color);
    // A straight line of `width` points, butt ends.
    void line(double x1, double y1, double x2, double y2, double width, Rgb color);
    // One line of text whose baseline is at `baseline`, starting at x.
    void text(double x, double baseline, std::string_view text, FontFace face, double size, Rgb color);
    // One line of text aligned inside [x, x + width].
    void text_in(double x, double width, double baseline, std::string_view text, FontFace face, double size,
                 Rgb color, Align align);

    // Registers an image and returns its handle (images are stored once however often drawn).
    int add_image(PdfImage image);
    // Draws the image stretched to the box; use fit_into() to keep its proportions.
    void image(int handle, double x, double y, double width, double height);
    // Pixel size of a registered image.
    Size image_size(int handle) const;

    // The document title of the file's properties.
    void set_title(std::string_view title);

    // The PDF file (version 1.7).
    std::vector<std::uint8_t> finish() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Appends a number with at most 3 decimals and no exponent ("12", "-0.5", "595.28").
void append_pdf_number(std::string& out, double value);

}  // namespace bativa::core::pdf
