#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/io/FileBytes.h"
#include "platform/io/LoadKind.h"
#include "platform/io/LoadOptions.h"
#include "platform/io/LoadedFile.h"

namespace platform {

// Which decoder turns a file's bytes into each kind, and which kind a file name's extension
// stands for. Built-in: text, bytes, pictures (JPEG, PNG), SVG, XML, sounds. Other modules add
// their own kinds at start-up (the layout loader adds Layout and its extension).
class DecoderRegistry {
 public:
  struct Decoder {
    // Worker thread: fills `out` from the whole file; false (with `error`) when it cannot.
    // Must not touch UI-thread state.
    std::function<bool(std::string_view data, const LoadOptions& options, LoadedFile& out,
                       std::string& error)>
        decode;
    // UI thread, optional: work that may only happen there (building display objects).
    std::function<bool(LoadedFile& out, std::string& error)> finish;
    // Worker thread, optional: as `decode`, given the file's bytes to keep (read, mapped from
    // the file or lent from a built-in one), so a decoder that holds on to them (a picture kept
    // compressed) copies nothing.
    std::function<bool(FileBytes&& data, const LoadOptions& options, LoadedFile& out,
                       std::string& error)>
        decodeOwned;
  };

  // Starts with the built-in decoders and extensions.
  DecoderRegistry();

  // The registry the application's loaders use. Change it on the UI thread only.
  static DecoderRegistry& shared();

  void setDecoder(LoadKind kind, Decoder decoder);
  // Empty decoder when the kind has none.
  Decoder decoder(LoadKind kind) const;
  bool hasDecoder(LoadKind kind) const;

  // `extension` without the dot, any case ("jpg", "LYT").
  void mapExtension(std::string extension, LoadKind kind);
  // The kind for the extension of `path`; Bytes for an unknown one.
  LoadKind kindForPath(std::string_view path) const;

 private:
  std::map<LoadKind, Decoder> _decoders;
  std::map<std::string, LoadKind> _extensions;
};

}  // namespace platform
