#pragma once
// A rendered report: pages of placed items (texts, lines, boxes, pictures) at their final place on
// the paper, in twips from the paper's top left corner. The PDF is drawn from it and tests read it
// (every control's final text and position).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/report/layout.h"

namespace pelmar::report {

struct PageItem {
  enum class Kind { Text, Line, Box, Picture };
  Kind kind = Kind::Text;
  BStr section, control;
  int x = 0, y = 0, width = 0, height = 0;  // lines run from (x, y) to (x + width, y + height)
  std::vector<BStr> lines;                  // texts: the lines as shown, after wrapping
  Font font;
  Align align = Align::Left;
  bool border = false;
  int weight = 15;
  Fill fill = Fill::None;
  BStr picture;  // pictures: the picture resource (a PNG file path, or a placeholder text)

  // The text as shown, its lines joined with CR LF.
  BStr Text() const;
};

// The lowest point of a text's drawn lines (the last line's descent), in twips on the paper: the
// measure a text that fits its box keeps above the box's bottom (the item's y + height). A text of
// `lines` lines in `font` laid from `top`.
double TextBottom(const Font& font, size_t lines, double top = 0);
double TextBottom(const PageItem& item);

struct Page {
  std::vector<PageItem> items;
};

// A page drawn as grey levels, row by row (0 black, 255 white).
struct PageRaster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;
  // The level at a pixel; white outside the page.
  std::uint8_t At(int x, int y) const;
};

struct Document {
  BStr title;
  int paperWidth = 11906, paperHeight = 16838;
  std::vector<Page> pages;

  // The first item of the control (on any page, in page order); nullptr when it is not shown.
  const PageItem* Find(BStrView control) const;
  // Every item of the control, in page order (a control of a repeated section shows once per band).
  std::vector<const PageItem*> FindAll(BStrView control) const;
  // The page (from 1) an item is on; 0 when it is not one of this document's.
  int PageOf(const PageItem* item) const;

  // The structured dump: one line per item, "page section.control kind x y width height "text"",
  // texts with \n for their line breaks.
  std::string Dump() const;
  // The document as PDF bytes, fonts embedded. A picture that is missing (its resource no PNG file
  // that loads) is a light frame behind the page's other items, with nothing in it.
  std::string ToPdf() const;
  // One page (from 0) drawn as the PDF draws it, at `pixelsPerTwip` (1/15 is 96 dots an inch):
  // for a look at a page without a PDF reader. Empty for a page the document does not have.
  PageRaster Raster(size_t page, double pixelsPerTwip) const;
};

// Writes the PDF of the document to the file (replaced).
void WritePdf(const Document& document, const std::filesystem::path& file);

}  // namespace pelmar::report
