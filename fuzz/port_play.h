#pragma once
// A port writing over a line that the script holds back (fuzz/line_script.h),
// with its receive thread writing out what waits: the window's frames and
// secret frames from the playing thread, the download's raw blocks from a
// thread of their own, one at a time (the script's "stops waiting" stops the
// download). The peer is a fake line, which takes what the script lets it
// and fails a write when told to, or the master side of a pseudo-terminal,
// which the script reads. What the peer got is held to the writes
// (fuzz/line_pieces.h), and:
// - a raw write says it was written exactly when its block came out whole
//   (once the download stopped, or where a close dropped what the peer had
//   not read, only that a block it says was written came out whole);
// - a refused frame is told at once (a box, or the device gone);
// - every write lost while the port stays open (one not whole, with a later
//   one of its writer on the line) is noted as lost, unless the device went,
//   and told, before the port closes; one box an opening at most; boxes and
//   notes only where writes were refused or did not come out whole;
// - a secret frame's data, and the buffer the fake line was handed it in,
//   hold zeros once it is written.
// Time is real: a pause is 100 us a step (the receive thread's turn takes
// a few), all pauses of an input 5 ms at most; a stop, when allowed, lasts
// the stall and 150 ms, once. The port opens 16 times at most, and an input
// writes past the outbox's bound over the fake line, 256 KiB over a
// pseudo-terminal.

#include "platform/byte_reader.h"

namespace tavi::fuzz {

enum class HeldLineKind { Fake, PseudoTerminal };

void PlayOnPort(ByteReader& script, HeldLineKind kind, bool stopAllowed);

} // namespace tavi::fuzz
