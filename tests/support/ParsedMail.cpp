/*
 * Gives tests a second reading of mail messages: they are written to a temporary folder, a Python
 * script parses them and prints one JSON object per line, and each line becomes a ParsedMail. A
 * separate check looks for faults in line endings and lengths, working on the raw text without the
 * script.
 */
#include "ParsedMail.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/Base64.h"

namespace testsupport {

std::string ParsedMail::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return value;
  return "<none>";
}

std::vector<ParsedMail> ParsedMail::read(const std::vector<std::string>& messages) {
  std::string pattern = (std::filesystem::temp_directory_path() / "soltarin-mail-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  std::string command =
      std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  command += " '" SOLTARIN_SOURCE_DIR "/tests/support/parse_mail.py'";
  for (size_t i = 0; i < messages.size(); ++i) {
    std::string file = pattern + "/" + std::to_string(i) + ".eml";
    // The temporary stream closes at the semicolon, so the file is complete before the script
    // starts; binary mode keeps each CRLF as it is.
    std::ofstream(file, std::ios::binary) << messages[i];
    command += " '" + file + "'";
  }
  std::vector<ParsedMail> out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    // A script that fails leaves `ended` false, which skips the loop and so yields no mails.
    bool ended = pclose(pipe) == 0;
    size_t at = 0;
    for (size_t end; ended && (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      auto json = nlohmann::json::parse(text.substr(at, end - at));
      ParsedMail mail;
      mail.type = json["type"];
      for (auto& h : json["headers"]) mail.headers.emplace_back(h[0], h[1]);
      for (auto& [field, list] : json["addresses"].items())
        for (auto& a : list) mail.addresses[field].emplace_back(a[0], a[1]);
      for (auto& p : json["parts"])
        mail.parts.push_back(
            {p["type"], p["fileName"],
             platform::Base64::decode(p["content"].get<std::string>()).value_or("")});
      for (auto& d : json["defects"]) mail.defects.push_back(d);
      out.push_back(std::move(mail));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  // All or nothing, so that result i belongs to message i: two lines for three messages give an
  // empty list.
  if (out.size() != messages.size()) out.clear();
  return out;
}

std::vector<std::string> ParsedMail::lineFaults(const std::string& message, size_t limit) {
  std::vector<std::string> faults;
  size_t at = 0;
  while (at < message.size()) {
    size_t end = message.find("\r\n", at);
    if (end == std::string::npos) {
      faults.push_back("no CRLF after: " + message.substr(at, 80));
      break;
    }
    std::string line = message.substr(at, end - at);
    // The limit leaves out the CRLF: with 78, a line of 78 bytes passes and one of 79 is a fault.
    if (line.size() > limit) faults.push_back("longer than " + std::to_string(limit) + ": " + line);
    // The split took out each CRLF pair, so what is found here stands alone, as the LF in
    // "a\nb\r\n".
    if (line.find_first_of("\r\n") != std::string::npos) faults.push_back("bare CR or LF: " + line);
    at = end + 2;
  }
  return faults;
}

}  // namespace testsupport
