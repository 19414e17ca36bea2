/*
 * Turns layout XML into a LayoutDefinition and registers that as the decoder for .lyt files.
 * load() checks the document and walks it once to fill _pictures; instantiate() walks the same XML
 * again on each call and builds new display objects over those shared pictures. The two walks meet
 * in the picture key, made of source and requested size, so both must form it alike. Bad numbers,
 * colours and pictures fall back or drop out one by one, while unparsable XML, a missing layout
 * element or too deep nesting fails the whole load.
 */
#include "platform/io/LayoutLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/base/RegularFile.h"
#include "platform/base/StringHelpers.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/io/DrawingPack.h"
#include "platform/io/ImageDecoder.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/text/TextField.h"

namespace platform {

namespace {

// No editor writes numbers beyond this; larger ones (and "nan", "inf") read as absent, so every
// conversion below stays defined.
constexpr double kLargestNumber = 1e6;
// Deeper than any editor nests; the tree is walked recursively when it is built.
constexpr int kDeepestNesting = 256;

double num(const pugi::xml_node& n, const char* name, double fallback) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return fallback;
  const char* s = a.value();
  char* end = nullptr;
  double v = std::strtod(s, &end);
  // Text after the number is ignored, so "12px" reads as 12, while "px" consumes nothing and gives
  // the fallback, as does "1e7", which is over the limit.
  if (end == s || !std::isfinite(v) || std::fabs(v) > kLargestNumber) return fallback;
  return v;
}

// Cuts toward zero: 12.9 gives 12 and -0.5 gives 0. The limit inside num() is what keeps the cast
// within an int.
int whole(const pugi::xml_node& n, const char* name, int fallback) {
  return int(num(n, name, fallback));
}

// The size of a shape or text field: they are drawn at this size before any scaling, so a
// side is bounded before anything is allocated (a few screens at most). Pictures have bounds
// of their own.
constexpr double kLargestSide = 4096;
constexpr double kLargestFontSize = 1000;

// Out-of-range sizes are pulled to the nearest bound rather than dropped: -5 gives 0 and 9000
// gives 4096.
double side(const pugi::xml_node& n, const char* name, double fallback) {
  return std::clamp(num(n, name, fallback), 0.0, kLargestSide);
}

// The depth of the deepest element below `root`, without recursion.
int nesting(const pugi::xml_node& root) {
  // Here depth counts the ancestors of n below root, so a direct child of root has depth 0 and
  // counts as level 1. A sprite holding an image gives 2.
  int deepest = 0, depth = 0;
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_element) deepest = std::max(deepest, depth + 1);
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    // Climbs until some ancestor has a sibling still to visit. Stopping at root keeps the walk
    // from wandering into whatever follows it in the document.
    while (n && !n.next_sibling() && n != root) {
      n = n.parent();
      --depth;
    }
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return deepest;
}

// The fallback serves only a missing attribute. One that is present with other text, such as
// "TRUE" or an empty value, reads as false.
bool flag(const pugi::xml_node& n, const char* name, bool fallback) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return fallback;
  std::string v = a.value();
  return v == "true" || v == "1" || v == "yes";
}

// Reads hexadecimal with or without a prefix: "#FF8800", "0xFF8800" and "FF8800" are the same
// colour. Names such as "red" give nothing, so callers can tell a missing or unreadable colour
// from black.
std::optional<uint32_t> color(const pugi::xml_node& n, const char* name) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return std::nullopt;
  std::string v = a.value();
  if (!v.empty() && v[0] == '#')
    v = v.substr(1);
  else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
    v = v.substr(2);
  char* end = nullptr;
  unsigned long c = std::strtoul(v.c_str(), &end, 16);
  if (v.empty() || *end) return std::nullopt;
  // Only the low 24 bits are kept, so a leading alpha byte is dropped: 80FF0000 becomes FF0000.
  return uint32_t(c & 0xFFFFFF);
}

// A failed read and an empty file look the same to the caller; decode() treats both as a missing
// picture, and the reason is not passed on.
std::string readFile(const std::string& path) {
  std::string data, error;
  if (RegularFile::read(path, data, error) != RegularFile::Status::Ok) return {};
  return data;
}

// The parsed document and the pictures it names, decoded once.
class LayoutDocument : public LayoutDefinition {
 public:
  bool load(std::string_view xml, const std::string& assetsFolder, std::string& error) {
    _assetsFolder = assetsFolder;
    _pack = DrawingPack::of(assetsFolder);
    // load_buffer works on its own copy of the text, so xml may go away after this call although
    // instantiate() keeps reading the tree.
    pugi::xml_parse_result r = _doc.load_buffer(xml.data(), xml.size());
    if (!r) {
      error = std::string("not a layout: ") + r.description();
      return false;
    }
    _root = _doc.child("layout");
    if (!_root) {
      error = "not a layout: no <layout> element";
      return false;
    }
    // This has to come before decodePictures(), which recurses once per level, as build() and
    // buildChildren() do later.
    if (nesting(_root) > kDeepestNesting) {
      error = "not a layout: elements nested more than " + std::to_string(kDeepestNesting) +
              " levels deep";
      return false;
    }
    std::string classes = _root.attribute("classes").as_string();
    // Empty names are skipped but blanks are not trimmed: "A,,B" gives A and B, while "A, B" gives
    // A and " B".
    for (size_t start = 0; start <= classes.size();) {
      size_t p = classes.find(',', start);
      std::string c = classes.substr(start, p == std::string::npos ? std::string::npos : p - start);
      if (!c.empty()) _classes.push_back(c);
      if (p == std::string::npos) break;
      start = p + 1;
    }
    decodePictures(_root);
    return true;
  }

  // The vector art among the pictures, each at the size it is rasterised at.
  std::vector<std::shared_ptr<BitmapData>> drawings() const {
    std::vector<std::shared_ptr<BitmapData>> out;
    // One source used at two sizes has two entries here, so it is returned once for each size.
    // Entries whose decoding failed hold null data and are passed over.
    for (const auto& [key, p] : _pictures)
      if (p.data && ImageDecoder::isDrawing(p.data->source().get())) out.push_back(p.data);
    return out;
  }

  // Only reads the document, so it can be called repeatedly. Of the root's own attributes just the
  // frame count is applied, through buildChildren(); a name or position on the layout element has
  // no effect.
  MovieClipPtr instantiate() const override {
    auto clip = std::make_shared<MovieClip>();
    buildChildren(_root, *clip);
    return clip;
  }

 private:
  struct Picture {
    std::shared_ptr<BitmapData> data;
    double scale = 1;  // drawn at this scale (pictures rasterised finer than their size)
  };

  void decodePictures(const pugi::xml_node& n) {
    for (pugi::xml_node c : n.children()) {
      if (std::string(c.name()) == "image") {
        std::string src = c.attribute("src").as_string();
        int w = whole(c, "width", 0), h = whole(c, "height", 0);
        // The size is part of the key because a drawing is rasterised for it: "a.svg" at 32 by 32
        // is stored as "a.svg@32x32", apart from the same file at 64 by 64.
        std::string key = src + "@" + std::to_string(w) + "x" + std::to_string(h);
        // The first image with a key decides its slice, since later ones share the same
        // BitmapData. A failed picture is stored too, so it is not tried again for each use.
        if (!src.empty() && !_pictures.count(key)) {
          Picture p = decode(src, w, h);
          // A frame's edges that keep their shape when it is stretched (pixels of the file).
          if (p.data) p.data->setSlices(EdgeInsets::parse(c.attribute("slice").as_string()));
          _pictures[key] = std::move(p);
        }
      }
      // Every element is searched, not just the containers build() knows, which is how pictures
      // inside button states are found.
      decodePictures(c);
    }
  }

  Picture decode(const std::string& src, int w, int h) const {
    // Sources are names below the assets folder: never absolute, never upwards.
    if (src.empty() || src[0] == '/' || src.find("..") != std::string::npos) return {};
    // Built-in pictures are lent, not copied.
    FileBytes data = _assetsFolder.empty() ? FileBytes::borrowed(EmbeddedResources::get(src))
                                           : FileBytes(readFile(_assetsFolder + "/" + src));
    // An unreadable source ends here with null data, and build() then leaves the image out.
    if (data.empty()) return {};
    Picture p;
    if (StringHelpers::endsWithNoCase(src, ".svg")) {
      // The PNG drawn from it at build time, for a system without librsvg.
      const std::string fallback =
          _assetsFolder.empty() ? std::string()
                                : _assetsFolder + "/" + src.substr(0, src.size() - 4) + ".png";
      // Small vector art is rasterised at twice its size so it stays sharp when the stage is
      // stretched to a large screen.
      int64_t area = int64_t(w) * h;
      // At 100 by 50 the area is 5000, below 65536, so the drawing is made at 200 by 100 and shown
      // at scale 0.5. With one side 0 the area is 0 and the factor stays 1. The area is 64-bit
      // because each side may reach a million.
      double k = (area > 0 && area <= 256 * 256) ? 2 : 1;
      if (w == 0 && h == 0) {
        // Own size: decide the factor from it.
        p.data = ImageDecoder::decodeSvgLazy(std::string(data.view()), 0, 0, nullptr, fallback,
                                             _pack.get());
        if (p.data && p.data->width() * p.data->height() <= 256 * 256) {
          // A drawing of 64 by 64 is made again at 128 by 128. If that fails, the first one stays
          // and k remains 1, so the scale still matches the picture kept.
          auto fine =
              ImageDecoder::decodeSvgLazy(std::move(data), p.data->width() * 2,
                                          p.data->height() * 2, nullptr, fallback, _pack.get());
          if (fine) p.data = fine, k = 2;
        }
      } else {
        p.data = ImageDecoder::decodeSvgLazy(std::move(data), int(w * k), int(h * k), nullptr,
                                             fallback, _pack.get());
      }
      // Undoes the finer rasterising, so the picture appears at the size the layout asked for.
      p.scale = 1 / k;
    } else {
      p.data = ImageDecoder::decodeLazy(std::move(data));
    }
    return p;
  }

  static void common(const pugi::xml_node& n, DisplayObject& o) {
    o.setName(n.attribute("name").as_string());
    o.setX(num(n, "x", 0));
    o.setY(num(n, "y", 0));
    o.setRotation(num(n, "rotation", 0));
    o.setAlpha(num(n, "alpha", 1));
    o.setVisible(flag(n, "visible", true));
  }
  // Pictures do not come through here: their scale also carries the ratio between stored and
  // requested size, which build() works out itself.
  static void scale(const pugi::xml_node& n, DisplayObject& o, double base = 1) {
    o.setScaleX(base * num(n, "scaleX", 1));
    o.setScaleY(base * num(n, "scaleY", 1));
  }

  // Makes the object for one element, with its children where it is a container. Null means the
  // element is left out, and buildChildren() skips it.
  DisplayObjectPtr build(const pugi::xml_node& n) const {
    std::string tag = n.name();
    DisplayObjectPtr out;
    if (tag == "image") {
      int w = whole(n, "width", 0), h = whole(n, "height", 0);
      auto it = _pictures.find(std::string(n.attribute("src").as_string()) + "@" +
                               std::to_string(w) + "x" + std::to_string(h));
      if (it == _pictures.end() || !it->second.data) return nullptr;
      const Picture& p = it->second;
      auto b = Bitmap::create(p.data, flag(n, "smoothing", true));
      common(n, *b);
      // A picture file is fitted to the requested size on each side by itself: 50 wide from a file
      // of 200 gives 0.25, and a side of 0 keeps scale 1. A drawing keeps p.scale, as its size was
      // already settled when it was rasterised.
      double sx = p.scale, sy = p.scale;
      if (!StringHelpers::endsWithNoCase(n.attribute("src").as_string(), ".svg")) {
        if (w > 0) sx = double(w) / p.data->width();
        if (h > 0) sy = double(h) / p.data->height();
      } else {
        // Vector art is an icon or an ornament, drawn in its own proportions, unless the
        // layout has it fill its box (a panel).
        b->setKeepsShape(std::string_view(n.attribute("fit").as_string()) != "fill");
      }
      b->setScaleX(sx * num(n, "scaleX", 1));
      b->setScaleY(sy * num(n, "scaleY", 1));
      return b;
    }
    if (tag == "rect" || tag == "ellipse") {
      auto s = std::make_shared<Shape>();
      common(n, *s);
      scale(n, *s);
      Graphics& g = s->graphics();
      double lw = num(n, "lineWidth", 0);
      // Without a positive lineWidth there is no outline, and without a readable color no fill, so
      // a shape may have either, both or neither.
      if (lw > 0) g.lineStyle(lw, color(n, "lineColor").value_or(0), num(n, "lineAlpha", 1));
      if (auto c = color(n, "color")) g.beginFill(*c);
      double w = side(n, "width", 0), h = side(n, "height", 0);
      // The layout gives a corner radius but the call takes the full corner width: a radius of 8
      // is passed as 16.
      double r = num(n, "radius", 0);
      if (tag == "ellipse")
        g.drawEllipse(0, 0, w, h);
      else if (r > 0)
        g.drawRoundRect(0, 0, w, h, 2 * r);
      else
        g.drawRect(0, 0, w, h);
      g.endFill();
      return s;
    }
    if (tag == "text") {
      auto t = TextField::create();
      common(n, *t);
      scale(n, *t);
      TextFormat f;
      f.font = n.attribute("font").as_string("Times New Roman");
      f.size = std::clamp(num(n, "size", 12), 0.0, kLargestFontSize);
      f.color = color(n, "color").value_or(0x000000);
      f.bold = flag(n, "bold", false);
      f.italic = flag(n, "italic", false);
      f.underline = flag(n, "underline", false);
      f.align = TextFormat::parseAlign(n.attribute("align").as_string("left"))
                    .value_or(TextFormat::Align::Left);
      f.leading = num(n, "leading", 0);
      t->setDefaultTextFormat(f);
      t->setMultiline(flag(n, "multiline", false));
      t->setWordWrap(flag(n, "wordWrap", false));
      t->setEmbedFonts(true);
      if (auto c = color(n, "borderColor")) t->setBorderColor(*c);
      t->setBorder(flag(n, "border", false));
      if (auto c = color(n, "backgroundColor")) t->setBackgroundColor(*c);
      t->setBackground(flag(n, "background", false));
      t->setWidth(side(n, "width", 100));
      t->setHeight(side(n, "height", 100));
      // Takes only the element's own first text or CDATA, so HTML content has to be escaped or
      // wrapped in CDATA; tags written plainly would be child elements and go unread.
      std::string content = n.text().get();
      if (flag(n, "html", false))
        t->setHtmlText(content);
      else
        t->setText(content);
      return t;
    }
    if (tag == "sprite") {
      auto s = Sprite::create();
      common(n, *s);
      scale(n, *s);
      buildChildren(n, *s);
      return s;
    }
    if (tag == "clip") {
      auto c = std::make_shared<MovieClip>();
      common(n, *c);
      scale(n, *c);
      buildChildren(n, *c);
      return c;
    }
    if (tag == "button") {
      auto b = SimpleButton::create();
      common(n, *b);
      scale(n, *b);
      // A state that is absent gives null, while an empty one gives an empty sprite. Attributes on
      // the state element itself are not read; only its children matter.
      auto state = [&](const char* name) -> DisplayObjectPtr {
        pugi::xml_node s = n.child(name);
        if (!s) return nullptr;
        auto sp = Sprite::create();
        buildChildren(s, *sp);
        return sp;
      };
      b->setUpState(state("up"));
      b->setOverState(state("over"));
      b->setDownState(state("down"));
      b->setHitTestState(state("hit"));
      return b;
    }
    // An unknown tag ends here as null, and everything nested in it is left out as well.
    return out;
  }

  // Adds children in document order, then the motions. Frames and motions apply only when parent
  // is a MovieClip; in a sprite or a button state, motion elements are ignored.
  void buildChildren(const pugi::xml_node& n, DisplayObjectContainer& parent) const {
    auto* clip = dynamic_cast<MovieClip*>(&parent);
    if (clip) clip->setTotalFrames(whole(n, "frames", 1));
    for (pugi::xml_node c : n.children()) {
      if (c.type() != pugi::node_element) continue;
      if (std::string(c.name()) == "motion") continue;
      if (auto child = build(c)) parent.addChild(child);
    }
    if (!clip) return;
    for (pugi::xml_node m : n.children("motion")) {
      MovieClip::Motion motion;
      motion.target = m.attribute("target").as_string();
      // A motion on an unknown property is dropped by itself; the clip keeps the others.
      if (!MovieClip::parseProperty(m.attribute("property").as_string(), motion.property)) continue;
      motion.from = num(m, "from", 0);
      motion.to = num(m, "to", 0);
      motion.fromFrame = whole(m, "fromFrame", 1);
      motion.toFrame = whole(m, "toFrame", 0);
      clip->addMotion(motion);
    }
  }

  pugi::xml_document _doc;
  // A handle into _doc, valid only while _doc lives.
  pugi::xml_node _root;
  std::string _assetsFolder;
  std::shared_ptr<const DrawingPack> _pack;
  std::map<std::string, Picture> _pictures;
};

}  // namespace

std::shared_ptr<LayoutDefinition> LayoutLoader::parse(std::string_view xml,
                                                      const std::string& assetsFolder,
                                                      std::string& error) {
  auto doc = std::make_shared<LayoutDocument>();
  if (!doc->load(xml, assetsFolder, error)) return nullptr;
  return doc;
}

// The document is dropped on return; the pictures live on through their shared pointers.
std::vector<std::shared_ptr<BitmapData>> LayoutLoader::drawings(std::string_view xml,
                                                                const std::string& assetsFolder,
                                                                std::string& error) {
  LayoutDocument doc;
  if (!doc.load(xml, assetsFolder, error)) return {};
  return doc.drawings();
}

void LayoutLoader::install(DecoderRegistry& registry) {
  DecoderRegistry::Decoder d;
  d.decode = [](std::string_view data, const LoadOptions&, LoadedFile& out, std::string& error) {
    // A file's pictures sit beside it (layouts live in the Assets folder); a built-in
    // layout's pictures are built in too.
    std::string folder;
    // For "ui/menu.lyt" the folder is "ui", and for a bare "menu.lyt" it is ".". An empty folder
    // is what makes decode() look among the embedded resources.
    if (!EmbeddedResources::has(out.path)) {
      size_t slash = out.path.rfind('/');
      folder = slash == std::string::npos ? "." : out.path.substr(0, slash);
    }
    auto def = LayoutLoader::parse(data, folder, error);
    if (!def) return false;
    // Stored as exactly std::shared_ptr<LayoutDefinition>; std::any_cast must name that same type,
    // not a derived one.
    out.object = def;
    return true;
  };
  registry.setDecoder(LoadKind::Layout, d);
  registry.mapExtension("lyt", LoadKind::Layout);
}

}  // namespace platform
