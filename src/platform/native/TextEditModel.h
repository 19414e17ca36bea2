#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text of a single-line input and what editing does to it: the characters (code points,
// decoded from UTF-8 and encoded back), the selection, and the rules typed text goes through
// (allowed characters, capitalisation, a length limit). Knows nothing of drawing or focus.
// Indices count characters.
class TextEditModel {
 public:
  // Invalid bytes become U+FFFD, one for each byte that starts no valid sequence.
  static std::u32string decodeUtf8(std::string_view utf8);
  static std::string encodeUtf8(std::u32string_view text);
  // One line: breaks and tabs become spaces, other control characters go.
  static std::u32string singleLine(std::u32string text);
  // Byte offset of character `index` (clamped) in the UTF-8 form of `text`.
  static int byteOffset(std::u32string_view text, int index);
  // The character index at byte offset `byteIndex` of the UTF-8 form of `text`.
  static int charIndex(std::u32string_view text, int byteIndex);

  const std::u32string& chars() const { return _text; }
  std::string text() const { return encodeUtf8(_text); }
  // Replaces the text, made one line and cut to the limit; the caret goes to the end.
  void setText(std::string_view utf8);
  int length() const { return int(_text.size()); }

  int anchor() const { return _anchor; }
  int active() const { return _active; }
  int selectionStart() const { return _anchor < _active ? _anchor : _active; }
  int selectionEnd() const { return _anchor < _active ? _active : _anchor; }
  bool hasSelection() const { return _anchor != _active; }
  // Both are clamped to the text.
  void select(int anchor, int active);
  std::string selectedText() const;

  // The text and the selection, as an undo step keeps them; restored as they were.
  struct Snapshot {
    std::u32string text;
    int anchor = 0, active = 0;
  };
  Snapshot snapshot() const { return {_text, _anchor, _active}; }
  void restore(const Snapshot& s);

  // 0: no limit.
  int maxChars() const { return _maxChars; }
  void setMaxChars(int n) { _maxChars = n < 0 ? 0 : n; }
  // Ranges like "a-z0-9@.", "^" starts a list of exclusions, "\\" escapes; empty allows all.
  const std::string& restrict() const { return _restrict; }
  void setRestrict(std::string r) { _restrict = std::move(r); }
  // "none", "word", "sentence" or "all".
  const std::string& autoCapitalize() const { return _autoCapitalize; }
  void setAutoCapitalize(std::string a) { _autoCapitalize = std::move(a); }

  // What typing `utf8` at the selection inserts: one line, the allowed characters, capitalised.
  std::u32string typed(std::string_view utf8) const;
  // Replaces the selection with `text` (cut to the room the limit leaves); the caret follows
  // it. False when nothing changed.
  bool replaceSelection(std::u32string text);
  // Backspace and Delete: the selection, or the character (word) before or after the caret.
  bool eraseBackward(bool word);
  bool eraseForward(bool word);
  // Where a word jump from `index` lands.
  int wordLeft(int index) const;
  int wordRight(int index) const;

 private:
  bool allowed(char32_t c) const;
  std::u32string capitalised(std::u32string text) const;

  std::u32string _text;
  int _anchor = 0, _active = 0;
  int _maxChars = 0;
  std::string _restrict, _autoCapitalize = "none";
};

}  // namespace platform
