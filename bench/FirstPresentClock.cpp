// Preloaded (LD_PRELOAD) into the game or the bare window by
// bench/first-frame-time: wraps SDL_GL_SwapWindow and, at the first present,
// appends the seconds since FIRST_PRESENT_T0 (the wall clock the script read
// just before starting the program) to the file FIRST_PRESENT_OUT. This is the
// time to the first frame presented, without the program's shutdown.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Window;

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static bool presented = false;
  if (real) real(window);
  if (presented) return;
  presented = true;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* start = getenv("FIRST_PRESENT_T0");
  const char* out = getenv("FIRST_PRESENT_OUT");
  if (!start || !out) return;
  if (FILE* file = fopen(out, "a")) {
    fprintf(file, "%.4f\n", static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - atof(start));
    fclose(file);
  }
}
