#include "MotifLibrary.h"

#include "Motifs.h"

namespace artgen {

namespace {

struct Entry {
  const char* keyword;
  MotifLibrary::Draw draw;
};

using namespace motifs;

const Entry kMotifs[] = {
    {"beams", beams},
    {"bell", bell},
    {"birds", birds},
    {"bower", bower},
    {"heartglow", heartGlow},
    {"petals", petals},
    {"brush", brush},
    {"bubbles", bubbles},
    {"butterfly", butterfly},
    {"caller", caller},
    {"clouds", clouds},
    {"compass", compass},
    {"constellation", constellation},
    {"crescent", crescent},
    {"dawnangel", dawnAngel},
    {"door", door},
    {"dove", dove},
    {"embrace", embrace},
    {"eye", eye},
    {"family", familyCircle},
    {"fireflies", fireflies},
    {"fireworks", fireworks},
    {"fruittree", fruitTree},
    {"gardenangel", gardenAngel},
    {"gate", gate},
    {"globe", globe},
    {"hands", hands},
    {"heavens", heavens},
    {"hills", hills},
    {"house", house},
    {"kites", kites},
    {"lake", lake},
    {"lantern", lantern},
    {"lighthouse", lighthouse},
    {"lotus", lotus},
    {"loveangel", loveAngel},
    {"meadow", meadow},
    {"moon", moon},
    {"mountains", mountains},
    {"orb", orb},
    {"path", path},
    {"peak", peak},
    {"rainbow", rainbow},
    {"pines", pines},
    {"reeds", reeds},
    {"ripples", ripples},
    {"rocks", rocks},
    {"rose", rose},
    {"roots", roots},
    {"scales", scales},
    {"sea", sea},
    {"seasons", seasons},
    {"seated", seated},
    {"shooting", shootingStars},
    {"sprout", sprout},
    {"stairs", stairs},
    {"star", guidingStar},
    {"sun", sun},
    {"sunangel", sunAngel},
    {"sunflowers", sunflowers},
    {"swans", swans},
    {"tree", tree},
    {"waterfall", waterfall},
    {"wheat", wheat},
    {"wings", wings},
};

}  // namespace

MotifLibrary::Draw MotifLibrary::find(const std::string& keyword) {
  for (const Entry& e : kMotifs) {
    if (keyword == e.keyword) return e.draw;
  }
  return nullptr;
}

}  // namespace artgen
