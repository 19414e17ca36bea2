/*
 * Reads card lines into descriptions and answers typed lookups on their parameters. Values stay
 * text until asked for, so a malformed number is no reading error: the lookup then keeps the
 * caller's default.
 */
#include "CardDescription.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

// Empty parts are dropped: "a,,b" gives a and b.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) {
    if (!part.empty()) out.push_back(part);
  }
  return out;
}

// True only if the whole text is a number; "12px" fails, though *v has been written by then.
bool toDouble(const std::string& s, double* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  *v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

}  // namespace

std::string CardDescription::text(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

double CardDescription::num(const std::string& key, double fallback) const {
  auto it = params.find(key);
  double v = 0;
  return it != params.end() && toDouble(it->second, &v) ? v : fallback;
}

// "3" sets both to 3 and "3,4" sets 3 and 4. Anything else leaves both untouched, so callers set
// their defaults beforehand.
void CardDescription::pair(const std::string& key, double* a, double* b) const {
  auto it = params.find(key);
  if (it == params.end()) return;
  std::vector<std::string> parts = split(it->second, ',');
  double x = 0, y = 0;
  if (parts.size() == 1 && toDouble(parts[0], &x)) {
    *a = *b = x;
  } else if (parts.size() == 2 && toDouble(parts[0], &x) && toDouble(parts[1], &y)) {
    *a = x;
    *b = y;
  }
}

// Stops at the first bad line; cards read before it stay in *out.
bool CardDescription::readFile(const std::string& path, std::vector<CardDescription>* out,
                               std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    CardDescription desc;
    char* end = nullptr;
    long n = std::strtol(word.c_str(), &end, 10);
    std::string motifs;
    // A number too large for long is clamped by strtol and so fails the upper limit too.
    if (*end != '\0' || n < 1 || n > 999 || !(words >> motifs)) {
      *error = path + ":" + std::to_string(lineNo) + ": expected a card number and its motifs";
      return false;
    }
    desc.number = static_cast<int>(n);
    desc.motifs = split(motifs, ',');
    while (words >> word) {
      auto eq = word.find('=');
      if (eq == std::string::npos || eq == 0) {
        *error = path + ":" + std::to_string(lineNo) + ": expected key=value, got " + word;
        return false;
      }
      // Splits at the first '='; a repeated key keeps its last value.
      desc.params[word.substr(0, eq)] = word.substr(eq + 1);
    }
    out->push_back(std::move(desc));
  }
  return true;
}

}  // namespace artgen
