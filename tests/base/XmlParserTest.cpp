/*
 * Checks that attribute text comes out as UTF-8 from Latin-1 and UTF-8 documents alike, and that
 * text which is no document gives a null result and a reason.
 */
#include <gtest/gtest.h>

#include "platform/base/XmlParser.h"

using namespace platform;

TEST(XmlParser, TextComesOutAsUtf8WhateverTheDeclaredEncoding) {
  struct Case {
    const char* what;
    std::string data;
  };
  // The accented e is the single byte E9 here and C3 A9 in the UTF-8 body; both must come out as
  // C3 A9.
  const std::string body = "<files><file name=\"Caf\xE9 cr\xE8me\"/></files>";
  const std::string utf8Body = "<files><file name=\"Caf\xC3\xA9 cr\xC3\xA8me\"/></files>";
  std::vector<Case> cases = {
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + body},
      {"single quotes, spaces, lower case",
       "<?xml version='1.0' encoding = 'iso-8859-1' standalone='yes'?>" + body},
      {"latin1", "<?xml version=\"1.0\" encoding=\"latin1\"?>" + body},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Body},
      {"no declaration", utf8Body},
      {"byte order mark", "\xEF\xBB\xBF" + utf8Body},
  };
  for (auto& c : cases) {
    auto document = XmlParser::parse(c.data);
    ASSERT_TRUE(document) << c.what;
    EXPECT_STREQ(document->child("files").child("file").attribute("name").value(),
                 "Caf\xC3\xA9 cr\xC3\xA8me")
        << c.what;
  }
}

TEST(XmlParser, MalformedDocumentsFailWithAReason) {
  // Blank text and a lone declaration count as malformed too, as they have no root element.
  for (const char* text : {"", "   ", "<a><b></a>", "<?xml version=\"1.0\"?>", "<a attr=></a>"}) {
    std::string error;
    EXPECT_EQ(XmlParser::parse(text, &error), nullptr) << text;
    // Pins one word of the reason, leaving the rest of the wording free.
    EXPECT_NE(error.find("XML"), std::string::npos) << text;
  }
}
