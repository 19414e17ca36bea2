/*
 * Builds two complete HTML documents as strings, one for a shared card and one for a link that
 * leads to no card. Both start with head(), which leaves the head element open, then add kStyle
 * and write the body in document order. A card's colour template goes through pageAccent into the
 * --accent property on the body, and the style sheet takes its headings and panel border from
 * there. Plain texts pass through HtmlText::escape, the deck's longer texts through
 * HtmlText::fromDeckMarkup.
 */
#include "server/ReadingPage.h"

#include "server/CardColours.h"
#include "server/DeckCard.h"
#include "server/HtmlText.h"
#include "server/PageStrings.h"
#include "server/ReadingLink.h"
#include "server/SiteAddresses.h"

namespace server {

namespace {

// Colours that vary by card are written as var(--accent), so one style text serves both pages as
// long as each body sets that property. The picture stands above the text until the window is
// 820px wide, then beside it, where it stays in view while a long reading scrolls.
const char* kStyle = R"css(
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%}
body{margin:0;background:#17130d;color:#f3ead9;font-family:Georgia,'Times New Roman',Times,serif;line-height:1.6}
main{max-width:1080px;margin:0 auto;padding:20px 18px 40px}
.brand{margin:0 0 18px;text-align:center;font-size:14px;letter-spacing:3px;text-transform:uppercase;color:#cdb98f}
article{display:block}
figure{margin:0 auto 22px;max-width:420px}
figure img{display:block;width:100%;height:auto;border-radius:14px;box-shadow:0 8px 28px rgba(0,0,0,.55)}
figure.upside-down img{transform:rotate(180deg)}
h1{margin:0;font-size:30px;font-weight:normal;letter-spacing:2px;text-align:center;text-transform:uppercase;color:var(--accent)}
.note{margin:2px 0 0;text-align:center;font-style:italic;color:#cdb98f}
.message{margin:6px 0 22px;text-align:center;font-size:21px;font-style:italic}
h2{margin:26px 0 8px;font-size:19px;font-weight:normal;letter-spacing:2px;text-transform:uppercase;color:var(--accent)}
.text,.affirmations,.meanings{font-size:18px}
.affirmations{font-style:italic}
.panel{background:#241d14;border-top:4px solid var(--accent);border-radius:10px;padding:22px 20px}
footer{margin-top:30px;text-align:center;font-size:16px}
a{color:#e7c983}
@media (min-width:820px){
  article{display:grid;grid-template-columns:minmax(280px,400px) 1fr;gap:36px;align-items:start}
  figure{margin:0;position:sticky;top:20px}
  h1,.message,.note{text-align:left}
}
)css";

// Stops before the closing head tag, so the caller has to add its own meta and style elements and
// close it. The title must come in unescaped, since it is escaped here; escaping it twice would
// show "&" as "&amp;".
std::string head(const std::string& language, const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"" + HtmlText::escape(language) +
         "\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         HtmlText::escape(title) + "</title>\n";
}

// Brighter forms of the template colours, readable on the page's dark ground.
std::string pageAccent(const std::string& colourTemplate) {
  // Five templates have a form of their own for this page; another name falls through to
  // CardColours::accent.
  if (colourTemplate == "Red") return "#E58A78";
  if (colourTemplate == "Blue") return "#8FB3EA";
  if (colourTemplate == "Green") return "#8BCB9B";
  if (colourTemplate == "Yellow") return "#E8C866";
  if (colourTemplate == "Purple") return "#C3A2EC";
  return CardColours::accent(colourTemplate);
}

}  // namespace

// The caller must pass the record that belongs to link.card, as the two are not compared here. The
// sign of link.card decides the orientation: -7 shows card 7 turned, with the note below its
// title.
std::string ReadingPage::compose(const ReadingLink& link, const DeckCard& card,
                                 const SiteAddresses& site) {
  const PageStrings& words = PageStrings::forLanguage(link.language);
  // These values are escaped once here because they go into quoted attributes as well as element
  // text.
  const std::string title = HtmlText::escape(card.title);
  const std::string message = HtmlText::escape(card.message);
  const std::string picture = HtmlText::escape(site.picture(link.card));
  // Rebuilt from the card and language alone, so links whose payloads differ only in padding or
  // %-escapes name the same og:url.
  const std::string url = HtmlText::escape(site.readingLink(link.card, link.language));

  // The raw card.title is used here, not the escaped copy, because head() escapes its argument.
  // The declared language is that of the words found, not the one in the link.
  std::string page = head(words.language, card.title + " \u2013 " + words.productName);
  page += "<meta name=\"description\" content=\"" + message + "\">\n";
  page += "<meta property=\"og:type\" content=\"article\">\n";
  page += "<meta property=\"og:title\" content=\"" + title + "\">\n";
  page += "<meta property=\"og:description\" content=\"" + message + "\">\n";
  page += "<meta property=\"og:image\" content=\"" + picture + "\">\n";
  page += "<meta property=\"og:url\" content=\"" + url + "\">\n";
  page += "<meta name=\"twitter:card\" content=\"summary_large_image\">\n";
  page += "<style>" + std::string(kStyle) + "</style>\n</head>\n";
  page += "<body style=\"--accent:" + pageAccent(card.colourTemplate) + "\">\n<main>\n";
  page += "<p class=\"brand\">" + std::string(words.cardHeading) + "</p>\n<article>\n";
  // The width and height give the browser the 2:3 shape before the picture arrives, so the text
  // does not jump; the style sheet then scales it. Turning is left to the upside-down class.
  page += std::string("<figure") + (link.card < 0 ? " class=\"upside-down\"" : "") +
          "><img src=\"" + picture + "\" width=\"640\" height=\"960\" alt=\"" + title +
          "\"></figure>\n";
  page += "<div class=\"panel\">\n<h1>" + title + "</h1>\n";
  if (link.card < 0) page += "<p class=\"note\">(" + std::string(words.upsideDown) + ")</p>\n";
  page += "<p class=\"message\">" + message + "</p>\n";
  page += "<div class=\"text\">" + HtmlText::fromDeckMarkup(card.text) + "</div>\n";
  // An invocation card goes without this heading, but its affirmations are still written below.
  if (!card.invocation) page += "<h2>" + std::string(words.affirmations) + "</h2>\n";
  page += "<div class=\"affirmations\">" + HtmlText::fromDeckMarkup(card.affirmations) + "</div>\n";
  page += "<h2>" + std::string(words.alternativeMeanings) + "</h2>\n";
  page += "<p class=\"meanings\">" + HtmlText::fromDeckMarkup(card.alternativeMeanings) + "</p>\n";
  page += "</div>\n</article>\n";
  page += "<footer><a href=\"" + HtmlText::escape(site.moreApps()) + "\">" + words.getTheApp +
          "</a></footer>\n</main>\n</body>\n</html>\n";
  return page;
}

// No link is passed in, so there is no language or card colour to go by: the words are English and
// the accent is fixed.
std::string ReadingPage::invalidLink(const SiteAddresses& site) {
  const PageStrings& words = PageStrings::forLanguage("en");
  std::string page = head("en", words.productName);
  page += "<style>" + std::string(kStyle) +
          "</style>\n</head>\n<body style=\"--accent:#e7c983\">"
          "\n<main>\n<p class=\"brand\">" +
          std::string(words.productName) + "</p>\n";
  page += "<p class=\"message\">" + std::string(words.invalidLink) + "</p>\n";
  page += "<footer><a href=\"" + HtmlText::escape(site.moreApps()) + "\">" + words.getTheApp +
          "</a></footer>\n</main>\n</body>\n</html>\n";
  return page;
}

}  // namespace server
