// How the tool waits for an output that reported itself full: the one step of
// writing that differs between the platforms.
#pragma once

namespace normcalc::cli {

// Blocks until fd can take more bytes. False, with errno set, when waiting
// itself failed or the platform has nothing to wait on.
bool WaitUntilWritable(int fd);

}  // namespace normcalc::cli
