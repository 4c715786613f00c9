#include "platform/TerminationSignals.h"

#include <csignal>

namespace {

// Written only by the handler: the one process-wide state a signal can reach.
volatile sig_atomic_t g_receivedSignal = 0;

void OnTerminationSignal(int signalNumber) { g_receivedSignal = signalNumber; }

}  // namespace

void TerminationSignals::Install() {
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // A repeated signal (a supervisor may signal the process and then its
  // group) only asks again; it must not cut the saving shutdown short.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

const char* TerminationSignals::Received() {
  if (g_receivedSignal == 0) return nullptr;
  return g_receivedSignal == SIGINT ? "SIGINT" : "SIGTERM";
}
