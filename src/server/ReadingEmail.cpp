/*
 * Composes the e-mail of a card reading as a subject, an HTML page and a plain-text version. Both
 * bodies grow side by side: opening, cards, closing link. appendCardHtml and appendCardText get
 * the same arguments and tell the same things in the same order, so a change to one usually
 * belongs in the other. Text from the request and the deck goes through HtmlText on its way into
 * the HTML. Styles stand inline because many mail programs drop style sheets.
 */
#include "server/ReadingEmail.h"

#include "server/CardColours.h"
#include "server/DeckTexts.h"
#include "server/HtmlText.h"
#include "server/PageStrings.h"
#include "server/ReadingCatalogue.h"
#include "server/ReadingRequest.h"
#include "server/SiteAddresses.h"

namespace server {

namespace {

const char* kFont = "font-family:Georgia,'Times New Roman',Times,serif;";

// Appends one row to the table that compose has left open. A negative `number` means the card was
// drawn upside down; `index` counts from 0 and is shown from 1.
void appendCardHtml(std::string& html, const PageStrings& words, const DeckCard& card, int number,
                    size_t index, const ReadingType::Position& position, const SiteAddresses& site,
                    const std::string& language) {
  // Goes into the style attributes below as it is, so it has to be a valid CSS colour.
  const std::string accent = CardColours::accent(card.colourTemplate);
  // Escaped once for two places, the picture's alt text and the heading.
  const std::string title = HtmlText::escape(card.title);
  html += "<tr><td style=\"padding:20px 24px;border-top:1px solid #e6dccb;\">";
  html +=
      "<p style=\"margin:0 0 4px;font-size:13px;letter-spacing:2px;text-transform:uppercase;"
      "color:" +
      accent + ";\">" + std::to_string(index + 1) + ". " + HtmlText::escape(position.name) + "</p>";
  html += "<p style=\"margin:0 0 16px;font-style:italic;color:#6b5f50;\">" +
          std::string(words.aboutPosition) + std::string(": ") +
          HtmlText::escape(position.information) + "</p>";
  // The rotation is plain CSS, which some mail programs ignore. The line under the title therefore
  // says in words that the card is upside down.
  html += "<div style=\"text-align:center;\"><img src=\"" + HtmlText::escape(site.picture(number)) +
          "\" width=\"320\" alt=\"" + title +
          "\" style=\"width:100%;max-width:320px;height:auto;border-radius:12px;" +
          (number < 0 ? "transform:rotate(180deg);" : "") + "\"></div>";
  html +=
      "<h2 style=\"margin:18px 0 4px;text-align:center;font-size:24px;letter-spacing:1px;"
      "color:" +
      accent + ";\">" + title + "</h2>";
  if (number < 0)
    html += "<p style=\"margin:0;text-align:center;font-style:italic;\">(" +
            std::string(words.upsideDown) + ")</p>";
  html += "<p style=\"margin:4px 0 16px;text-align:center;font-size:18px;\"><b>" +
          HtmlText::escape(card.message) + "</b></p>";
  // The deck's longer texts carry markup of their own, which fromDeckMarkup turns into HTML;
  // escape would show it as text.
  html += "<div style=\"font-size:16px;line-height:1.55;\">" + HtmlText::fromDeckMarkup(card.text) +
          "</div>";
  // An invocation gets no heading above its text, so the block after it takes an 18px top margin
  // to keep the distance.
  if (!card.invocation)
    html += "<h3 style=\"margin:18px 0 6px;font-size:17px;color:" + accent + ";\">" +
            words.affirmations + "</h3>";
  html += "<div style=\"font-size:16px;line-height:1.55;font-style:italic;" +
          std::string(card.invocation ? "margin-top:18px;" : "") + "\">" +
          HtmlText::fromDeckMarkup(card.affirmations) + "</div>";
  html += "<h3 style=\"margin:18px 0 6px;font-size:17px;color:" + accent + ";\">" +
          words.alternativeMeanings + "</h3>";
  html += "<p style=\"margin:0;font-size:16px;line-height:1.55;\">" +
          HtmlText::fromDeckMarkup(card.alternativeMeanings) + "</p>";
  // The link gets the signed number, so it can tell an upside-down card from an upright one.
  html += "<p style=\"margin:16px 0 0;font-size:14px;\"><a href=\"" +
          HtmlText::escape(site.readingLink(number, language)) + "\" style=\"color:" + accent +
          ";\">" + words.readOnline + "</a></p>";
  html += "</td></tr>";
}

// The plain-text twin of appendCardHtml. Names, titles and messages go in unescaped, as nothing
// here is read as HTML, and the deck's markup is turned into plain text.
void appendCardText(std::string& text, const PageStrings& words, const DeckCard& card, int number,
                    size_t index, const ReadingType::Position& position, const SiteAddresses& site,
                    const std::string& language) {
  text += "\n" + std::to_string(index + 1) + ". " + position.name + "\n";
  // Two char pointers cannot be added, so one side of the first "+" has to be a std::string; the
  // same holds for the other labels here.
  text += words.aboutPosition + std::string(": ") + position.information + "\n\n";
  text += card.title + (number < 0 ? " (" + std::string(words.upsideDown) + ")" : "") + "\n";
  text += card.message + "\n\n";
  text += HtmlText::plainFromDeckMarkup(card.text) + "\n\n";
  if (!card.invocation) text += words.affirmations + std::string(":\n");
  text += HtmlText::plainFromDeckMarkup(card.affirmations) + "\n\n";
  text += words.alternativeMeanings + std::string(": ") +
          HtmlText::plainFromDeckMarkup(card.alternativeMeanings) + "\n\n";
  text += words.readOnline + std::string(": ") + site.readingLink(number, language) + "\n";
  text += "\n----------------------------------------\n";
}

}  // namespace

ReadingEmail ReadingEmail::compose(const ReadingRequest& request, const DeckTexts& deck,
                                   const ReadingCatalogue& catalogue, const SiteAddresses& site) {
  const PageStrings& words = PageStrings::forLanguage(request.language);
  // Null for a type the catalogue does not know. The loop then skips all cards, and the mail is
  // left with its opening and closing link.
  const ReadingType* type = catalogue.type(request.type);
  ReadingEmail mail;
  // Kept as plain text and escaped only where it enters the title. In English, a sender "Ann"
  // gives "An oracle card reading from Ann".
  mail.subject = request.from.empty() ? words.subject : words.subjectFrom + request.from;

  // A reference into `mail`, like `text` below, so appending fills the object that is returned.
  std::string& html = mail.html;
  html = "<!DOCTYPE html>\n<html lang=\"" + std::string(words.language) +
         "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
         "content=\"width=device-width, initial-scale=1\"><title>" +
         HtmlText::escape(mail.subject) + "</title></head>\n";
  html += "<body style=\"margin:0;padding:0;background:#f4efe6;\">";
  // The outer table fills the window and centres its cell; the inner one holds the content and
  // stops growing at 640px. Both stay open until the end of the function.
  html +=
      "<table role=\"presentation\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
      "style=\"background:#f4efe6;\"><tr><td align=\"center\" style=\"padding:16px 8px;\">";
  html +=
      "<table role=\"presentation\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
      "style=\"max-width:640px;background:#fffdf8;color:#2b2620;" +
      std::string(kFont) + "\">";
  html += "<tr><td style=\"padding:28px 24px 12px;text-align:center;\">";
  html += "<h1 style=\"margin:0 0 12px;font-size:28px;font-weight:normal;\">" +
          std::string(words.readingHeading) + "</h1>";
  // Topic and sender are optional. Each is tested here and again for the plain text, so an empty
  // one leaves no bare label in either body.
  if (!request.topic.empty())
    html += "<p style=\"margin:0 0 8px;font-size:18px;\">" + std::string(words.topic) + ": <i>" +
            HtmlText::escapeLines(request.topic) + "</i></p>";
  if (!request.from.empty())
    html += "<p style=\"margin:0;font-size:15px;color:#6b5f50;\">" + std::string(words.sentBy) +
            ": " + HtmlText::escape(request.from) + "</p>";
  html += "</td></tr>\n";

  std::string& text = mail.plainText;
  text = std::string(words.readingHeading) + "\n";
  if (!request.topic.empty()) text += words.topic + std::string(": ") + request.topic + "\n";
  if (!request.from.empty()) text += words.sentBy + std::string(": ") + request.from + "\n";
  text += "\n----------------------------------------\n";

  for (size_t i = 0; i < request.cards.size(); ++i) {
    const DeckCard* card = deck.card(request.cards[i]);
    // `i` picks both the card and its position, so a card missing from the deck leaves a gap
    // instead of shifting the rest: with the second of three unknown, the mail shows 1 and 3.
    // Cards beyond the type's positions are left out.
    if (!card || !type || i >= type->positions.size()) continue;
    appendCardHtml(html, words, *card, request.cards[i], i, type->positions[i], site,
                   request.language);
    html += "\n";
    appendCardText(text, words, *card, request.cards[i], i, type->positions[i], site,
                   request.language);
  }

  html +=
      "<tr><td style=\"padding:20px 24px 28px;border-top:1px solid #e6dccb;text-align:center;"
      "font-size:14px;\"><a href=\"" +
      HtmlText::escape(site.moreApps()) + "\" style=\"color:#5A4A36;\">" + words.moreApps +
      "</a></td></tr>";
  // Closes the inner table, then the outer cell, row and table, in the reverse order of their
  // opening.
  html += "</table></td></tr></table></body></html>\n";
  text += "\n" + std::string(words.moreApps) + ": " + site.moreApps() + "\n";
  return mail;
}

}  // namespace server
