#include <gtest/gtest.h>

void registerEmbeddedResources();

int main(int argc, char** argv) {
  registerEmbeddedResources();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
