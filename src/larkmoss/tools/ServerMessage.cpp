/*
 * Turns XML text into a message by copying the text of the root's named children.
 */
#include "larkmoss/tools/ServerMessage.h"

#include "platform/base/XmlParser.h"

namespace larkmoss::tools {

std::optional<ServerMessage> ServerMessage::parse(const std::string& pXml) {
  auto document = platform::XmlParser::parse(pXml);
  if (!document) return std::nullopt;
  pugi::xml_node root = document->document_element();
  if (!root) return std::nullopt;
  // A missing child gives a null node, whose text reads as "", so no child has to be tested for
  // first.
  auto text = [&root](const char* pName) {
    return std::string(root.child(pName).text().as_string());
  };
  ServerMessage message;
  message.title = text("Title");
  message.text = text("Text");
  message.choice1 = text("Choice1");
  message.choice2 = text("Choice2");
  message.url = text("Url");
  message.date = text("Date");
  message.exclude = text("Exclude");
  return message;
}

}  // namespace larkmoss::tools
