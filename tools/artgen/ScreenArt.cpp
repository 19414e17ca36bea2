/*
 * Paints fixed-layout pictures with cairo, such as the card back, screen backgrounds, buttons and
 * the two name screens. Each public method makes a surface and a context, paints from back to
 * front with Painter and CardFrame's golds, destroys the context and returns the surface.
 * cardBackDimmed alone starts from another picture, the finished back, which must still be alive
 * when it runs. Random placement comes from generators seeded with constants inside each method,
 * so no picture depends on the order of calls. The only state kept is the font library, which the
 * splash and title screens read.
 */
#include "ScreenArt.h"

#include <cmath>

#include "CardFrame.h"
#include "Color.h"
#include "Motifs.h"
#include "Painter.h"
#include "Palette.h"
#include "Rng.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

const Color kNightTop = Color::hex(0x0b0a1e);
const Color kNightMid = Color::hex(0x1c1640);
const Color kNightLow = Color::hex(0x2c1f4e);
const Color kStar = Color::hex(0xf4ecff);

// Opaque pictures use RGB24, and those that let the screen show through use ARGB32. main writes
// the first kind as JPEG and the second as PNG. On failure cairo returns a surface in an error
// state, not null.
cairo_surface_t* surface(int w, int h, bool alpha) {
  return cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
}

// A mandala of gold: rings, rays and petals around (cx, cy).
void mandala(cairo_t* cr, double cx, double cy, double R, const Palette& pal) {
  Painter p(cr);
  p.glow(cx, cy, R * 1.5, pal.light, 0.35);
  p.rays(cx, cy, 48, R * 0.3, R * 1.15, 0.025, CardFrame::goldLight(), 0.35, 0);
  for (double r : {R, R * 0.93, R * 0.62, R * 0.3}) {
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // The exact comparison is sound because the list holds R itself, not a computed value; only
    // the outermost ring gets the thick line.
    CardFrame::gildPath(cr, r == R ? 3 : 1.6);
  }
  // Petals between the rings.
  for (int i = 0; i < 16; ++i) {
    const double a = 2 * kPi * i / 16;
    // Each petal starts on the 0.3 R ring, and 0.3 + 0.32 = 0.62 matches the third ring, so change
    // these factors together with the ring radii.
    p.leaf(cx + std::cos(a) * R * 0.3, cy + std::sin(a) * R * 0.3, a, R * 0.32, R * 0.12);
    p.linear(cx, cy - R, cx, cy + R,
             {{0, pal.accent.withAlpha(0.7)}, {1, pal.accent.darker(0.3).withAlpha(0.7)}});
    // Preserving the path leaves the petal's outline for gildPath to work on; a plain cairo_fill
    // would clear it.
    cairo_fill_preserve(cr);
    CardFrame::gildPath(cr, 1.2);
  }
  for (int i = 0; i < 32; ++i) {
    // The half step keeps the beads off the eight stars, which sit at the same 0.78 R. Beads fall
    // at 5.625, 16.875 and so on, stars at multiples of 45 degrees, so the nearest bead is 5.625
    // degrees away.
    const double a = 2 * kPi * (i + 0.5) / 32;
    cairo_arc(cr, cx + std::cos(a) * R * 0.78, cy + std::sin(a) * R * 0.78, R * 0.025, 0, 2 * kPi);
    CardFrame::gold().use(cr);
    cairo_fill(cr);
  }
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * kPi * i / 8;
    p.star(cx + std::cos(a) * R * 0.78, cy + std::sin(a) * R * 0.78, R * 0.09, R * 0.035, 4, a);
    CardFrame::goldLight().use(cr);
    cairo_fill(cr);
  }
  p.star(cx, cy, R * 0.27, R * 0.1, 8, 0);
  p.fillRadial(cx, cy, 0, R * 0.27,
               {{0, Color::hex(0xffffff)}, {0.5, CardFrame::goldLight()}, {1, CardFrame::gold()}});
  p.star(cx, cy, R * 0.14, R * 0.05, 4, kPi / 4);
  pal.cartouche.use(cr);
  cairo_fill(cr);
}

}  // namespace

// Paints over the full area, so it has to come before anything else on the surface. Each caller
// passes its own seed, which gives its screen a different sky.
void ScreenArt::paintCelestial(cairo_t* cr, double w, double h, unsigned seed, double stars) const {
  Painter p(cr);
  Rng rng(seed);
  cairo_rectangle(cr, 0, 0, w, h);
  p.fillLinear(0, 0, 0, h, {{0, kNightTop}, {0.55, kNightMid}, {1, kNightLow.darker(0.35)}});
  const Color nebulae[] = {Color::hex(0x5a3a8a), Color::hex(0x2a4a8a), Color::hex(0x8a3a6a)};
  for (int i = 0; i < 6; ++i) {
    p.glow(rng.range(0, w), rng.range(0, h), w * rng.range(0.3, 0.6), nebulae[i % 3], 0.18);
  }
  // The stars argument is a density per 100 x 100 units, with the count cut to a whole number: 1.2
  // on 640 x 960 gives 73.728, so 73 stars.
  p.starfield(0, 0, w, h, static_cast<int>(stars * w * h / 10000), rng, kStar, 1.3, 0.7);
}

cairo_surface_t* ScreenArt::cardBack() const {
  const Palette pal = Palette::forTemplate("Purple");
  cairo_surface_t* s = surface(640, 960, false);
  cairo_t* cr = cairo_create(s);
  Painter p(cr);
  CardFrame::drawBase(cr, pal);
  // The field: a night sky, its stars mirrored so the back reads the same either way up.
  cairo_save(cr);
  // The clip holds the sky, mandala and rosettes inside the field. It ends at the cairo_restore
  // below, which must come before the frame because the outer lines lie outside this rectangle.
  p.roundedRect(40, 40, 560, 880, 18);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 640, 960);
  p.fillRadial(320, 480, 40, 560, {{0, pal.skyMid}, {0.6, pal.skyTop}, {1, pal.shadow}});
  Rng rng(4401);
  for (int i = 0; i < 90; ++i) {
    // Positions cover the upper half only; the twin drawn below fills the lower one. Size and
    // opacity are drawn once per pair so that both stars match.
    const double x = rng.range(40, 600), y = rng.range(40, 480), r = 0.6 + rng.unit() * 1.4;
    const double a = rng.range(0.3, 0.9);
    for (int k = 0; k < 2; ++k) {
      kStar.use(cr, a);
      // The twin is the star turned half a circle about the centre (320, 480): one at (100, 200)
      // is repeated at (540, 760).
      cairo_arc(cr, k == 0 ? x : 640 - x, k == 0 ? y : 960 - y, r, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  mandala(cr, 320, 480, 190, pal);
  // Smaller rosettes and a chain of stars, top and bottom alike.
  for (int k = 0; k < 2; ++k) {
    const double y = k == 0 ? 150 : 810;
    // Points from the rosette towards the middle of the card, so one set of formulas serves both
    // ends. The two heights must add up to 960 to stay symmetric.
    const double dir = k == 0 ? 1 : -1;
    p.glow(320, y, 80, pal.light, 0.3);
    p.star(320, y, 34, 12, 8, 0);
    p.fillRadial(320, y, 0, 34, {{0, CardFrame::goldLight()}, {1, CardFrame::gold()}});
    cairo_arc(cr, 320, y, 46, 0, 2 * kPi);
    CardFrame::gildPath(cr, 1.6);
    for (int i = 1; i <= 4; ++i) {
      for (double side : {-1.0, 1.0}) {
        const double x = 320 + side * (46 + i * 50);
        // The square bends the chain into a curve towards the centre while its stars shrink. At
        // the top, i = 1 to 4 gives heights 155, 170, 195 and 230, at 96 to 246 units either side
        // of the middle.
        const double yy = y + dir * i * i * 5;
        p.star(x, yy, 10 - i, 4 - i * 0.6, 4, 0);
        CardFrame::gold().use(cr, 0.9);
        cairo_fill(cr);
      }
    }
    cairo_move_to(cr, 320, y + dir * 48);
    // Stops 10 units short of the mandala's outer ring: at the top the line runs from 198 to 280,
    // and the ring begins at 480 - 190 = 290.
    cairo_line_to(cr, 320, 480 - dir * 200);
    CardFrame::gold().use(cr, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Frame: outer gilded line, inner field edge, corner stars.
  p.roundedRect(11, 11, 618, 938, 24);
  CardFrame::gildPath(cr, 5);
  p.roundedRect(21, 21, 598, 918, 16);
  CardFrame::gold().use(cr, 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  p.roundedRect(40, 40, 560, 880, 18);
  CardFrame::gildPath(cr, 3.5);
  p.roundedRect(48, 48, 544, 864, 14);
  CardFrame::gold().use(cr, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (auto [x, y] : {std::pair{40.0, 40.0}, std::pair{600.0, 40.0}, std::pair{40.0, 920.0},
                      std::pair{600.0, 920.0}}) {
    // The centres are the corners of the inner field edge, so these stars come last to cover the
    // lines that meet there.
    p.glow(x, y, 40, pal.light, 0.35);
    p.star(x, y, 20, 7, 8, 0);
    p.fillRadial(x, y, 0, 20, {{0, CardFrame::goldLight()}, {1, CardFrame::gold()}});
    cairo_arc(cr, x, y, 4, 0, 2 * kPi);
    pal.cartouche.use(cr);
    cairo_fill(cr);
  }
  // The context holds its own reference to the surface, so destroying it here leaves the caller's
  // reference valid.
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* ScreenArt::cardBackDimmed(cairo_surface_t* back) const {
  cairo_surface_t* s = surface(213, 320, false);
  cairo_t* cr = cairo_create(s);
  // The scale comes from the real size of the back, so a change to cardBack's dimensions needs no
  // change here. The two axes differ slightly, 213 / 640 against 320 / 960.
  cairo_scale(cr, 213.0 / cairo_image_surface_get_width(back),
              320.0 / cairo_image_surface_get_height(back));
  cairo_set_source_surface(cr, back, 0, 0);
  // The filter belongs to the current source pattern, so it has to be set after
  // cairo_set_source_surface and before the paint.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_identity_matrix(cr);
  // An opacity of 0.62 leaves 38 percent of the back: a full red channel ends at 0.38 + 0.62 *
  // 0.03, about 0.40.
  cairo_set_source_rgba(cr, 0.03, 0.02, 0.06, 0.62);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* ScreenArt::background() const {
  cairo_surface_t* s = surface(640, 960, false);
  cairo_t* cr = cairo_create(s);
  paintCelestial(cr, 640, 960, 9601, 1.2);
  Painter p(cr);
  // Faint bands of light, like a distant galaxy, kept dim for the text above.
  cairo_save(cr);
  cairo_translate(cr, 320, 420);
  cairo_rotate(cr, -0.5);
  // Squashing one axis after the turn makes the round glow a tilted band, 520 units long to each
  // side and about 114 across. The restore below puts the sparkles back in plain picture
  // coordinates.
  cairo_scale(cr, 1, 0.22);
  p.glow(0, 0, 520, Color::hex(0x7a5aa8), 0.22);
  cairo_restore(cr);
  Rng rng(77);
  for (int i = 0; i < 10; ++i) {
    const double t = rng.unit();
    // The sparkles follow the band: 0.55 is close to the tangent of its 0.5 radian tilt. Before
    // the scatter of up to 60 units, t = 0 lies at (40, 574) and t = 1 at (600, 266).
    p.sparkle(40 + t * 560, 420 - (t - 0.5) * 560 * 0.55 + rng.range(-60, 60), rng.range(4, 8),
              kStar, 0.5);
  }
  p.vignette(0, 0, 640, 960, 0.5);
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* ScreenArt::cardSlot() const {
  cairo_surface_t* s = surface(213, 320, false);
  cairo_t* cr = cairo_create(s);
  Painter p(cr);
  cairo_rectangle(cr, 0, 0, 213, 320);
  p.fillRadial(106, 160, 10, 200, {{0, kNightMid.lighter(0.05)}, {1, kNightTop}});
  p.roundedRect(8, 8, 197, 304, 12);
  CardFrame::gold().use(cr, 0.35);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double dash[] = {6, 6};
  p.roundedRect(16, 16, 181, 288, 8);
  cairo_set_dash(cr, dash, 2, 0);
  CardFrame::gold().use(cr, 0.22);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The dash pattern stays in the context until cleared; a count of zero brings back solid lines.
  cairo_set_dash(cr, nullptr, 0, 0);
  p.glow(106, 160, 60, Color::hex(0x8a6ab8), 0.25);
  p.star(106, 160, 18, 6, 4, 0);
  CardFrame::gold().use(cr, 0.3);
  cairo_fill(cr);
  cairo_destroy(cr);
  return s;
}

// A new ARGB32 surface starts fully transparent, so the corners outside the rounded panel stay
// clear and its weak fill only tints what lies behind.
cairo_surface_t* ScreenArt::journalEntryBackground() const {
  cairo_surface_t* s = surface(600, 100, true);
  cairo_t* cr = cairo_create(s);
  Painter p(cr);
  p.roundedRect(3, 3, 594, 94, 18);
  p.fillLinear(0, 3, 0, 97,
               {{0, Color::hex(0xffffff, 0.16)},
                {0.5, Color::hex(0xc8b8f0, 0.1)},
                {1, Color::hex(0x000000, 0.18)}});
  p.roundedRect(3, 3, 594, 94, 18);
  CardFrame::gold().use(cr, 0.55);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, 24, 8);
  cairo_line_to(cr, 576, 8);
  p.linear(24, 0, 576, 0,
           {{0, Color::hex(0xffffff, 0)},
            {0.5, Color::hex(0xffffff, 0.35)},
            {1, Color::hex(0xffffff, 0)}});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* ScreenArt::button(int width, int height, bool pressed) const {
  cairo_surface_t* s = surface(width, height, true);
  cairo_t* cr = cairo_create(s);
  Painter p(cr);
  // The corner radius follows the height, so both button sizes keep the same shape. The margin
  // leaves room for the border and for the shadow.
  const double w = width, h = height, r = h * 0.3, m = 4;
  // Shadow below, then the body.
  p.roundedRect(m, m + 3, w - 2 * m, h - 2 * m - 1, r);
  Color::hex(0x000000, 0.35).use(cr);
  cairo_fill(cr);
  // At height 96 the body ends at 90 and the shadow at 94, which leaves 4 units of shadow showing
  // below.
  p.roundedRect(m, m, w - 2 * m, h - 2 * m - 2, r);
  if (pressed) {
    p.linear(0, m, 0, h - m,
             {{0, Color::hex(0x4a2f78)}, {0.5, Color::hex(0x3a2262)}, {1, Color::hex(0x24143e)}});
  } else {
    p.linear(0, m, 0, h - m,
             {{0, Color::hex(0xfffbf0)}, {0.5, Color::hex(0xf6ead0)}, {1, Color::hex(0xe4cf9e)}});
  }
  cairo_fill(cr);
  p.roundedRect(m, m, w - 2 * m, h - 2 * m - 2, r);
  p.linear(0, 0, w, h,
           {{0, CardFrame::goldDark()},
            {0.3, CardFrame::gold()},
            {0.5, CardFrame::goldLight()},
            {0.7, CardFrame::gold()},
            {1, CardFrame::goldDark()}});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  p.roundedRect(m + 5, m + 5, w - 2 * m - 10, h - 2 * m - 12, r * 0.7);
  CardFrame::gold().use(cr, pressed ? 0.5 : 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (!pressed) {
    // A soft sheen on the upper half.
    p.roundedRect(m + 8, m + 6, w - 2 * m - 16, (h - 2 * m) * 0.38, r * 0.6);
    p.fillLinear(0, m + 6, 0, m + 6 + (h - 2 * m) * 0.38,
                 {{0, Color::hex(0xffffff, 0.7)}, {1, Color::hex(0xffffff, 0)}});
  }
  for (double x : {m + 18.0, w - m - 18.0}) {
    // The stars sit at the middle of the body, not of the image: at height 96 the body spans 4 to
    // 90, so its centre is 47.
    p.star(x, h / 2 - 1, 7, 2.5, 4, 0);
    CardFrame::gold().use(cr, pressed ? 0.9 : 0.8);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* ScreenArt::splash() const {
  const Palette pal = Palette::forTemplate("Purple");
  cairo_surface_t* s = surface(640, 960, false);
  cairo_t* cr = cairo_create(s);
  Painter p(cr);
  paintCelestial(cr, 640, 960, 1234, 1.4);
  mandala(cr, 320, 360, 150, pal);
  // The vignette goes on before the lettering so that it darkens the sky and mandala but not the
  // text.
  p.vignette(0, 0, 640, 960, 0.45);
  const Font& title = _fonts.title();
  title.path(cr, "SOLTARIN", 320, 640, 86, 6, 0.5);
  cairo_save(cr);
  cairo_set_line_width(cr, 10);
  Color::hex(0xffd890, 0.12).use(cr);
  cairo_stroke_preserve(cr);
  // Restoring resets the line width and colour but not the path, which cairo keeps outside the
  // saved state. The letters are therefore still there for the fill, which covers the inner half
  // of the glow and leaves 5 units around them.
  cairo_restore(cr);
  p.linear(0, 570, 0, 645,
           {{0, CardFrame::goldLight()}, {0.5, CardFrame::gold()}, {1, CardFrame::goldDark()}});
  cairo_fill(cr);
  _fonts.serifItalic().path(cr, "An Angel Oracle", 320, 700, 32, 1, 0.5);
  Color::hex(0xe8dcff, 0.9).use(cr);
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, 320 + side * 130, 689);
    cairo_line_to(cr, 320 + side * 220, 689);
    CardFrame::gold().use(cr, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  title.path(cr, "LARKMOSS", 320, 900, 22, 8, 0.5);
  CardFrame::gold().use(cr, 0.85);
  cairo_fill(cr);
  p.star(320, 862, 8, 3, 4, 0);
  CardFrame::gold().use(cr, 0.85);
  cairo_fill(cr);
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* ScreenArt::titleScreen() const {
  const Palette pal = Palette::forTemplate("Purple");
  cairo_surface_t* s = surface(640, 960, false);
  cairo_t* cr = cairo_create(s);
  Painter p(cr);
  paintCelestial(cr, 640, 960, 4242, 1.1);
  // Dawn light behind the name, wings of light around a star.
  const double ey = 190;
  p.glow(320, ey + 40, 360, pal.light, 0.35);
  p.rays(320, ey, 40, 40, 420, 0.03, pal.light, 0.25, 0.02);
  Palette wingPal = pal;
  CardDescription none;
  Rng rng(1);
  // The scene keeps references to the painter, palette, generator and description, so these locals
  // must outlive it. The last three values are the horizon and the light, placed on the star.
  Scene scene{cr, p, wingPal, rng, none, 0, 0, 640, 960, 700, 320, ey};
  // The two wings mirror each other about x = 320, with roots 14 units to either side and opposite
  // direction signs.
  motifs::wing(scene, 334, ey, 1, 122, 0.45, pal.highlight, pal.accent.mix(pal.skyLow, 0.2));
  motifs::wing(scene, 306, ey, -1, 122, 0.45, pal.highlight, pal.accent.mix(pal.skyLow, 0.2));
  p.glow(320, ey, 80, Color::hex(0xffffff), 0.8);
  p.star(320, ey, 30, 9, 8, 0);
  p.fillRadial(320, ey, 0, 30, {{0, Color::hex(0xffffff)}, {1, CardFrame::goldLight()}});
  // The name, gilded, with a shadow to lift it off the sky.
  const Font& title = _fonts.title();
  cairo_save(cr);
  // The shift applies only to the shadow; after the restore the same lettering is laid out again 4
  // units higher.
  cairo_translate(cr, 0, 4);
  title.path(cr, "SOLTARIN", 320, 332, 92, 6, 0.5);
  Color::hex(0x000000, 0.6).use(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  title.path(cr, "SOLTARIN", 320, 332, 92, 6, 0.5);
  p.linear(0, 259, 0, 336,
           {{0, CardFrame::goldLight()}, {0.55, CardFrame::gold()}, {1, CardFrame::goldDark()}});
  cairo_fill_preserve(cr);
  CardFrame::goldLight().use(cr, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  _fonts.serifItalic().path(cr, "An Angel Oracle", 320, 384, 34, 1, 0.5);
  Color::hex(0xf0e6ff, 0.95).use(cr);
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, 320 + side * 136, 373);
    cairo_line_to(cr, 320 + side * 250, 373);
    CardFrame::gold().use(cr, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // No colour is set for this star: it takes the line's gold, which cairo keeps after a stroke.
    // Its reach of 6 from 256 meets the line's end at 250.
    p.star(320 + side * 256, 373, 6, 2, 4, 0);
    cairo_fill(cr);
  }
  // The lower half stays quiet: a faint horizon of cloud and nothing else.
  cairo_rectangle(cr, 0, 480, 640, 480);
  p.fillLinear(0, 480, 0, 960, {{0, Color::hex(0x000000, 0)}, {1, Color::hex(0x000000, 0.35)}});
  Rng clouds(99);
  for (int i = 0; i < 6; ++i) {
    p.cloud(clouds.range(0, 640), clouds.range(880, 940), clouds.range(260, 380), 90, clouds,
            Color::hex(0x6a5a9a, 0.22), Color::hex(0x2a1f4e, 0.12));
  }
  cairo_destroy(cr);
  return s;
}

}  // namespace artgen
