#include "engine/platform/stop_signals.h"

#include <SDL_hints.h>

#include <csignal>

namespace vellicor::engine {

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop_signal(int signal_number) {
  g_stop_signal = signal_number;
}

}  // namespace

void install_stop_signal_handlers() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = note_stop_signal;
  sigemptyset(&action.sa_mask);
  // One-shot, and no SA_RESTART: a blocking call returns early so the loop
  // gets to look at the flag.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stop_signal_received() {
  return int(g_stop_signal);
}

void clear_stop_signal() {
  g_stop_signal = 0;
}

}  // namespace vellicor::engine
