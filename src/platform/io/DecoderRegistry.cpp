/*
 * Keeps two tables, from file extension to kind and from kind to decoder, and fills both with the
 * built-in entries when made. A load first asks kindForPath() when its kind is left open, then
 * takes the decoder of that kind and runs it on a worker. The tables have no lock, so only the
 * copy handed out by decoder() goes to the worker.
 */
#include "platform/io/DecoderRegistry.h"

#include <cctype>

#include "platform/base/StringHelpers.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ImageDecoder.h"
#include "platform/io/IoState.h"
#include "platform/base/XmlParser.h"

namespace platform {

namespace {

bool keepBytes(std::string_view data, LoadedFile& out) {
  // The bytes are copied because `data` is only a view of memory the caller may free after
  // decoding.
  out.bytes = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
  return true;
}

}  // namespace

DecoderRegistry::DecoderRegistry() {
  setDecoder(LoadKind::Text,
             {[](std::string_view data, const LoadOptions&, LoadedFile& out, std::string&) {
                // Drops a UTF-8 byte order mark, which would otherwise be the first character of
                // the text.
                if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
                out.text.assign(data);
                return true;
              },
              nullptr});
  auto bytes = [](std::string_view data, const LoadOptions&, LoadedFile& out, std::string&) {
    return keepBytes(data, out);
  };
  setDecoder(LoadKind::Bytes, {bytes, nullptr});
  // Sounds stay encoded: whoever plays them decodes.
  setDecoder(LoadKind::Sound, {bytes, nullptr});
  auto picture = [](FileBytes&& data, const LoadOptions&, LoadedFile& out, std::string& error) {
    out.bitmap = ImageDecoder::decodeLazy(std::move(data), &error);
    return out.bitmap != nullptr;
  };
  // The first form gets only a view and must copy it, since the bitmap may hold on to its bytes;
  // the last one takes the bytes over. FileLoader uses the last for files it read or mapped, and
  // the first for data passed to loadBuffer().
  setDecoder(LoadKind::Picture, {[picture](std::string_view data, const LoadOptions& options,
                                           LoadedFile& out, std::string& error) {
                                   return picture(FileBytes(std::string(data)), options, out,
                                                  error);
                                 },
                                 nullptr, picture});
  setDecoder(
      LoadKind::Svg,
      {[](std::string_view data, const LoadOptions& options, LoadedFile& out, std::string& error) {
         out.bitmap = ImageDecoder::decodeSvg(data, options.width, options.height, &error);
         return out.bitmap != nullptr;
       },
       nullptr});
  setDecoder(LoadKind::Xml,
             {[](std::string_view data, const LoadOptions&, LoadedFile& out, std::string& error) {
                out.xml = XmlParser::parse(data, &error);
                return out.xml != nullptr;
              },
              nullptr});

  for (const char* e : {"txt", "json", "html", "htm", "csv"}) mapExtension(e, LoadKind::Text);
  for (const char* e : {"jpg", "jpeg", "png"}) mapExtension(e, LoadKind::Picture);
  mapExtension("svg", LoadKind::Svg);
  mapExtension("xml", LoadKind::Xml);
  for (const char* e : {"mp3", "wav", "ogg"}) mapExtension(e, LoadKind::Sound);
  mapExtension("bin", LoadKind::Bytes);
}

DecoderRegistry& DecoderRegistry::shared() {
  return IoState::current().decoders;
}

// Replaces the whole entry: a new decoder without `finish` or `decodeOwned` does not inherit the
// earlier ones.
void DecoderRegistry::setDecoder(LoadKind kind, Decoder decoder) {
  _decoders[kind] = std::move(decoder);
}

// Returns a copy, so a load already started keeps its functions when the kind is given another
// decoder.
DecoderRegistry::Decoder DecoderRegistry::decoder(LoadKind kind) const {
  auto it = _decoders.find(kind);
  return it == _decoders.end() ? Decoder{} : it->second;
}

bool DecoderRegistry::hasDecoder(LoadKind kind) const {
  auto it = _decoders.find(kind);
  // An entry whose `decode` is empty counts as none, as it does in FileLoader.
  return it != _decoders.end() && it->second.decode;
}

void DecoderRegistry::mapExtension(std::string extension, LoadKind kind) {
  // Keys are kept in lower case, and kindForPath() lowers what it looks up, so "JPG" and "jpg"
  // meet.
  _extensions[StringHelpers::lower(extension)] = kind;
}

LoadKind DecoderRegistry::kindForPath(std::string_view path) const {
  // The folders are cut off first, so their dots do not count: "pics.v2/readme" has no extension
  // and gives Bytes, while "a/photo.JPG" gives Picture.
  size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return LoadKind::Bytes;
  auto it = _extensions.find(StringHelpers::lower(name.substr(dot + 1)));
  return it == _extensions.end() ? LoadKind::Bytes : it->second;
}

}  // namespace platform
