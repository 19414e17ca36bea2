#pragma once

#include <string_view>

namespace server {

// The server's own words on its pages and in its e-mails, in English and French. The deck's
// texts come in the one language the deck is written in.
struct PageStrings {
  const char* language;  // the value of the pages' lang attribute
  const char* productName;
  const char* readingHeading;
  const char* subject;
  const char* subjectFrom;  // followed by the sender's name
  const char* topic;
  const char* sentBy;
  const char* affirmations;
  const char* alternativeMeanings;
  const char* aboutPosition;
  const char* upsideDown;
  const char* readOnline;
  const char* cardHeading;
  const char* getTheApp;
  const char* moreApps;
  const char* invalidLink;
  const char* notFound;

  // French for "fr" and its regional forms, English for every other language.
  static const PageStrings& forLanguage(std::string_view code);
};

}  // namespace server
