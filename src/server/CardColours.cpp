/*
 * Maps a colour template's name to a hex colour string; matching is case-sensitive, and any other
 * name gets the last colour.
 */
#include "server/CardColours.h"

namespace server {

const char* CardColours::accent(std::string_view colourTemplate) {
  if (colourTemplate == "Red") return "#9A3328";
  if (colourTemplate == "Blue") return "#2A4F86";
  if (colourTemplate == "Green") return "#2F6B45";
  if (colourTemplate == "Yellow") return "#8C6A12";
  if (colourTemplate == "Purple") return "#5E3B86";
  return "#5A4A36";
}

}  // namespace server
