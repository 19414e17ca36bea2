/*
 * Builds a finished card as a cairo surface by painting in layers from back to front. The render
 * step lays the shared base, then clips to the arched window and paints sky, motifs, motes and
 * vignette inside it, and drops the clip before border, medallion and title go on top. A Scene
 * built in render carries the context, window rectangle, palette, generator, horizon and light
 * position to each of these painters. The horizon and light must be filled in before the sky is
 * painted, because its gradients and glow read them.
 */
#include "CardFace.h"

#include <cmath>

#include "CardFrame.h"
#include "MotifLibrary.h"
#include "Painter.h"
#include "Rng.h"
#include "Scene.h"

namespace artgen {

namespace {

void paintSky(Scene& s) {
  Painter& p = s.p;
  const Palette& c = s.pal;
  const std::string sky = s.desc.text("sky", "night");
  // The horizon as a fraction of the window's height; nebulae stay within the upper 80% of that
  // span.
  const double hz = (s.horizon - s.y) / s.h;
  cairo_rectangle(s.cr, s.x, s.y, s.w, s.h);
  if (sky == "dawn") {
    p.linear(0, s.y, 0, s.horizon,
             {{0, c.skyTop}, {0.45, c.skyMid}, {0.8, c.skyLow}, {1, c.horizon}});
  } else if (sky == "day") {
    p.linear(0, s.y, 0, s.horizon,
             {{0, c.skyMid.mix(c.skyLow, 0.45)},
              {0.6, c.skyLow.lighter(0.2)},
              {1, c.horizon.lighter(0.3)}});
  } else if (sky == "dusk") {
    p.linear(0, s.y, 0, s.horizon,
             {{0, c.skyTop.darker(0.2)},
              {0.5, c.skyMid},
              {0.85, c.accent.mix(c.skyLow, 0.5)},
              {1, c.horizon.mix(c.accent2, 0.3)}});
  } else if (sky == "deep") {
    p.linear(0, s.y, 0, s.y + s.h, {{0, c.shadow}, {0.5, c.skyTop}, {1, c.shadow}});
  } else {  // night
    p.linear(0, s.y, 0, s.horizon,
             {{0, c.shadow}, {0.35, c.skyTop}, {0.85, c.skyMid}, {1, c.skyLow.mix(c.skyMid, 0.4)}});
  }
  cairo_fill(s.cr);

  // Nebulae: wide faint clouds of colour.
  Rng neb(static_cast<uint64_t>(s.desc.num("seed", s.desc.number)) * 7 + 3);
  // Nebulae draw from their own generator, so changing their number does not shift the random
  // sequence in s.rng that the stars and motes use.
  const int nebulae = static_cast<int>(s.desc.num("nebula", sky == "day" ? 0 : 3));
  for (int i = 0; i < nebulae; ++i) {
    double nx = s.X(neb.range(0.05, 0.95)), ny = s.Y(neb.range(0.05, hz * 0.8));
    Color col = (i % 2 == 0) ? c.accent : c.skyLow;
    p.glow(nx, ny, s.w * neb.range(0.25, 0.5), col, 0.16);
  }

  const int stars = static_cast<int>(s.desc.num("stars", sky == "day" ? 0 : 70));
  const double starAlpha = sky == "dawn" || sky == "dusk" ? 0.6 : 1.0;
  if (stars > 0) {
    p.starfield(s.x, s.y, s.w, (s.horizon - s.y) * 0.92, stars, s.rng, c.highlight, 1.6, starAlpha);
  }
  const double glowR = s.desc.num("glow", 0.55) * s.w;
  if (glowR > 0) {
    p.glow(s.lightX, s.lightY, glowR, c.light, s.desc.num("glow.strength", 0.55));
  }
}

void paintMotes(Scene& s) {
  const int motes = static_cast<int>(s.desc.num("motes", 14));
  for (int i = 0; i < motes; ++i) {
    // Position, radius and strength are drawn in a fixed order; swapping these lines gives a
    // different picture for the same seed.
    double mx = s.X(s.rng.range(0.04, 0.96)), my = s.Y(s.rng.range(0.05, 0.95));
    double r = s.rng.range(3, 9);
    s.p.sparkle(mx, my, r, s.pal.highlight, s.rng.range(0.35, 0.85));
  }
}

}  // namespace

cairo_surface_t* CardFace::render(const CardDescription& desc, const std::string& title,
                                  const std::string& templateName, std::string* warning) const {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(CardFrame::kWidth),
                                 static_cast<int>(CardFrame::kHeight));
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  const Palette pal = Palette::forTemplate(templateName);
  Painter painter(cr);
  Rng rng(static_cast<uint64_t>(desc.num("seed", desc.number)));

  CardFrame::drawBase(cr, pal);

  // The window is 560 wide and 746 high (792 - 46). Horizon and light start at 0 because they are
  // worked out through the scene's own X and Y.
  Scene s{cr,
          painter,
          pal,
          rng,
          desc,
          CardFrame::kWinX,
          CardFrame::kWinY,
          CardFrame::kWinW,
          CardFrame::kWinBottom - CardFrame::kWinY,
          0,
          0,
          0};
  s.horizon = s.Y(desc.num("horizon", 0.68));
  double lx = 0.5, ly = 0.32;
  desc.pair("light", &lx, &ly);
  s.lightX = s.X(lx);
  s.lightY = s.Y(ly);

  cairo_save(cr);
  CardFrame::windowPath(cr);
  cairo_clip(cr);
  paintSky(s);
  for (const std::string& m : desc.motifs) {
    MotifLibrary::Draw draw = MotifLibrary::find(m);
    if (!draw) {
      *warning += "card " + std::to_string(desc.number) + ": unknown motif '" + m + "'\n";
      continue;
    }
    cairo_save(cr);
    draw(s);
    cairo_restore(cr);
    // cairo_restore does not bring back the path, so a leftover outline from one motif would
    // otherwise join the next one's.
    cairo_new_path(cr);
  }
  paintMotes(s);
  painter.vignette(s.x, s.y, s.w, s.h, desc.num("vignette", 0.45));
  cairo_restore(cr);

  CardFrame::drawBorder(cr, pal);
  CardFrame::drawMedallion(cr, pal, CardFrame::suitOf(desc.number));
  // A title that does not fit adds a warning, and the surface is still returned, without its
  // plaque.
  if (!CardFrame::drawCartouche(cr, pal, _fonts, title))
    *warning += "card " + std::to_string(desc.number) + ": the title '" + title +
                "' does not fit on one line of its plaque\n";

  // Only the context is released here; the surface passes to the caller, who must destroy it.
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace artgen
