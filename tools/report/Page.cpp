/*
 * Wraps a Cairo PDF surface and Pango text in a small drawing interface, and builds a bar chart on
 * it. Coordinates are in points from the top left, with y growing downwards; Text returns the
 * height it used so that callers can move their own y on. Pages are not broken automatically: the
 * caller ends a page with NextPage, and Finish ends the last one and closes the file. Cairo keeps
 * errors in its objects, so a failure to open or write the file shows only in the result of
 * Finish.
 */
#include "tools/report/Page.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

#include "tools/report/Texts.h"

namespace peklar::report {

// The context is created from surface_, which therefore has to stay declared before cr_ in the
// class.
PdfDocument::PdfDocument(const std::string& path, const std::string& title)
    : surface_(cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight)),
      cr_(cairo_create(surface_)),
      footer_("PEKLAR · peklar-report · " + title) {
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "peklar-report");
}

PdfDocument::~PdfDocument() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The caller owns the returned layout and must release it with g_object_unref. Text and TextWidth
// both build theirs here, so a measured width matches what is drawn.
PangoLayout* PdfDocument::Layout(std::string_view text, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFontFamily);
  // An absolute size is in page units, so 10 means 10 points; a plain size would be scaled by the
  // font map's resolution.
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  // The layout has taken its own copy of the description.
  pango_font_description_free(font);
  if (style.width > 0) {
    pango_layout_set_width(layout, static_cast<int>(style.width * PANGO_SCALE));
    // Breaks inside a word when it is wider than the line, as a long hash can be.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, style.align);
  // The length is passed because a string_view need not end in a null byte.
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

double PdfDocument::Text(double x, double y, std::string_view text, const TextStyle& style) {
  PangoLayout* layout = Layout(text, style);
  cairo_set_source_rgb(cr_, style.colour.r, style.colour.g, style.colour.b);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  g_object_unref(layout);
  return static_cast<double>(h) / PANGO_SCALE;
}

double PdfDocument::TextWidth(std::string_view text, const TextStyle& style) {
  PangoLayout* layout = Layout(text, style);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  g_object_unref(layout);
  return static_cast<double>(w) / PANGO_SCALE;
}

double PdfDocument::Heading(std::string_view title, std::string_view subtitle) {
  double y = kMargin;
  y += Text(kMargin, y, title, TextStyle{18, true});
  y += Text(kMargin, y, subtitle, TextStyle{10, false, kGrey});
  y += 12;
  Line(kMargin, y, kPageWidth - kMargin, y);
  return y + 10;
}

void PdfDocument::Line(double x0, double y0, double x1, double y1, Colour colour, double width) {
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  cairo_set_line_width(cr_, width);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_stroke(cr_);
}

void PdfDocument::Box(double x, double y, double w, double h, Colour colour, bool filled) {
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  cairo_rectangle(cr_, x, y, w, h);
  if (filled) {
    cairo_fill(cr_);
  } else {
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
  }
}

void PdfDocument::NextPage() {
  const TextStyle foot{7.5, false, kGrey, kPageWidth - 2 * kMargin, PANGO_ALIGN_LEFT};
  // The foot is drawn before cairo_show_page, which emits the page and leaves a blank one. It sits
  // 32 points from the lower edge, inside the 50-point margin.
  Text(kMargin, kPageHeight - 32,
       footer_ + " · 第 " + std::to_string(page_) + " 页 page " + std::to_string(page_), foot);
  cairo_show_page(cr_);
  ++page_;
}

bool PdfDocument::Finish() {
  // Ends the page in progress, so a caller that has just called NextPage would get an extra page
  // holding only a foot.
  NextPage();
  cairo_surface_finish(surface_);
  // Read after finishing, as that is when the last of the file is written.
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

// Needs high above low, a positive tick and a labelEvery other than 0, as these are used as
// divisors or as the loop's step. The plot leaves 34 points on the left for tick labels and 22
// below for bar and axis labels.
void DrawBarChart(PdfDocument& pdf, const BarChart& chart, double x, double y, double w, double h) {
  const TextStyle titleStyle{10, true};
  const TextStyle small{7};
  y += pdf.Text(x, y, chart.title, titleStyle) + 4;
  h -= 18;
  const double axisX = x + 34, plotW = w - 34, plotH = h - 22;
  // Values outside the axis are pinned to its end, so a bar cannot leave the plot.
  const auto yOf = [&](double v) {
    return y + plotH -
           (std::clamp(v, chart.low, chart.high) - chart.low) / (chart.high - chart.low) * plotH;
  };
  // Ticks and grid lines.
  for (double v = chart.low; v <= chart.high + 1e-9; v += chart.tick) {
    pdf.Line(axisX, yOf(v), axisX + plotW, yOf(v), {0.85, 0.85, 0.85}, 0.4);
    const std::string label = Fixed(v, chart.tickDecimals);
    pdf.Text(axisX - 4 - pdf.TextWidth(label, small), yOf(v) - 5, label, small);
  }
  pdf.Line(axisX, y, axisX, y + plotH);
  // The base line lies at zero when the axis goes below it, so negative bars hang down from it;
  // otherwise at the bottom.
  pdf.Line(axisX, yOf(std::max(chart.low, 0.0)), axisX + plotW, yOf(std::max(chart.low, 0.0)));
  const std::size_t n = chart.values.size();
  // Also true of an empty list, which gets the same message.
  if (std::none_of(chart.values.begin(), chart.values.end(),
                   [](const auto& v) { return v.has_value(); })) {
    pdf.Text(axisX + 10, y + plotH / 2 - 8, "无可计算的值 no value can be computed",
             TextStyle{9, false, kGrey});
  }
  const double slot = plotW / static_cast<double>(std::max<std::size_t>(n, 1));
  for (std::size_t i = 0; i < n; ++i) {
    const double left = axisX + slot * static_cast<double>(i) + slot * 0.15;
    if (chart.values[i]) {
      const double base = yOf(std::max(chart.low, 0.0)), top = yOf(*chart.values[i]);
      const Colour c = i < chart.colours.size() ? chart.colours[i] : kBarColour;
      // The minimum height of 0.6 keeps a value of zero visible, unlike a missing one, which has
      // no bar.
      pdf.Box(left, std::min(base, top), slot * 0.7, std::max(std::fabs(base - top), 0.6), c, true);
    }
    if (i < chart.labels.size() && i % static_cast<std::size_t>(chart.labelEvery) == 0) {
      const double lw = pdf.TextWidth(chart.labels[i], small);
      // The bar is 0.7 of a slot wide, so left + 0.35 slot is its middle, on which the label is
      // centred.
      pdf.Text(left + slot * 0.35 - lw / 2, y + plotH + 3, chart.labels[i], small);
    }
  }
  pdf.Text(axisX, y + plotH + 12, chart.valueLabel, TextStyle{7, false, kGrey});
}

}  // namespace peklar::report
