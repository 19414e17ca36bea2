/*
 * Turns the catalogue's XML into a table from type number to card positions. loadFile() only reads
 * the text and passes it to load(). That fills a fresh table and swaps it in once it holds at
 * least one type, so a failed load leaves the earlier table in use.
 */
#include "server/ReadingCatalogue.h"

#include <cstdlib>

#include "platform/base/RegularFile.h"
#include "platform/base/XmlParser.h"

namespace server {

namespace {

std::string withName(std::string text, const std::string& name) {
  static const std::string kToken = "%name%";
  // The search resumes behind the inserted name; a name containing the token itself would
  // otherwise be replaced without end.
  for (size_t at = text.find(kToken); at != std::string::npos;
       at = text.find(kToken, at + name.size()))
    text.replace(at, kToken.size(), name);
  return text;
}

int number(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // 0 stands for "no number": "7" gives 7, while "", "7a" and "100" give 0.
  return (*text && !*end && value > 0 && value < 100) ? int(value) : 0;
}

}  // namespace

bool ReadingCatalogue::load(std::string_view xml, std::string* error) {
  auto document = platform::XmlParser::parse(xml, error);
  if (!document) return false;
  std::map<int, ReadingType> types;
  // A missing Readings element is a null node with no children, so it ends in the error below.
  for (pugi::xml_node node : document->child("Readings").children("Reading")) {
    // If two valid readings carry the same type number, the later replaces the earlier.
    ReadingType reading;
    reading.type = number(node.attribute("type").value());
    int count = number(node.attribute("numberOfCards").value());
    for (pugi::xml_node card : node.children("Card")) {
      std::string name = card.child("Name").text().get();
      reading.positions.push_back({name, withName(card.child("Information").text().get(), name)});
    }
    // The application takes as many positions as numberOfCards says; a type that disagrees
    // with itself cannot be told apart from a forged request, so it is left out.
    if (reading.type && count == int(reading.positions.size()))
      types[reading.type] = std::move(reading);
  }
  if (types.empty()) {
    if (error) *error = "the reading catalogue names no reading";
    return false;
  }
  _types = std::move(types);
  return true;
}

bool ReadingCatalogue::loadFile(const std::string& path, std::string* error) {
  std::string xml, why;
  if (platform::RegularFile::read(path, xml, why) != platform::RegularFile::Status::Ok) {
    if (error) *error = "cannot read " + path + ": " + why;
    return false;
  }
  return load(xml, error);
}

// The pointer leads into the table, so it holds only until the next successful load().
const ReadingType* ReadingCatalogue::type(int type) const {
  auto it = _types.find(type);
  return it == _types.end() ? nullptr : &it->second;
}

}  // namespace server
