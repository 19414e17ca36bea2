#include <cstdio>

void registerEmbeddedResources();

int main(int argc, char** argv) {
  registerEmbeddedResources();
  std::puts("soltarin: the runtime is being built; nothing to show yet");
  return 0;
}
