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
//   one of its writer on the line) is shown (a box, or the device gone)
//   before the port closes and noted as lost, unless the device went, by the
//   close at the latest (a stall's losses are counted at its end); every
//   stall told ends; one box an opening at most; boxes and notes only where
//   writes were refused or did not come out whole;
// - a write the line has begun is never cut while the port stays open,
//   unless the line failed it;
// - on the fake line, the stall rule keeps its times (below);
// - a secret frame's data, and the buffer the fake line was handed it in,
//   hold zeros once it is written.
// The fake line's time is made up: the port's clock and its waits move only
// when the play moves them, a pause by 50 ms a step and a stop by the stall
// and 25 ms a step, and after each step of the script the play waits until
// the receive thread waits again. The line keeps what it took and failed,
// and when, so the losses are held to the stall rule's times: a frame the
// rule had to drop never comes out, and a write lost while the port was
// open had stalled (or a write failed). Over a pseudo-terminal time is
// real: a pause is 100 us a step (the receive thread's turn takes a few),
// all pauses of an input 5 ms at most; a stop, when allowed, lasts the stall
// and 150 ms, once. The port opens 16 times at most, and an input writes
// past the outbox's bound over the fake line, 256 KiB over a
// pseudo-terminal.

#include "platform/byte_reader.h"

namespace tavi::fuzz {

enum class HeldLineKind { Fake, PseudoTerminal };

void PlayOnPort(ByteReader& script, HeldLineKind kind, bool stopAllowed);

} // namespace tavi::fuzz
