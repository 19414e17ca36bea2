/*
 * Builds its picture once, in the constructor: a filled backdrop, a title and a centred list of
 * the file names, with the names also kept as plain text for message().
 */
#include "app/Screen/ScreenError.h"

#include "platform/text/TextField.h"

namespace app {

namespace {
// Names are put into HTML text, so characters that would read as markup become entities. Each
// input character is looked at once, so the ampersand of an inserted entity is not escaped again.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}
}  // namespace

ScreenError::ScreenError(const std::vector<std::string>& pMissing) {
  graphics().beginFill(0x110F09);
  graphics().drawRect(0, 0, 640, 960);
  _message = "Soltarin cannot start: these files are missing or damaged:";
  std::string list;
  // At most 16 names are listed. With 20 missing, the list on screen ends in "... and 4 more",
  // while _message stops after the sixteenth name.
  for (size_t i = 0; i < pMissing.size() && i < 16; ++i) {
    _message += (i ? ", " : " ") + pMissing[i];
    list += "<br>" + escape(pMissing[i]);
  }
  if (pMissing.size() > 16) list += "<br>... and " + std::to_string(pMissing.size() - 16) + " more";

  auto title = platform::TextField::create();
  title->setWidth(560);
  title->setHeight(80);
  title->setPosition(40, 120);
  title->setHtmlText(
      "<p align='center'><font face='Cinzel' size='40' color='#E8C872'>"
      "SOLTARIN CANNOT START</font></p>");
  addChild(title);
  auto text = platform::TextField::create();
  text->setWidth(560);
  text->setHeight(700);
  text->setWordWrap(true);
  text->setMultiline(true);
  text->setPosition(40, 220);
  text->setHtmlText(
      "<p align='center'><font face='Times New Roman' size='28' color='#F5EBD0'>"
      "These files of the installation are missing or damaged:" +
      list + "<br><br>Reinstall the application to repair it.</font></p>");
  addChild(text);
}

}  // namespace app
