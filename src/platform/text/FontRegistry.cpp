#include "platform/text/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <thread>

#include "platform/base/StringHelpers.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/text/TextState.h"

namespace platform {

namespace {

bool sameFamily(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

// A context at one unit per pixel, no hinting, unhinted metrics, grey antialiasing.
PangoContext* makeContext(PangoFontMap* map) {
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
  PangoContext* context = pango_font_map_create_context(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context, 72);
  // Unrounded positions: a text measures the same at every scale it is drawn at.
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_context_set_language(context, pango_language_from_string("en"));
  pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
  return context;
}

}  // namespace

FontRegistry& FontRegistry::instance() {
  return TextState::current().fonts;
}

FontRegistry& FontRegistry::embedded() {
  // Never destroyed: Pango and cairo keep fonts of it until the process ends.
  static FontRegistry* registry = new FontRegistry();
  // The fonts come from the built-in files, whose registry was made before this one and so is
  // destroyed after it: a run that never drew a text still lets the loading end first.
  static struct Finish {
    ~Finish() { registry->fontMap(); }
  } finish;
  return *registry;
}

FontRegistry::FontRegistry() {
  // A process forked while the fonts load would have no loader to wait for, and could inherit
  // a lock it held: a fork waits for the loading to end first.
  pthread_atfork([] { FontRegistry::embedded().fontMap(); }, nullptr, nullptr);
  // Started once every member exists.
  std::thread([this] {
    _load();
    _loaded.count_down();
  }).detach();
}

void FontRegistry::_waitLoaded() const {
  _loaded.wait();
}

void FontRegistry::_load() {
  // An empty configuration: no configuration files, no font directories, no rules.
  _config = FcConfigCreate();
  // Also the process's own before the font map starts fontconfig, which would otherwise read
  // the system's configuration and font caches for a configuration nothing uses.
  FcConfigSetCurrent(_config);
  // The font map first: it starts a thread, which must not wait for a library that another
  // thread may start opening meanwhile (the loader's lock keeps threads from starting).
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  for (const std::string& name : EmbeddedResources::names()) {
    if (!StringHelpers::startsWith(name, "fonts/")) continue;
    if (!StringHelpers::endsWith(name, ".ttf") && !StringHelpers::endsWith(name, ".otf")) continue;
    std::vector<std::string> aliases;
    if (StringHelpers::startsWith(name, "fonts/LiberationSerif")) aliases.push_back(kSerif);
    _addFont(EmbeddedResources::get(name), aliases);
  }

  _fontMap = map;
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(_fontMap), _config);

  _context = makeContext(_fontMap);
}

PangoContext* FontRegistry::context() const {
  _waitLoaded();
  return _context;
}

PangoFontMap* FontRegistry::fontMap() const {
  _waitLoaded();
  return _fontMap;
}

PangoContext* FontRegistry::userTextContext() const {
  _makeUserTextSet();
  return _userContext ? _userContext : context();
}

PangoFontMap* FontRegistry::userTextFontMap() const {
  _makeUserTextSet();
  return _userFontMap ? _userFontMap : fontMap();
}

void FontRegistry::_makeUserTextSet() const {
  _waitLoaded();
  std::call_once(_userTextMade, [this] {
    // The machine's configuration and caches, as any desktop program reads them.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    auto* self = const_cast<FontRegistry*>(this);
    std::lock_guard lock(_mutex);
    // The registered fonts again, as application fonts: they come before the machine's for a
    // family they answer to, so what they can draw looks as it does everywhere else.
    for (const Added& a : _added) self->_addFile(config, a.path, a.aliases);
    _userConfig = config;
    _userFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(_userFontMap), _userConfig);
    _userContext = makeContext(_userFontMap);
  });
}

bool FontRegistry::addFont(std::string_view bytes, const std::vector<std::string>& aliases) {
  _waitLoaded();
  return _addFont(bytes, aliases);
}

bool FontRegistry::_addFont(std::string_view bytes, const std::vector<std::string>& aliases) {
  std::lock_guard lock(_mutex);
  if (bytes.empty()) return false;
  // Fontconfig, FreeType and HarfBuzz all open fonts by path: an in-memory file gives them one
  // without writing anything to disk.
  int fd = memfd_create("soltarin-font", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (!writeAll(fd, bytes)) {
    ::close(fd);
    return false;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (!_addFile(_config, path, aliases)) {
    ::close(fd);
    return false;
  }
  _fds.push_back(fd);
  _added.push_back({path, aliases});
  if (_fontMap) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(_fontMap));
  if (_userConfig) {
    _addFile(_userConfig, path, aliases);
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(_userFontMap));
  }
  return true;
}

bool FontRegistry::_addFile(FcConfig* config, const std::string& path,
                            const std::vector<std::string>& aliases) {
  FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  int before = set ? set->nfont : 0;
  FcBool added = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
  set = FcConfigGetFonts(config, FcSetApplication);
  if (!added || !set || set->nfont == before) return false;
  for (int i = before; i < set->nfont; ++i) {
    FcPattern* pattern = set->fonts[i];
    for (const std::string& alias : aliases)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.c_str()));
    if (config != _config) continue;
    FcChar8* family = nullptr;
    for (int k = 0; FcPatternGetString(pattern, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
      std::string f(reinterpret_cast<const char*>(family));
      bool known = std::any_of(_families.begin(), _families.end(),
                               [&](const std::string& g) { return sameFamily(g, f); });
      if (!known) _families.push_back(f);
    }
  }
  return true;
}

bool FontRegistry::hasFamily(std::string_view family) const {
  _waitLoaded();
  std::lock_guard lock(_mutex);
  family = trim(family);
  return std::any_of(_families.begin(), _families.end(),
                     [&](const std::string& g) { return sameFamily(g, family); });
}

std::string FontRegistry::resolveFamily(std::string_view face) const {
  _waitLoaded();
  std::lock_guard lock(_mutex);
  while (!face.empty()) {
    size_t comma = face.find(',');
    std::string_view one = trim(face.substr(0, comma));
    for (const std::string& g : _families)
      if (sameFamily(g, one)) return g;
    if (comma == std::string_view::npos) break;
    face.remove_prefix(comma + 1);
  }
  return kSerif;
}

std::vector<std::string> FontRegistry::families() const {
  _waitLoaded();
  std::lock_guard lock(_mutex);
  return _families;
}

}  // namespace platform
