// Stop requests from outside the process (Ctrl-C's SIGINT, SIGTERM): the
// handler only notes the signal; the main loop finishes its frame, tears
// down and the program exits with 128 + the signal's number (130, 143).
// The handler is one-shot: a second Ctrl-C while the loop is stuck in a
// long frame ends the process the default way.
#pragma once

namespace vellicor::engine {

// Installs the handlers for SIGINT and SIGTERM and keeps SDL from putting
// its own in (those turn the signal into a quit event only a window reads).
// Safe to call more than once; each call arms the one-shot handlers again.
void install_stop_signal_handlers();
// The signal that asked the process to stop, or 0.
int stop_signal_received();
// Forgets a noted signal (tests, and a loop that has acted on it).
void clear_stop_signal();
// 128 + the signal's number, the shell's status for a process it stopped.
inline int exit_status_for_signal(int signal_number) {
  return 128 + signal_number;
}

}  // namespace vellicor::engine
