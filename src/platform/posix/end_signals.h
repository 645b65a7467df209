// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP): their handler only
// records that one came and wakes the pump through a pipe; the pump keeps the game and ends.
#pragma once

namespace platform::posix {

// Catches the three signals, each unless it was ignored when the program started (nohup);
// the handler writes one byte to wakeFd (non-blocking; a full pipe already holds a wake-up).
// The handler stays installed for every later signal; errno is kept across it.
void CatchEndSignals(int wakeFd);
// True once after each arrival of one of the signals.
bool TakeEndSignal();
// Gives the signals their default handling back (for tests).
void ReleaseEndSignals();

}  // namespace platform::posix
