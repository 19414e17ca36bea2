#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

// The description of one card face, one line of cards.txt:
//   <number> <motif>[,<motif>...] [key=value ...]
// Motifs are drawn in the order given, over the sky the parameters choose.
struct CardDescription {
  int number = 0;
  std::vector<std::string> motifs;
  std::map<std::string, std::string> params;

  std::string text(const std::string& key, const std::string& fallback) const;
  double num(const std::string& key, double fallback) const;
  // A value "a,b"; a single value fills both.
  void pair(const std::string& key, double* a, double* b) const;

  // Reads every card line of `path`; '#' starts a comment. False with a message on error.
  static bool readFile(const std::string& path, std::vector<CardDescription>* out,
                       std::string* error);
};

}  // namespace artgen
