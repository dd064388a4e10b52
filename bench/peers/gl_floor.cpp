// The floor of bench/startup.cpp: the least any SDL2 + OpenGL 3.3 program does before its first
// picture: start SDL's video, make a hidden 720 x 576 window and a 3.3 core context on it, show
// the window, clear it and present. Right after the swap it prints "FIRST <ns>" (CLOCK_MONOTONIC,
// the clock the bench measures from) and quits. Nothing is loaded, compiled or drawn: no program
// can show a picture sooner through the same driver.
#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <cstdio>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 576,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_ShowWindow(window);
  glClearColor(0.07f, 0.09f, 0.14f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::printf("FIRST %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
