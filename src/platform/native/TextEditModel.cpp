/*
 * Holds a line of text as code points with a selection, and applies edits to it. Typed input goes
 * through typed(), which cleans, filters and capitalises it, and then to replaceSelection(), which
 * enforces the length limit. The erase methods widen an empty selection and use replaceSelection()
 * as well. The anchor and active ends may be in either order but must stay within the text, as the
 * substring and replace calls rely on it.
 */
#include "platform/native/TextEditModel.h"

#include <algorithm>
#include <cwctype>

#include "platform/base/Utf8.h"

namespace platform {

namespace {
// Everything from 0x80 up counts as part of a word, so accented letters do not split one, whatever
// the locale.
bool isWordChar(char32_t c) {
  return std::iswalnum(wint_t(c)) || c == U'_' || c >= 0x80;
}
}  // namespace

std::u32string TextEditModel::decodeUtf8(std::string_view s) {
  return Utf8::decode(s);
}

std::string TextEditModel::encodeUtf8(std::u32string_view s) {
  return Utf8::encode(s);
}

std::u32string TextEditModel::singleLine(std::u32string s) {
  std::u32string out;
  for (char32_t c : s) {
    if (c == U'\n' || c == U'\r' || c == U'\t')
      out += U' ';
    else if (c >= 0x20 && c != 0x7F)
      out += c;
  }
  return out;
}

int TextEditModel::byteOffset(std::u32string_view s, int index) {
  return int(encodeUtf8(s.substr(0, size_t(std::clamp(index, 0, int(s.size()))))).size());
}

// The offset should fall on a character boundary: a character cut in two decodes to replacement
// characters, which are counted. In "aéb", byte 3 gives index 2.
int TextEditModel::charIndex(std::u32string_view s, int byteIndex) {
  std::string t = encodeUtf8(s);
  size_t bytes = size_t(std::clamp(byteIndex, 0, int(t.size())));
  return int(decodeUtf8(std::string_view(t).substr(0, bytes)).size());
}

void TextEditModel::setText(std::string_view utf8) {
  _text = singleLine(decodeUtf8(utf8));
  if (_maxChars > 0 && int(_text.size()) > _maxChars) _text.resize(size_t(_maxChars));
  _anchor = _active = length();
}

void TextEditModel::select(int a, int b) {
  _anchor = std::clamp(a, 0, length());
  _active = std::clamp(b, 0, length());
}

void TextEditModel::restore(const Snapshot& s) {
  // The text goes first, because select() clamps to the current length.
  _text = s.text;
  select(s.anchor, s.active);
}

std::string TextEditModel::selectedText() const {
  int lo = selectionStart(), hi = selectionEnd();
  return encodeUtf8(std::u32string_view(_text).substr(size_t(lo), size_t(hi - lo)));
}

// Reads the list from left to right, and the last rule that matches wins. With "a-z^aeiou", "e" is
// let in by the range and then shut out after the "^", while "b" stays allowed.
bool TextEditModel::allowed(char32_t c) const {
  if (_restrict.empty()) return true;
  std::u32string r = decodeUtf8(_restrict);
  bool startsExcluding = !r.empty() && r[0] == U'^';
  bool result = startsExcluding;  // no rule matched: everything in after a leading "^"
  bool including = true;
  for (size_t i = 0; i < r.size(); ++i) {
    char32_t a = r[i];
    if (a == U'^') {
      including = !including;
      continue;
    }
    if (a == U'\\' && i + 1 < r.size()) a = r[++i];
    char32_t b = a;
    // A dash with nothing after it is no range and matches itself.
    if (i + 2 < r.size() && r[i + 1] == U'-') {
      b = r[i + 2];
      if (b == U'\\' && i + 3 < r.size()) b = r[++i + 2];
      i += 2;
    }
    if (c >= a && c <= b) result = including;
  }
  return result;
}

std::u32string TextEditModel::capitalised(std::u32string s) const {
  if (_autoCapitalize == "all") {
    for (auto& c : s) c = char32_t(std::towupper(wint_t(c)));
    return s;
  }
  bool word = _autoCapitalize == "word", sentence = _autoCapitalize == "sentence";
  if (!word && !sentence) return s;
  int lo = selectionStart();
  for (size_t i = 0; i < s.size(); ++i) {
    // What precedes this character: the typed text before it, or the field's text.
    std::u32string before = _text.substr(0, size_t(lo)) + s.substr(0, i);
    size_t k = before.size();
    while (k > 0 && before[k - 1] == U' ') --k;
    bool start = k == 0;
    if (!start && word) start = k < before.size();
    // A sentence starts only when a space follows the mark: the "x" in "3.x" stays small.
    if (!start && sentence)
      start = k < before.size() &&
              (before[k - 1] == U'.' || before[k - 1] == U'!' || before[k - 1] == U'?');
    if (start) s[i] = char32_t(std::towupper(wint_t(s[i])));
  }
  return s;
}

std::u32string TextEditModel::typed(std::string_view utf8) const {
  std::u32string ok;
  // The list judges characters as typed, before capitalisation.
  for (char32_t c : singleLine(decodeUtf8(utf8)))
    if (allowed(c)) ok += c;
  return ok.empty() ? ok : capitalised(std::move(ok));
}

bool TextEditModel::replaceSelection(std::u32string s) {
  int lo = selectionStart(), hi = selectionEnd();
  if (_maxChars > 0) {
    // The selected characters free their room: with a limit of 10, a length of 9 and 3 selected, 4
    // fit. The floor of 0 covers text already over a limit set later.
    int room = std::max(0, _maxChars - (length() - (hi - lo)));
    if (int(s.size()) > room) s.resize(size_t(room));
  }
  if (s.empty() && lo == hi) return false;
  _text.replace(size_t(lo), size_t(hi - lo), s);
  _anchor = _active = lo + int(s.size());
  return true;
}

bool TextEditModel::eraseBackward(bool word) {
  int lo = selectionStart(), hi = selectionEnd();
  // With only a caret, the character or word before it is selected first; at the start nothing is,
  // and replaceSelection() returns false.
  if (lo == hi && lo > 0) {
    _anchor = word ? wordLeft(lo) : lo - 1;
    _active = lo;
  }
  return replaceSelection({});
}

bool TextEditModel::eraseForward(bool word) {
  int lo = selectionStart(), hi = selectionEnd();
  if (lo == hi && hi < length()) {
    _anchor = lo;
    _active = word ? wordRight(hi) : hi + 1;
  }
  return replaceSelection({});
}

int TextEditModel::wordLeft(int i) const {
  while (i > 0 && !isWordChar(_text[size_t(i - 1)])) --i;
  while (i > 0 && isWordChar(_text[size_t(i - 1)])) --i;
  return i;
}

// Lands at the end of a word: in "foo, bar", index 3 goes to 8. The index is not clamped here, so
// it must lie within the text.
int TextEditModel::wordRight(int i) const {
  int n = length();
  while (i < n && !isWordChar(_text[size_t(i)])) ++i;
  while (i < n && isWordChar(_text[size_t(i)])) ++i;
  return i;
}

}  // namespace platform
