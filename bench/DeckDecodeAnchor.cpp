// The yardstick the start-up figures are divided by: one thread reads and decodes the 44 card
// faces in full and draws each down to its thumbnail with the area filter, the work a start-up
// would do with nothing kept compressed, cached or spread over threads.
//   DeckDecodeAnchor [--app-dir DIR] [--runs N]   prints the median in milliseconds
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/AreaFilter.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ImageDecoder.h"

int main(int argc, char** argv) {
  std::string appDir = SOLTARIN_BINARY_DIR;
  int runs = 9;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--app-dir") appDir = argv[i + 1];
    if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    auto t0 = std::chrono::steady_clock::now();
    size_t checksum = 0;
    for (int card = 1; card <= 44; ++card) {
      std::ifstream in(
          appDir + "/Assets/Card-" + (card < 10 ? "0" : "") + std::to_string(card) + ".jpg",
          std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto face = platform::ImageDecoder::decodeJpeg(bytes);
      if (!face) {
        std::fprintf(stderr, "card %d does not decode\n", card);
        return 1;
      }
      std::vector<uint32_t> thumbnail(213 * 320);
      platform::AreaFilter::downscale(face->data(), face->width(), face->height(), thumbnail.data(),
                                      213, 320);
      checksum += thumbnail[213 * 160 + 100];
    }
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (checksum == 0) std::fprintf(stderr, " ");
  }
  std::sort(times.begin(), times.end());
  std::printf("%.1f\n", times[times.size() / 2]);
  return 0;
}
