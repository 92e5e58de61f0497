#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A PDF document of A4 pages drawn with Cairo, its texts laid out by Pango in a CJK font.
namespace peklar::report {

inline constexpr double kPageWidth = 595.28;  // A4 in points
inline constexpr double kPageHeight = 841.89;
inline constexpr double kMargin = 50;
inline constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

struct Colour {
  double r, g, b;
};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kGrey{0.45, 0.45, 0.45};
inline constexpr Colour kRightColour{0.18, 0.55, 0.25};
inline constexpr Colour kWrongColour{0.80, 0.20, 0.15};
inline constexpr Colour kBarColour{0.20, 0.40, 0.70};
inline constexpr Colour kWarningColour{0.70, 0.10, 0.05};

struct TextStyle {
  double size = 10;
  bool bold = false;
  Colour colour = kBlack;
  double width = 0;  // wrap at this width; 0: one line
  PangoAlignment align = PANGO_ALIGN_LEFT;
};

class PdfDocument {
 public:
  PdfDocument(const std::string& path, const std::string& title);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  cairo_t* cr() { return cr_; }
  // Draws a text with its top-left corner (or its box's, when it wraps) at (x, y); returns its
  // height.
  double Text(double x, double y, std::string_view text, const TextStyle& style = {});
  double TextWidth(std::string_view text, const TextStyle& style = {});
  // The title and subtitle at the top of a first page, ruled off; returns where the page goes on.
  double Heading(std::string_view title, std::string_view subtitle);
  void Line(double x0, double y0, double x1, double y1, Colour colour = kBlack, double width = 0.5);
  void Box(double x, double y, double w, double h, Colour colour, bool filled);
  // The page's foot: the program, the page number.
  void NextPage();
  // Finishes the file; false when Cairo could not write it.
  bool Finish();

 private:
  PangoLayout* Layout(std::string_view text, const TextStyle& style);
  cairo_surface_t* surface_;
  cairo_t* cr_;
  int page_ = 1;
  std::string footer_;
};

// A bar chart in the box (x, y, w, h): one bar per value (none drawn for a missing one), the
// labels under the bars (every `labelEvery`-th), a value axis from `low` to `high` with its
// ticks, a title above and an axis label. A value is drawn in colours[i] when given.
struct BarChart {
  std::string title;
  std::string valueLabel;
  std::vector<std::optional<double>> values;
  std::vector<std::string> labels;
  std::vector<Colour> colours;
  double low = 0, high = 1, tick = 0.25;
  int tickDecimals = 2;
  int labelEvery = 1;
};
void DrawBarChart(PdfDocument& pdf, const BarChart& chart, double x, double y, double w, double h);

}  // namespace peklar::report
