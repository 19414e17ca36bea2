#include "platform/io/TextCase.h"

#include <memory>

#include "platform/io/IcuLibrary.h"

namespace platform {

std::string TextCase::upper(std::string_view text) {
  const IcuLibrary* icu = IcuLibrary::open();
  UErrorCode status = U_ZERO_ERROR;
  UCaseMap* map = icu ? icu->ucasemap_open("", 0, &status) : nullptr;
  if (!map || U_FAILURE(status)) {
    // Without ICU, ASCII letters at least.
    std::string out(text);
    for (char& c : out)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
  }
  std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> owner(map, icu->ucasemap_close);
  // Upper case can be longer than the text ("ß" is "SS"): the first call may give the size.
  std::string out(text.size() + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = U_ZERO_ERROR;
    int32_t length = icu->ucasemap_utf8ToUpper(map, out.data(), int32_t(out.size()), text.data(),
                                               int32_t(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(size_t(length), '\0');
      continue;
    }
    if (U_FAILURE(status)) return std::string(text);
    out.resize(size_t(length));
    return out;
  }
  return std::string(text);
}

}  // namespace platform
