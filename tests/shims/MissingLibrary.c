/* Preloaded into a program under test: the libraries named in SOLTARIN_MISSING_LIBRARIES (file
   names separated by ':') fail to open, as on a system without them. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

static int missing(const char* file) {
  const char* list = getenv("SOLTARIN_MISSING_LIBRARIES");
  if (!file || !list) return 0;
  const char* base = strrchr(file, '/');
  base = base ? base + 1 : file;
  size_t n = strlen(base);
  for (const char* p = list; *p;) {
    const char* end = strchr(p, ':');
    size_t len = end ? (size_t)(end - p) : strlen(p);
    if (len == n && strncmp(p, base, n) == 0) return 1;
    if (!end) break;
    p = end + 1;
  }
  return 0;
}

void* dlopen(const char* file, int mode) {
  static void* (*next)(const char*, int);
  if (!next) next = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
  if (missing(file)) return NULL;
  return next(file, mode);
}
