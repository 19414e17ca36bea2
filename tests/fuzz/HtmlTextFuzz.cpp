// fuzz-max-len: 1048576
// The HTML of text fields. What the writer makes of the paragraphs must read back to paragraphs
// that show the same, and without markup characters reading as HTML and as plain text must agree.
// Then it is laid out in a field of a line's width and drawn, as a message or a topic is.
#include <memory>

#include "FuzzSupport.h"
#include "platform/display/BitmapData.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/TextField.h"
#include "platform/text/HtmlTextParser.h"
#include "platform/text/HtmlTextWriter.h"

namespace {

// Alignment and leading are the paragraph's: those a run carries from a tag opened inside the
// paragraph show nowhere, and the writer leaves them out. Runs that then look alike are one.
std::vector<platform::TextParagraph> shown(std::vector<platform::TextParagraph> paragraphs) {
  for (auto& p : paragraphs) {
    std::vector<platform::TextRun> runs;
    for (auto run : p.runs) {
      run.format.align = p.align;
      run.format.leading = p.leading;
      if (!runs.empty() && runs.back().format == run.format)
        runs.back().text += run.text;
      else
        runs.push_back(std::move(run));
    }
    p.runs = std::move(runs);
    p.format.align = p.align;
    p.format.leading = p.leading;
  }
  return paragraphs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto host = std::make_unique<platform::HeadlessHost>(64, 96);
  std::string_view s = fuzzsupport::text(data, size);
  const platform::TextFormat base = platform::TextFormat::defaults();
  auto html = platform::HtmlTextParser::parse(s, base);
  auto plain = platform::HtmlTextParser::plain(s, base);
  if (html.empty() || plain.empty()) fuzzsupport::broken("no paragraph");
  if (s.find_first_of("<&") == std::string_view::npos && html != plain)
    fuzzsupport::broken("text without markup read differently as HTML");
  if (shown(platform::HtmlTextParser::parse(platform::HtmlTextWriter::write(html), base)) !=
      shown(html))
    fuzzsupport::broken("written HTML read back differently");
  auto field = platform::TextField::create();
  field->setWidth(560);
  field->setHeight(300);
  field->setMultiline(true);
  field->setWordWrap(true);
  field->setHtmlText(std::string(s));
  (void)field->numLines();
  platform::BitmapData canvas(64, 64);
  canvas.draw(*field, platform::Matrix::scaling(0.1, 0.1));
  return 0;
}
