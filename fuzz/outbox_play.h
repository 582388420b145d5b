#pragma once
// The outbox alone on a made-up clock, used as the port uses it: a write goes
// to the line first when nothing waits, and the rest waits behind what waits
// already, unless it does not fit under the bound; the receive thread's turn
// writes what the line takes and then drops what has stalled. Beside it runs
// a model of the rule it keeps, and every answer is held to the model's:
// - the line gets each write's bytes in order, whole, never mixed, and the
//   outbox writes on while the line takes and stops when it is full;
// - a write the line has not begun stalls when the line has taken no byte,
//   and no write failed, for the stall time since it was kept, or since the
//   line last took a byte, whichever came later; then it is lost, with every
//   write behind it whose time has come, and only then (the time left until
//   then is what UntilStall says); a write the line has begun is never lost
//   to a stall, and its rest goes once the line takes again;
// - the stall's count of lost writes is the model's, and it ends when the
//   line takes a byte or the outbox is cleared;
// - a write that does not fit is refused, one that fits is not (within a
//   write's bookkeeping), and what waits stays within the bound;
// - every write is written, refused, lost (its writer told, unless it
//   stopped waiting) or dropped by the close, and the lost are counted;
// - a secret write's bytes are wiped when the outbox lets them go.
// The script is fuzz/line_script.h's; a pause is 50 ms, a stop the stall and
// 25 ms a step more, and the line takes nothing until the peer reads.

#include "platform/byte_reader.h"

namespace tavi::fuzz {

void PlayOnOutbox(ByteReader& script);

} // namespace tavi::fuzz
