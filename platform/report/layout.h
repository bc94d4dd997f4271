#pragma once
// Report layouts as data: the banded reports of the system are text files of this form, read once
// and shared by every report object made from them.
//
//   # comment
//   report NAME caption="…" paper=A4 orientation=portrait margins=L,T,R,B font="Arial" size=8
//   section NAME kind=Detail height=12205 [group=COL,COL] [pagebreak=before|after] [keeptogether]
//     label NAME left=… top=… width=… height=… caption="…" [align=left|right|center] [bold] [italic]
//           [underline] [font="Arial Narrow"] [size=7.5] [grow] [fit] [nowrap] [hidden] [border]
//     textbox NAME … field=COLUMN [format="#,##0.00"] …     (the row's value under that column)
//     function NAME … field=COLUMN op=sum|count [format=…]  (over the group's or report's rows)
//     line NAME left top width height [weight=15]           (from (left,top) to (left+width,top+height))
//     shape NAME left top width height [weight=15] [fill=none|black|gray]
//     image NAME left top width height picture=@Resource
//
// Positions and sizes are twips (1440 an inch) from the top left corner of the section; font sizes
// are points. Section kinds: ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter,
// ReportFooter (group headers and footers pair by their order). A second section line with the name
// of the last section read continues that section (a layout made of parts). Quoted texts take \n (line break,
// kept as CR LF), \t, \" and \\. A value "@Name" stands for the entry Name of the resource table (the
// insurer's own texts and pictures); a label caption may hold %p (page), %P (pages), %i (the
// report's caption) and %% as the report runtime shows them.
// A text that grows pushes down what lies below it; a text that fits stays inside its box whatever
// it holds: the largest size down to kFitFloor points at which it holds, at each size its own lines
// first, then its lines joined (one blank between them, blank lines left out); where even that
// cannot hold it at the floor, the lines beyond the last that fits are joined into that one and cut
// at the box's right edge, before the word the edge would split where the line has another.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmar::report {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class ControlKind { Label, TextBox, Function, Line, Shape, Image };
enum class Align { Left, Right, Center };
enum class Fill { None, Black, Gray };
enum class Aggregate { Sum, Count };
enum class PageOrientation { Portrait, Landscape };

// The smallest size (points) a text that fits its box is shrunk to, and the step it shrinks by.
inline constexpr double kFitFloor = 6;
inline constexpr double kFitStep = 0.5;

struct Font {
  std::u16string name = u"Arial";
  double size = 8;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct ControlLayout {
  ControlKind kind = ControlKind::Label;
  std::u16string name;
  int left = 0, top = 0, width = 0, height = 0;  // twips
  std::u16string caption;                        // labels; images: the picture resource's value
  std::u16string field;                          // text boxes and functions: the column
  std::u16string format;                         // the display format of a number
  Aggregate aggregate = Aggregate::Sum;
  Align align = Align::Left;
  Font font;
  bool grow = false;
  bool fit = false;  // kept inside its box (see above)
  bool wrap = true;
  bool visible = true;
  bool border = false;
  int weight = 15;  // lines and shapes: twips
  Fill fill = Fill::None;
};

struct SectionLayout {
  SectionKind kind = SectionKind::Detail;
  std::u16string name;
  int height = 0;
  std::vector<std::u16string> groupBy;  // group headers: the columns whose change starts a group
  bool pageBreakBefore = false;
  bool pageBreakAfter = false;
  bool keepTogether = false;
  std::vector<ControlLayout> controls;
};

struct ReportLayout {
  std::u16string name;
  std::u16string caption;
  PageOrientation orientation = PageOrientation::Portrait;  // the layout's own; portrait when it says none
  int paperWidth = 11906, paperHeight = 16838;               // A4 in that orientation, twips
  int marginLeft = 283, marginTop = 283, marginRight = 283, marginBottom = 283;
  Font font;
  std::vector<SectionLayout> sections;
};

// The insurer's own texts and pictures: "text NAME="…"" lines of the same syntax.
using ResourceTable = std::unordered_map<std::u16string, std::u16string>;

// A layout or resource text that cannot be read: its line and what was wrong.
class LayoutError : public std::runtime_error {
 public:
  LayoutError(int line, const std::string& what)
      : std::runtime_error("layout line " + std::to_string(line) + ": " + what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// Reads a layout; "@Name" values come from the resources (an unknown name is an error).
ReportLayout ParseLayout(std::string_view text, const ResourceTable& resources = {});
// Reads a resource table ("text NAME="…"" lines, comments and blank lines).
ResourceTable ParseResources(std::string_view text);

}  // namespace pelmar::report
