#pragma once
// Handing memory the game has freed back to the system. The C library keeps freed blocks
// for reuse, and a game frees a great deal in bursts: a scene's building and first upload,
// or a software GL driver's binning of a large board, which then sits in the process as
// resident memory long after it was last needed. Both calls do nothing where the C library
// offers no such control.

namespace rivulet::engine {

// From now on, blocks of a quarter megabyte and more come from and go straight back to the
// system, instead of the threshold growing with every large block freed (after which even
// large blocks would stay behind when freed).
void ReturnLargeBlocksAtOnce();

// Gives the free pages of every heap back to the system (a few milliseconds).
void ReleaseFreedMemory();

} // namespace rivulet::engine
