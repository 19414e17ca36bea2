/*
 * Maps the keywords of card descriptions to the functions in the motifs namespace that draw them.
 * A lookup scans one constant table and hands back a plain function pointer, which the caller can
 * then run on a scene.
 */
#include "MotifLibrary.h"

#include "Motifs.h"

namespace artgen {

namespace {

struct Entry {
  const char* keyword;
  MotifLibrary::Draw draw;
};

using namespace motifs;

// Order has no effect while the keywords are distinct; of two equal ones the first would win. A
// keyword may differ from its function's name, as beds and gardenBeds do, and card descriptions
// must use the keyword.
const Entry kMotifs[] = {
    {"beams", beams},
    {"beds", gardenBeds},
    {"bell", bell},
    {"birds", birds},
    {"bower", bower},
    {"petals", petals},
    {"brush", brush},
    {"bubbles", bubbles},
    {"butterfly", butterfly},
    {"caller", caller},
    {"clouds", clouds},
    {"compass", compass},
    {"companions", companions},
    {"constellation", constellation},
    {"crescent", crescent},
    {"dawnangel", dawnAngel},
    {"door", door},
    {"dove", dove},
    {"embrace", embrace},
    {"eye", eye},
    {"family", familyCircle},
    {"fireworks", fireworks},
    {"gardenangel", gardenAngel},
    {"gate", gate},
    {"globe", globe},
    {"hands", hands},
    {"heavens", heavens},
    {"hills", hills},
    {"house", house},
    {"kiteflyer", kiteFlyer},
    {"kites", kites},
    {"lake", lake},
    {"lantern", lanternWalk},
    {"loveangel", loveAngel},
    {"meadow", meadow},
    {"mirror", mirror},
    {"moon", moon},
    {"mountains", mountains},
    {"oak", oak},
    {"orb", orb},
    {"orchard", orchard},
    {"path", path},
    {"peak", peak},
    {"rainbow", rainbow},
    {"pines", pines},
    {"reeds", reeds},
    {"ripples", ripples},
    {"rose", rose},
    {"scales", scales},
    {"seated", seated},
    {"seasons", seasonTree},
    {"shooting", shootingStars},
    {"spring", spring},
    {"sprout", sprout},
    {"stairs", stairs},
    {"strength", strength},
    {"star", guidingStar},
    {"sun", sun},
    {"sunangel", sunAngel},
    {"streams", confluence},
    {"sunflowers", sunflowers},
    {"swans", swans},
    {"valley", valley},
    {"wheat", wheat},
    {"wings", wings},
};

}  // namespace

MotifLibrary::Draw MotifLibrary::find(const std::string& keyword) {
  for (const Entry& e : kMotifs) {
    // Compares the text, not the pointers, and exactly: Sun does not find sun.
    if (keyword == e.keyword) return e.draw;
  }
  // Unknown and empty keywords end here, so the result must be tested before it is called.
  return nullptr;
}

}  // namespace artgen
