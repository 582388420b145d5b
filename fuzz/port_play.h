#pragma once
// A port writing over a line that the script holds back (fuzz/line_script.h),
// with its receive thread writing out what waits: the window's frames and
// secret frames from the playing thread, the download's raw blocks from a
// thread of their own, one at a time. The peer is a fake line, which takes
// what the script lets it and fails a write when told to, or the master side
// of a pseudo-terminal, which the script reads. What the peer got is held to
// the writes (fuzz/line_pieces.h), and:
// - a raw write says it was written exactly when its block came out whole;
// - a refused write is told at once (a box, or the device gone);
// - a write lost while the port stays open (one not whole, with a later one
//   of its writer on the line) is told before the port closes, with one box
//   an opening at most; a box tells of a write refused or not whole;
// - a secret frame's data, and the buffer the fake line was handed it in,
//   hold zeros once it is written.
// Time is real: a pause is a millisecond a step, all pauses of an input
// 20 ms at most; a stop, when allowed, lasts the stall and 150 ms, once.

#include "platform/byte_reader.h"

namespace tavi::fuzz {

enum class HeldLineKind { Fake, PseudoTerminal };

void PlayOnPort(ByteReader& script, HeldLineKind kind, bool stopAllowed);

} // namespace tavi::fuzz
