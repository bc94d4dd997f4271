/*
 * Maps the layouts' font names to installed face families and measures texts with cairo, in twips.
 * Faces and scaled fonts are made on first use and kept for the life of the process in one
 * mutex-guarded cache. The helpers named Locked expect that mutex to be held, and each public
 * function takes it before calling them. Font sizes are points, and each measure is multiplied by
 * 20 to give twips.
 */
#include "platform/report/fonts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include <map>
#include <mutex>
#include <tuple>

namespace pelmar::report::fonts {
namespace {

// A face's key has size 0, so one face serves every size of a family and style; scaled fonts and
// metrics are keyed by the real size.
struct Key {
  std::string family;
  bool bold, italic;
  double size;
  bool operator<(const Key& o) const {
    return std::tie(family, bold, italic, size) < std::tie(o.family, o.bold, o.italic, o.size);
  }
};

struct Cache {
  std::mutex mutex;
  std::map<Key, cairo_font_face_t*> faces;       // size 0
  std::map<Key, cairo_scaled_font_t*> scaled;    // at the size, in points
  std::map<Key, Metrics> metrics;
};

// Kept outside TheCache so the exit handler can free the cache and mark it gone.
Cache* g_cache = nullptr;

// At exit the faces go, and with them cairo's and fontconfig's caches, so that a leak check of the
// process sees only what the process itself lost.
void ReleaseFonts() {
  if (!g_cache) return;
  for (auto& [key, scaled] : g_cache->scaled) cairo_scaled_font_destroy(scaled);
  for (auto& [key, face] : g_cache->faces) cairo_font_face_destroy(face);
  delete g_cache;
  g_cache = nullptr;
  cairo_debug_reset_static_data();
  FcFini();
}

Cache& TheCache() {
  static Cache* cache = [] {
    g_cache = new Cache;
    std::atexit(ReleaseFonts);
    return g_cache;
  }();
  return *cache;
}

cairo_font_face_t* FaceLocked(Cache& c, const Key& faceKey) {
  auto it = c.faces.find(faceKey);
  if (it != c.faces.end()) return it->second;
  cairo_font_face_t* face = cairo_toy_font_face_create(
      faceKey.family.c_str(), faceKey.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      faceKey.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // The cache owns the face the create call returned and releases it only at exit.
  c.faces[faceKey] = face;
  return face;
}

cairo_scaled_font_t* ScaledLocked(Cache& c, const Font& font) {
  Key key{FamilyFor(font.name), font.bold, font.italic, font.size};
  auto it = c.scaled.find(key);
  if (it != c.scaled.end()) return it->second;
  Key faceKey = key;
  faceKey.size = 0;
  cairo_font_face_t* face = FaceLocked(c, faceKey);
  cairo_matrix_t matrix, identity;
  // The font matrix scales by the size in points, so extents come back in points. Turning hinting
  // off keeps the metrics from being rounded.
  cairo_matrix_init_scale(&matrix, font.size, font.size);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &matrix, &identity, options);
  cairo_font_options_destroy(options);
  c.scaled[key] = scaled;
  return scaled;
}

}  // namespace

std::string FamilyFor(BStrView windowsName) {
  BStr lower(windowsName);
  // Only ASCII letters are lowered: "ARIAL Narrow" maps to Liberation Sans Narrow and an empty
  // name to Liberation Sans, while any other name passes through in its own case.
  for (auto& ch : lower)
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  if (lower == u"arial narrow") return "Liberation Sans Narrow";
  if (lower == u"arial" || lower.empty()) return "Liberation Sans";
  if (lower == u"times new roman") return "Liberation Serif";
  if (lower == u"courier new") return "Liberation Mono";
  return ToUtf8(windowsName);
}

cairo_font_face_t* FaceOf(const Font& font) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  return FaceLocked(c, Key{FamilyFor(font.name), font.bold, font.italic, 0});
}

Metrics MetricsOf(const Font& font) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  Key key{FamilyFor(font.name), font.bold, font.italic, font.size};
  auto it = c.metrics.find(key);
  if (it != c.metrics.end()) return it->second;
  cairo_font_extents_t e;
  cairo_scaled_font_extents(ScaledLocked(c, font), &e);
  // Points to twips: an ascent of 7.5 points is kept as 150.
  Metrics m{e.ascent * 20, e.descent * 20, e.height * 20};
  c.metrics[key] = m;
  return m;
}

double TextWidth(const Font& font, BStrView text) {
  if (text.empty()) return 0;
  const std::string utf8 = ToUtf8(text);
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  cairo_text_extents_t e;
  cairo_scaled_font_text_extents(ScaledLocked(c, font), utf8.c_str(), &e);
  // The advance, not the ink extent, so blanks at either end add to the width.
  return e.x_advance * 20;
}

}  // namespace pelmar::report::fonts
