#pragma once

#include <functional>

#include "Color.h"
#include "Scene.h"

// The drawing functions behind the motif keywords of cards.txt. Each reads its own
// parameters ("<keyword>.<key>") from the scene's card description.
namespace artgen::motifs {

constexpr double kPi = 3.14159265358979323846;

// --- pieces several motifs share
// A branch and its twigs, drawn recursively `depth` levels down; `tip` is called at every
// twig's end. `spread` widens or narrows the fork between twigs.
void branch(Scene& s, double x, double y, double angle, double len, double width, int depth,
            const Color& c, const std::function<void(double, double)>& tip, double spread = 1);
// One wing from the shoulder (x, y); dir +1 spreads right, -1 left; `lift` raises it (0..1).
void wing(Scene& s, double x, double y, double dir, double size, double lift, const Color& base,
          const Color& tip);
void flowerHead(Scene& s, double x, double y, double r, int petals, const Color& petal,
                const Color& centre, double rotation);
void pine(Scene& s, double x, double baseY, double height, const Color& c);
void leafyTree(Scene& s, double x, double baseY, double height, const Color& crown,
               const Color& trunk, int blobs);
void waterSurface(Scene& s, double top, double bottom, const Color& deep, const Color& shine);
void reflection(Scene& s, double x, double top, double bottom, double width, const Color& c);
// A small fire of crossed logs, its base at (x, y).
void campfire(Scene& s, double x, double y, double size);

// --- sky and light
void sun(Scene& s);
void moon(Scene& s);
void crescent(Scene& s);
void guidingStar(Scene& s);
void clouds(Scene& s);
void constellation(Scene& s);
void rainbow(Scene& s);
void fireworks(Scene& s);
void shootingStars(Scene& s);
void birds(Scene& s);
void heavens(Scene& s);
void beams(Scene& s);

// --- land and water
void hills(Scene& s);
void mountains(Scene& s);
void lake(Scene& s);
void path(Scene& s);
void pines(Scene& s);
void reeds(Scene& s);
void meadow(Scene& s);
void sprout(Scene& s);
void wheat(Scene& s);
void seasonTree(Scene& s);
void spring(Scene& s);
void oak(Scene& s);
void orchard(Scene& s);
void mirror(Scene& s);
void valley(Scene& s);
void house(Scene& s);
void peak(Scene& s);
void sunflowers(Scene& s);
void rose(Scene& s);
void bower(Scene& s);
void gardenBeds(Scene& s);
void petals(Scene& s);
// Two streams that meet and go on as one river.
void confluence(Scene& s);

// --- the archangels
void dawnAngel(Scene& s);
void loveAngel(Scene& s);
void gardenAngel(Scene& s);
void sunAngel(Scene& s);

// --- beings
void wings(Scene& s);
void seated(Scene& s);
void embrace(Scene& s);
void familyCircle(Scene& s);
void lanternWalk(Scene& s);
void strength(Scene& s);
void companions(Scene& s);
void hands(Scene& s);
void dove(Scene& s);
void swans(Scene& s);
void butterfly(Scene& s);
void caller(Scene& s);
void kiteFlyer(Scene& s);

// --- things
void door(Scene& s);
void bell(Scene& s);
void eye(Scene& s);
void scales(Scene& s);
void globe(Scene& s);
void brush(Scene& s);
void kites(Scene& s);
void bubbles(Scene& s);
void compass(Scene& s);
void gate(Scene& s);
void stairs(Scene& s);
void ripples(Scene& s);
void orb(Scene& s);

}  // namespace artgen::motifs
