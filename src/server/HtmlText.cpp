/*
 * Converts user text and the deck's markup into HTML or plain text. Both markup converters walk
 * the input once and share the same recognition of tags and entities, but one writes HTML and the
 * other bare text. Malformed input is no error: a "<" without a later ">" or an "&" that starts no
 * entity is treated as an ordinary character.
 */
#include "server/HtmlText.h"

#include <cctype>

#include "platform/base/HtmlEscape.h"
#include "platform/base/Utf8.h"

namespace server {

namespace {

// Length of the entity at the start of `text` ("&amp;", "&#39;", "&#x2014;"), or 0.
size_t entityLength(std::string_view text) {
  // The result counts both "&" and ";", so "&amp;" gives 5. Names may hold letters only:
  // "&frac12;" gives 0.
  if (text.size() < 3 || text[0] != '&') return 0;
  size_t i = 1;
  if (text[i] == '#') {
    ++i;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    size_t start = i;
    while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                   : std::isdigit(static_cast<unsigned char>(text[i]))))
      ++i;
    // Six digits are enough for the highest code point, 10FFFF in hex, and keep std::stoul in
    // appendDecodedEntity() from overflowing.
    if (i == start || i - start > 6) return 0;
  } else {
    size_t start = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start || i - start > 10) return 0;
  }
  return (i < text.size() && text[i] == ';') ? i + 1 : 0;
}

// The lower-case name of a tag's body ("/i", "br", "font"), without attributes.
std::string tagName(std::string_view tag) {
  std::string name;
  for (char c : tag) {
    // A slash ends the name except in first place, so "br/" gives "br" while "/i" stays whole.
    if (std::isspace(static_cast<unsigned char>(c)) || (c == '/' && !name.empty())) break;
    name += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

// Expects an entity that entityLength() has accepted, so the digits need no check here. A name
// outside the table adds nothing.
void appendDecodedEntity(std::string& out, std::string_view entity) {
  static const std::pair<const char*, const char*> kNamed[] = {{"&amp;", "&"},  {"&lt;", "<"},
                                                               {"&gt;", ">"},   {"&quot;", "\""},
                                                               {"&apos;", "'"}, {"&nbsp;", " "}};
  for (auto [name, value] : kNamed)
    if (entity == name) {
      out += value;
      return;
    }
  if (entity.size() > 3 && entity[1] == '#') {
    bool hex = entity[2] == 'x' || entity[2] == 'X';
    unsigned long code =
        std::stoul(std::string(entity.substr(hex ? 3 : 2)), nullptr, hex ? 16 : 10);
    // Control characters, surrogates and values past the Unicode range are dropped; "&#10;"
    // therefore adds no line break.
    if (code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    platform::Utf8::append(out, char32_t(code));
  }
}

}  // namespace

std::string HtmlText::escape(std::string_view text) {
  return platform::HtmlEscape::escape(text);
}

// The text is split before it is escaped, so the <br> tags put between the pieces are not escaped
// themselves: "a\nb" becomes "a<br>b".
std::string HtmlText::escapeLines(std::string_view text) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    out += escape(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    out += "<br>";
    start = end + 1;
  }
  return out;
}

std::string HtmlText::fromDeckMarkup(std::string_view markup) {
  std::string out;
  int open[3] = {0, 0, 0};  // i, b, u
  static const char* kInline[] = {"i", "b", "u"};
  for (size_t i = 0; i < markup.size();) {
    char c = markup[i];
    if (c == '<') {
      size_t end = markup.find('>', i);
      if (end != std::string_view::npos) {
        std::string name = tagName(markup.substr(i + 1, end - i - 1));
        if (name == "br") out += "<br>";
        for (int k = 0; k < 3; ++k) {
          if (name == kInline[k]) {
            ++open[k];
            // The tag is written anew from its name alone, which leaves any attributes behind.
            out += std::string("<") + kInline[k] + ">";
          } else if (name == std::string("/") + kInline[k] && open[k] > 0) {
            // A closing tag is written only while one of its kind is open, so a stray "</b>"
            // vanishes and the count never goes below zero here.
            --open[k];
            out += std::string("</") + kInline[k] + ">";
          }
        }
        i = end + 1;
        continue;
      }
      out += "&lt;";
    } else if (c == '&') {
      size_t length = entityLength(markup.substr(i));
      if (length) {
        out += markup.substr(i, length);
        i += length;
        continue;
      }
      out += "&amp;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
    ++i;
  }
  // Tags still open are closed in the order u, b, i: "<i><b>x" ends with "</b></i>".
  for (int k = 2; k >= 0; --k)
    while (open[k]-- > 0) out += std::string("</") + kInline[k] + ">";
  return out;
}

// Decoding can bring back a bare "<" or "&", so the result is not HTML and needs escape() before
// it goes into a page.
std::string HtmlText::plainFromDeckMarkup(std::string_view markup, std::string_view lineBreak) {
  std::string out;
  for (size_t i = 0; i < markup.size();) {
    char c = markup[i];
    if (c == '<') {
      size_t end = markup.find('>', i);
      if (end != std::string_view::npos) {
        if (tagName(markup.substr(i + 1, end - i - 1)) == "br") out += lineBreak;
        i = end + 1;
        continue;
      }
    } else if (c == '&') {
      size_t length = entityLength(markup.substr(i));
      if (length) {
        appendDecodedEntity(out, markup.substr(i, length));
        i += length;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace server
