#pragma once
// Fonts of the reports: the layouts name Windows fonts; they are drawn with metric-compatible faces
// ("Arial" with Liberation Sans, "Arial Narrow" with Liberation Sans Narrow), so texts take the room
// they took on the original forms. Measures are in twips.
#include <string>

#include "platform/automation/ustring.h"
#include "platform/report/layout.h"

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace pelmar::report::fonts {

struct Metrics {
  double ascent = 0, descent = 0, lineHeight = 0;  // twips
};

// The face family drawn for a layout's font name.
std::string FamilyFor(BStrView windowsName);
// The face of a font (cached for the process; owned by the cache).
cairo_font_face_t* FaceOf(const Font& font);
Metrics MetricsOf(const Font& font);
double TextWidth(const Font& font, BStrView text);

}  // namespace pelmar::report::fonts
