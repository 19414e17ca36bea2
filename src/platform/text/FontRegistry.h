#pragma once

#include <latch>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace platform {

// The fonts text is drawn with: only the files registered here, in a fontconfig configuration
// of our own, never the machine's fonts or settings, so a text gives the same pixels
// everywhere. The embedded serif answers to "Times New Roman" as well as to its own name, the
// capital face to "Cinzel"; any other face falls back to the serif.
//
// Text the user typed or the record gives back (topics, addresses, names) may hold characters
// none of these fonts has (symbols, emoji, CJK): it is laid out in a second set that holds the
// same fonts first and the machine's after them, made on first use, so the application's own
// texts never depend on what the machine has installed.
//
// Made with the first runtime. The embedded fonts are registered, and fontconfig's start-up
// paid, on a thread of their own meanwhile; the first use of the set waits for them. One font
// map and one Pango context serve the whole process; use them from the interface thread only.
class FontRegistry {
 public:
  static constexpr const char* kSerif = "Times New Roman";

  // The font set of the current runtime.
  static FontRegistry& instance();
  // The built-in set, made on first use.
  static FontRegistry& embedded();

  // Registers the fonts of a font file held in memory, under their own family names and
  // `aliases`. False when the bytes hold no font.
  bool addFont(std::string_view bytes, const std::vector<std::string>& aliases = {});

  bool hasFamily(std::string_view family) const;
  // The first family of `face` (a comma-separated list) that is registered, in its registered
  // spelling; the serif when there is none.
  std::string resolveFamily(std::string_view face) const;
  std::vector<std::string> families() const;

  // Fixed resolution (1 unit per pixel), no hinting, unhinted metrics, grey antialiasing.
  PangoContext* context() const;
  PangoFontMap* fontMap() const;
  // The same, with the machine's fonts behind the registered ones, for the user's text; the
  // registered set alone when the machine's font configuration cannot be loaded.
  PangoContext* userTextContext() const;
  PangoFontMap* userTextFontMap() const;

  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

 private:
  FontRegistry();
  ~FontRegistry() = default;  // lives until the process ends: Pango keeps its fonts open
  void _load();
  bool _addFont(std::string_view bytes, const std::vector<std::string>& aliases);
  void _waitLoaded() const;
  void _makeUserTextSet() const;
  // Registers the font file at `path` in `config` under `aliases` too; false when it holds none.
  bool _addFile(FcConfig* config, const std::string& path, const std::vector<std::string>& aliases);

  // Counted down by the loading thread, which is detached: nothing joins it, and a process
  // that ends (or a test case that exits) while no text was drawn leaves no thread unjoined.
  mutable std::latch _loaded{1};
  mutable std::mutex _mutex;
  FcConfig* _config = nullptr;
  PangoFontMap* _fontMap = nullptr;
  PangoContext* _context = nullptr;
  std::vector<std::string> _families;
  struct Added {
    std::string path;
    std::vector<std::string> aliases;
  };
  std::vector<Added> _added;  // in-memory files that hold the font data, in order
  std::vector<int> _fds;
  mutable std::once_flag _userTextMade;
  mutable FcConfig* _userConfig = nullptr;
  mutable PangoFontMap* _userFontMap = nullptr;
  mutable PangoContext* _userContext = nullptr;
};

}  // namespace platform
