#include "platform/text/HtmlTextParser.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "platform/base/StringHelpers.h"
#include "platform/base/Utf8.h"

namespace platform {

namespace {

// NUL characters go: Pango takes only clean UTF-8.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp != 0) Utf8::append(out, cp);
}

// Invalid byte sequences become U+FFFD and NUL characters go: Pango takes only clean UTF-8.
std::string sanitize(std::string_view in) {
  std::string clean;
  if (g_utf8_validate(in.data(), static_cast<gssize>(in.size()), nullptr)) {
    clean.assign(in);
  } else {
    gchar* valid = g_utf8_make_valid(in.data(), static_cast<gssize>(in.size()));
    clean = valid;
    g_free(valid);
  }
  clean.erase(std::remove(clean.begin(), clean.end(), '\0'), clean.end());
  return clean;
}

std::optional<double> parseNumber(std::string_view s) {
  s = StringHelpers::trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<uint32_t> parseColor(std::string_view s) {
  s = StringHelpers::trim(s);
  if (s.size() != 7 || s.front() != '#') return std::nullopt;
  uint32_t v = 0;
  auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Decodes the entity that starts at s[i] == '&' into `out`; returns the length consumed, or 0
// when it is no entity (the '&' is then text).
size_t decodeEntity(std::string_view s, size_t i, std::string& out) {
  constexpr size_t kLongestEntity = 32;
  // Looked for within reach only, so a text of lone '&' is read in one pass.
  size_t semi = s.substr(0, i + kLongestEntity + 1).find(';', i + 1);
  if (semi == std::string_view::npos) return 0;
  std::string_view name = s.substr(i + 1, semi - i - 1);
  if (name.empty()) return 0;
  if (name[0] == '#') {
    std::string_view digits = name.substr(1);
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
      base = 16;
      digits.remove_prefix(1);
    }
    uint32_t cp = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, base);
    if (digits.empty() || end != digits.data() + digits.size()) return 0;
    appendUtf8(out, ec == std::errc() ? cp : 0xFFFD);
    return semi - i + 1;
  }
  static const std::pair<std::string_view, std::string_view> kNamed[] = {
      {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
  for (const auto& [n, v] : kNamed) {
    if (name == n) {
      out += v;
      return semi - i + 1;
    }
  }
  return 0;
}

std::string decodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      size_t n = decodeEntity(s, i, out);
      if (n) {
        i += n - 1;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
  bool selfClosing = false;                                     // "<b/>"
  std::vector<std::pair<std::string, std::string>> attributes;  // names lower case

  const std::string* attribute(std::string_view n) const {
    for (const auto& [k, v] : attributes)
      if (k == n) return &v;
    return nullptr;
  }
};

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

// Where the tags of one text end. A '<' whose tag never ends is text and reading goes on at the
// next character, so without care every such '<' would scan to the end of the text again. The
// scan of a tag's attributes moves from one attribute start to the next, and where it goes from
// there depends on the position alone: each position's outcome is found once and kept, and so
// is the end of each unquoted value, so a whole text costs time in proportion to its length.
class TagEnds {
 public:
  explicit TagEnds(std::string_view s) : _s(s) {}

  // The index of the '>' that ends a tag whose attributes start at `j`, or npos.
  size_t find(size_t j) {
    const size_t n = _s.size();
    _path.clear();
    size_t result = std::string_view::npos;
    while (j < n) {
      if (!_runsOut.empty() && _runsOut[j]) break;
      if (_s[j] == '>') {
        result = j;
        break;
      }
      _path.push_back(j);
      j = next(j);
    }
    if (!_path.empty() && result == std::string_view::npos) {
      // Only failures are worth keeping: a tag that ends is consumed and never scanned again.
      if (_runsOut.empty()) _runsOut.assign(n, false);
      for (size_t p : _path) _runsOut[p] = true;
    }
    return result;
  }

 private:
  static constexpr size_t kUnknown = size_t(-1);

  static bool space(char c) { return std::isspace(static_cast<unsigned char>(c)); }

  // The next attribute start after the one at `j` (the text's size when the tag runs out).
  size_t next(size_t j) {
    const size_t n = _s.size();
    if (space(_s[j]) || _s[j] == '/' || !isNameChar(_s[j])) return j + 1;
    while (j < n && isNameChar(_s[j])) ++j;
    while (j < n && space(_s[j])) ++j;
    if (j >= n || _s[j] != '=') return j;
    ++j;
    while (j < n && space(_s[j])) ++j;
    if (j < n && (_s[j] == '"' || _s[j] == '\'')) {
      size_t end = _s.find(_s[j], j + 1);
      return end == std::string_view::npos ? n : end + 1;
    }
    return valueEnd(j);
  }

  // The end of an unquoted value that starts at `j`: the next space or '>'.
  size_t valueEnd(size_t j) {
    const size_t n = _s.size();
    size_t k = j;
    while (k < n && !space(_s[k]) && _s[k] != '>') {
      if (!_valueEnds.empty() && _valueEnds[k] != kUnknown) {
        k = _valueEnds[k];
        break;
      }
      ++k;
    }
    if (k - j > 1) {
      if (_valueEnds.empty()) _valueEnds.assign(n, kUnknown);
      for (size_t p = j; p < k && _valueEnds[p] == kUnknown; ++p) _valueEnds[p] = k;
    }
    return k;
  }

  std::string_view _s;
  std::vector<bool> _runsOut;      // per attribute start: known to reach the end without '>'
  std::vector<size_t> _valueEnds;  // per position inside an unquoted value: where it ends
  std::vector<size_t> _path;
};

// Reads the tag at s[i] == '<'. Returns the index after its '>', or npos when the '<' starts no
// tag (it is then text). Comments and declarations come back as a tag without a name.
size_t readTag(std::string_view s, size_t i, Tag& tag, TagEnds& ends) {
  size_t n = s.size();
  size_t j = i + 1;
  if (j >= n) return std::string_view::npos;
  if (s.substr(j, 3) == "!--") {
    size_t end = s.find("-->", j + 3);
    return end == std::string_view::npos ? n : end + 3;
  }
  if (s[j] == '!' || s[j] == '?') {
    size_t end = s.find('>', j);
    return end == std::string_view::npos ? n : end + 1;
  }
  if (s[j] == '/') {
    tag.closing = true;
    ++j;
  }
  if (j >= n || !std::isalpha(static_cast<unsigned char>(s[j]))) return std::string_view::npos;
  size_t start = j;
  while (j < n && isNameChar(s[j])) ++j;
  // No '>' to end it: the '<' was text.
  const size_t close = ends.find(j);
  if (close == std::string_view::npos) return std::string_view::npos;
  tag.name = StringHelpers::lower(s.substr(start, j - start));
  while (j < close) {
    char c = s[j];
    tag.selfClosing = c == '/';
    if (std::isspace(static_cast<unsigned char>(c)) || c == '/') {
      ++j;
      continue;
    }
    if (!isNameChar(c)) {
      ++j;  // stray character inside a tag
      continue;
    }
    size_t a = j;
    while (j < n && isNameChar(s[j])) ++j;
    std::string key = StringHelpers::lower(s.substr(a, j - a));
    while (j < n && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    std::string value;
    if (j < n && s[j] == '=') {
      ++j;
      while (j < n && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
      if (j < n && (s[j] == '"' || s[j] == '\'')) {
        char q = s[j++];
        size_t end = s.find(q, j);
        value = decodeEntities(s.substr(j, end - j));
        j = end + 1;
      } else {
        size_t v = j;
        while (j < n && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != '>') ++j;
        value = decodeEntities(s.substr(v, j - v));
      }
    }
    tag.attributes.emplace_back(std::move(key), std::move(value));
  }
  return close + 1;
}

// Builds paragraphs while the markup is read.
class Builder {
 public:
  explicit Builder(const TextFormat& base) {
    _stack.push_back({"", base});
    refreshEmpty();
  }

  const TextFormat& top() const { return _stack.back().second; }

  void text(std::string_view s) {
    if (s.empty()) return;
    if (_pendingBreak) newParagraph();
    if (_cur.runs.empty()) refreshEmpty();
    if (!_cur.runs.empty() && _cur.runs.back().format == top()) {
      _cur.runs.back().text += s;
    } else {
      _cur.runs.push_back({std::string(s), top()});
    }
  }

  void lineBreak() { text("\n"); }

  void open(const std::string& name, const TextFormat& change) {
    if (name == "p") {
      if (_pendingBreak) {
        newParagraph();
      } else if (!_cur.runs.empty()) {
        // A break just before takes the place of the paragraph's own.
        std::string& last = _cur.runs.back().text;
        if (last.back() == '\n') {
          last.pop_back();
          if (last.empty()) _cur.runs.pop_back();
        }
        newParagraph();
      }
    }
    _stack.push_back({name, top().merged(change)});
    ++_open[name];
    if (_cur.runs.empty() && !_pendingBreak) refreshEmpty();
  }

  void close(const std::string& name) {
    // Known to be open before the stack is searched: stray closing tags cost nothing however
    // deep the stack.
    auto open = _open.find(name);
    if (open == _open.end() || open->second == 0) return;
    for (size_t k = _stack.size(); k-- > 1;) {
      if (_stack[k].first != name) continue;
      for (size_t m = k; m < _stack.size(); ++m) --_open[_stack[m].first];
      _stack.resize(k);
      if (name == "p") _pendingBreak = true;
      return;
    }
  }

  std::vector<TextParagraph> finish() {
    _paragraphs.push_back(std::move(_cur));
    return std::move(_paragraphs);
  }

 private:
  void newParagraph() {
    _paragraphs.push_back(std::move(_cur));
    _cur = TextParagraph{};
    _pendingBreak = false;
    refreshEmpty();
  }
  // An empty paragraph takes its format from the markup in force where its text starts.
  void refreshEmpty() {
    _cur.format = top();
    _cur.align = top().align.value_or(TextFormat::Align::Left);
    _cur.leading = top().leading.value_or(0);
  }

  std::vector<std::pair<std::string, TextFormat>> _stack;
  std::map<std::string, size_t> _open;  // how many of each name the stack holds
  std::vector<TextParagraph> _paragraphs;
  TextParagraph _cur;
  bool _pendingBreak = false;
};

// "\r\n", "\r" and "\n" break lines.
void addLines(Builder& b, std::string_view s) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\n' && s[i] != '\r') continue;
    b.text(std::string_view(s).substr(start, i - start));
    b.lineBreak();
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    start = i + 1;
  }
  b.text(std::string_view(s).substr(start));
}

void addText(Builder& b, std::string_view raw) {
  addLines(b, decodeEntities(raw));
}

TextFormat changeOf(const Tag& tag, const TextFormat& current) {
  TextFormat f;
  if (tag.name == "font") {
    if (auto* face = tag.attribute("face")) {
      std::string_view v = StringHelpers::trim(*face);
      if (!v.empty()) f.font = std::string(v);
    }
    if (auto* size = tag.attribute("size")) {
      std::string_view v = StringHelpers::trim(*size);
      if (auto n = parseNumber(v)) {
        // "+2" and "-2" are relative to the size in force.
        bool relative = !v.empty() && (v.front() == '+' || v.front() == '-');
        double s = relative ? current.size.value_or(12) + *n : *n;
        if (s > 0) f.size = s;
      }
    }
    if (auto* color = tag.attribute("color")) f.color = parseColor(*color);
  } else if (tag.name == "textformat") {
    if (auto* leading = tag.attribute("leading")) f.leading = parseNumber(*leading);
  } else if (tag.name == "p") {
    if (auto* align = tag.attribute("align"))
      f.align = TextFormat::parseAlign(StringHelpers::trim(*align));
  } else if (tag.name == "b") {
    f.bold = true;
  } else if (tag.name == "i") {
    f.italic = true;
  } else if (tag.name == "u") {
    f.underline = true;
  }
  return f;
}

bool isFormatTag(const std::string& n) {
  return n == "font" || n == "textformat" || n == "p" || n == "b" || n == "i" || n == "u";
}

}  // namespace

std::vector<TextParagraph> HtmlTextParser::parse(std::string_view html, const TextFormat& base) {
  std::string clean = sanitize(html);
  std::string_view s = clean;
  Builder b(base);
  TagEnds ends(s);
  size_t textStart = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    Tag tag;
    size_t end = readTag(s, i, tag, ends);
    if (end == std::string_view::npos) {
      ++i;
      continue;
    }
    addText(b, s.substr(textStart, i - textStart));
    i = textStart = end;
    if (tag.name.empty()) continue;
    if (tag.name == "br") {
      if (!tag.closing) b.lineBreak();
    } else if (isFormatTag(tag.name)) {
      if (!tag.closing) b.open(tag.name, changeOf(tag, b.top()));
      if (tag.closing || tag.selfClosing) b.close(tag.name);
    }
  }
  addText(b, s.substr(textStart));
  return b.finish();
}

std::vector<TextParagraph> HtmlTextParser::plain(std::string_view text, const TextFormat& base) {
  Builder b(base);
  addLines(b, sanitize(text));
  return b.finish();
}

}  // namespace platform
