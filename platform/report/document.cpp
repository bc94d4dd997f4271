/*
 * Draws a laid-out report Document with cairo, either as PDF bytes or as a grey raster of one
 * page. A Document holds pages of text, line, box and picture items placed in twips. Both outputs
 * go through DrawPage, which first frames each picture that does not load as a PNG file and then
 * draws the items in order, the loaded pictures in their place. Text placement uses the metrics of
 * the fonts module, and TextBottom uses the same metrics to give where a text item ends. Document
 * also finds items by control name and dumps one line per item for comparing layouts.
 */
#include "platform/report/document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/automation/error.h"
#include "platform/files/textfile.h"
#include "platform/report/fonts.h"

namespace pelmar::report {
namespace {

// A twip is 1/20 point and cairo's PDF surface works in points, so every coordinate is multiplied
// by this.
constexpr double kPointsPerTwip = 1.0 / 20.0;

// This is cairo's write callback; it appends each chunk to the std::string given as closure, so
// the whole PDF collects in memory.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Dump needs each text on one line inside its quotes, so CR is dropped, LF becomes \n, and quotes
// and backslashes get a backslash before them.
void Escape(std::string& out, BStrView text) {
  for (char c : ToUtf8(text)) {
    if (c == '\r') continue;
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += '\\', out += c;
    else out += c;
  }
}

void DrawText(cairo_t* cr, const PageItem& item) {
  const fonts::Metrics m = fonts::MetricsOf(item.font);
  cairo_set_font_face(cr, fonts::FaceOf(item.font));
  cairo_set_font_size(cr, item.font.size);
  // y is the item's top; the first baseline lies one ascent below it and each further line one
  // lineHeight lower.
  double baseline = item.y + m.ascent;
  for (const BStr& line : item.lines) {
    // Empty lines draw nothing but still take up their line height.
    if (!line.empty()) {
      const double width = fonts::TextWidth(item.font, line);
      double x = item.x;
      // Alignment uses the measured width: with an item 1000 twips wide and text 400 wide, right
      // alignment starts at x + 600 and center at x + 300.
      if (item.align == Align::Right) x = item.x + item.width - width;
      else if (item.align == Align::Center) x = item.x + (item.width - width) / 2;
      const std::string utf8 = ToUtf8(line);
      cairo_move_to(cr, x * kPointsPerTwip, baseline * kPointsPerTwip);
      cairo_show_text(cr, utf8.c_str());
      if (item.font.underline) {
        // The underline is 1/15 of the font size thick and lies half a descent below the baseline.
        cairo_set_line_width(cr, item.font.size / 15);
        cairo_move_to(cr, x * kPointsPerTwip, (baseline + m.descent / 2) * kPointsPerTwip);
        cairo_rel_line_to(cr, width * kPointsPerTwip, 0);
        cairo_stroke(cr);
      }
    }
    baseline += m.lineHeight;
  }
  if (item.border) {
    // The border is 0.75 pt wide and outlines the item's whole box, not just the text.
    cairo_set_line_width(cr, 0.75);
    cairo_rectangle(cr, item.x * kPointsPerTwip, item.y * kPointsPerTwip, item.width * kPointsPerTwip,
                    item.height * kPointsPerTwip);
    cairo_stroke(cr);
  }
}

// The picture of an item when its resource is a PNG file that loads; nullptr otherwise.
cairo_surface_t* LoadPicture(const PageItem& item) {
  const std::string file = ToUtf8(item.picture);
  // Only names ending in lower-case .png with something before it are tried; any other name counts
  // as a missing picture.
  if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".png") != 0) return nullptr;
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  // A surface in error or of zero size is destroyed here, so callers get either a usable surface
  // or nullptr.
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) > 0 &&
      cairo_image_surface_get_height(png) > 0)
    return png;
  cairo_surface_destroy(png);
  return nullptr;
}

void DrawPicture(cairo_t* cr, const PageItem& item, cairo_surface_t* png) {
  cairo_save(cr);
  cairo_translate(cr, item.x * kPointsPerTwip, item.y * kPointsPerTwip);
  // Dividing the box size by the pixel size stretches the image to fill the item's box exactly,
  // without keeping its aspect ratio.
  cairo_scale(cr, item.width * kPointsPerTwip / cairo_image_surface_get_width(png),
              item.height * kPointsPerTwip / cairo_image_surface_get_height(png));
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  // Restoring drops the translation, the scale and the image source, so later items are drawn in
  // page coordinates and in the previous colour.
  cairo_restore(cr);
}

// Where a picture is missing (a placeholder text, or a file that does not load): a thin light
// frame of its place and nothing in it, drawn before the page's other items so that it lies behind
// the texts and lines over that place.
constexpr double kMissingPictureShade = 0.8;

void DrawMissingPicture(cairo_t* cr, const PageItem& item) {
  cairo_save(cr);
  // Light grey instead of black; the surrounding save and restore bring the previous source back
  // for the items drawn afterwards.
  cairo_set_source_rgb(cr, kMissingPictureShade, kMissingPictureShade, kMissingPictureShade);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, item.x * kPointsPerTwip, item.y * kPointsPerTwip, item.width * kPointsPerTwip,
                  item.height * kPointsPerTwip);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawItem(cairo_t* cr, const PageItem& item) {
  switch (item.kind) {
    case PageItem::Kind::Text: DrawText(cr, item); break;
    case PageItem::Kind::Line:
      cairo_set_line_width(cr, std::max(item.weight, 1) * kPointsPerTwip);
      cairo_move_to(cr, item.x * kPointsPerTwip, item.y * kPointsPerTwip);
      // The line runs from (x, y) to (x + width, y + height), so a height of 0 gives a horizontal
      // line.
      cairo_line_to(cr, (item.x + item.width) * kPointsPerTwip, (item.y + item.height) * kPointsPerTwip);
      cairo_stroke(cr);
      break;
    case PageItem::Kind::Box:
      cairo_rectangle(cr, item.x * kPointsPerTwip, item.y * kPointsPerTwip, item.width * kPointsPerTwip,
                      item.height * kPointsPerTwip);
      if (item.fill != Fill::None) {
        // Black fills at 0 and any other fill at light grey 0.85; fill_preserve keeps the path so
        // the outline is stroked over the fill in black again.
        const double shade = item.fill == Fill::Black ? 0.0 : 0.85;
        cairo_set_source_rgb(cr, shade, shade, shade);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
      }
      cairo_set_line_width(cr, std::max(item.weight, 1) * kPointsPerTwip);
      cairo_stroke(cr);
      break;
    case PageItem::Kind::Picture: break;  // DrawPage draws them
  }
}

// One page: the missing pictures' frames first, then the items in their order, each picture that
// loads where it stands.
void DrawPage(cairo_t* cr, const Page& page) {
  // One slot per item, so each surface loaded in the first pass is drawn and destroyed in the
  // second pass at its own item's place.
  std::vector<cairo_surface_t*> pictures(page.items.size(), nullptr);
  for (size_t i = 0; i < page.items.size(); ++i) {
    if (page.items[i].kind != PageItem::Kind::Picture) continue;
    pictures[i] = LoadPicture(page.items[i]);
    if (!pictures[i]) DrawMissingPicture(cr, page.items[i]);
  }
  for (size_t i = 0; i < page.items.size(); ++i) {
    if (pictures[i]) {
      DrawPicture(cr, page.items[i], pictures[i]);
      cairo_surface_destroy(pictures[i]);
    } else {
      DrawItem(cr, page.items[i]);
    }
  }
}

}  // namespace

double TextBottom(const Font& font, size_t lines, double top) {
  // n lines end at the top plus n − 1 line heights plus the last line's ascent and descent: with 3
  // lines, lineHeight 240, ascent 180 and descent 50, that is top + 480 + 230 = top + 710.
  if (lines == 0) return top;
  const fonts::Metrics m = fonts::MetricsOf(font);
  return top + static_cast<double>(lines - 1) * m.lineHeight + m.ascent + m.descent;
}

double TextBottom(const PageItem& item) { return TextBottom(item.font, item.lines.size(), item.y); }

BStr PageItem::Text() const {
  BStr out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Lines are joined with CR LF and no line end follows the last one.
    if (i) out += u"\r\n";
    out += lines[i];
  }
  return out;
}

// Pages and items are searched in order and the first item with that control name is returned;
// FindAll gives every match.
const PageItem* Document::Find(BStrView control) const {
  for (const auto& page : pages)
    for (const auto& item : page.items)
      if (item.control == control) return &item;
  return nullptr;
}

std::vector<const PageItem*> Document::FindAll(BStrView control) const {
  std::vector<const PageItem*> out;
  for (const auto& page : pages)
    for (const auto& item : page.items)
      if (item.control == control) out.push_back(&item);
  return out;
}

// Items are matched by address, so only pointers into this document's pages find a page, numbered
// from 1; any other pointer gives 0.
int Document::PageOf(const PageItem* item) const {
  for (size_t p = 0; p < pages.size(); ++p)
    for (const auto& i : pages[p].items)
      if (&i == item) return static_cast<int>(p + 1);
  return 0;
}

std::string Document::Dump() const {
  // The kind's integer value indexes this array, so its order has to follow PageItem::Kind.
  static const char* kinds[] = {"text", "line", "box", "picture"};
  std::string out;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const auto& item : pages[p].items) {
      // Each item gives one line: the page number, section.control, the kind, then x, y, width and
      // height as to_string writes them.
      out += std::to_string(p + 1) + ' ' + ToUtf8(item.section) + '.' + ToUtf8(item.control) + ' ' +
             kinds[static_cast<int>(item.kind)] + ' ' + std::to_string(item.x) + ' ' + std::to_string(item.y) + ' ' +
             std::to_string(item.width) + ' ' + std::to_string(item.height);
      if (item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Picture) {
        out += " \"";
        // Texts and picture names are added in quotes; lines and boxes end after their geometry.
        Escape(out, item.kind == PageItem::Kind::Text ? item.Text() : item.picture);
        out += '"';
      }
      out += '\n';
    }
  }
  return out;
}

std::string Document::ToPdf() const {
  std::string bytes;
  // Every page of the PDF gets the paper size converted to points.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, &bytes, paperWidth * kPointsPerTwip,
                                                                 paperHeight * kPointsPerTwip);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ToUtf8(title).c_str());
  // A fixed creation stamp keeps the metadata the same from one run to the next.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00");
  cairo_t* cr = cairo_create(surface);
  // Black is the default source, and drawing code that changes it sets it back.
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const auto& page : pages) {
    DrawPage(cr, page);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // finish writes the remaining PDF data into bytes, and the single status check afterwards
  // catches an error from any earlier cairo call.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) ThrowHr(E_FAIL, u"The report could not be drawn.", u"Report");
  return bytes;
}

std::uint8_t PageRaster::At(int x, int y) const {
  // Points outside the raster read as white, 255, so probes near the edges need no bounds checks.
  if (x < 0 || y < 0 || x >= width || y >= height) return 255;
  return grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

PageRaster Document::Raster(size_t page, double pixelsPerTwip) const {
  PageRaster raster;
  // An out-of-range page or a scale that is not positive returns the raster as
  // default-constructed, with no grey data.
  if (page >= pages.size() || pixelsPerTwip <= 0) return raster;
  // Sizes are truncated: paper 12240 twips wide at 0.05 pixels per twip gives 612 pixels.
  raster.width = static_cast<int>(paperWidth * pixelsPerTwip);
  raster.height = static_cast<int>(paperHeight * pixelsPerTwip);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, raster.width, raster.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The drawing code scales twips to points, so the context is scaled back by pixelsPerTwip /
  // kPointsPerTwip so that one twip covers pixelsPerTwip pixels.
  cairo_scale(cr, pixelsPerTwip / kPointsPerTwip, pixelsPerTwip / kPointsPerTwip);
  cairo_set_source_rgb(cr, 0, 0, 0);
  DrawPage(cr, pages[page]);
  cairo_destroy(cr);
  // The surface is flushed so that all drawing reaches the pixel data before it is read.
  cairo_surface_flush(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    raster.grey.resize(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height));
    for (int y = 0; y < raster.height; ++y)
      for (int x = 0; x < raster.width; ++x) {
        std::uint32_t pixel;
        // RGB24 keeps each pixel in a native-endian 32-bit word with red in bits 16 to 23; memcpy
        // reads the word without any alignment requirement.
        std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
        const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        // The grey level is the plain average of the three channels.
        raster.grey[static_cast<size_t>(y) * raster.width + x] = static_cast<std::uint8_t>((r + g + b) / 3);
      }
  }
  cairo_surface_destroy(surface);
  if (!ok) ThrowHr(E_FAIL, u"The report could not be drawn.", u"Report");
  return raster;
}

void WritePdf(const Document& document, const std::filesystem::path& file) {
  // The whole PDF is built in memory first, so a drawing error throws before the file is written.
  files::WriteBytes(file, document.ToPdf(), false);
}

}  // namespace pelmar::report
