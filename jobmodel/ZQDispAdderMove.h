// The move of a whole display adder onto a display CPU.
#pragma once

class CZQNodeDispAdder;

// Adds frames of the source adder's types to the target node's CPU from the
// target's first frame on, and moves the source's items onto them as they
// stand: their LED groups and switch rows, with the tags, bypass groups and
// correlations that hang on them. The checks of a paste come first (CZQError
// 306, 344, 318, 320); the caller then deletes the source's frames.
void ZQMoveAdderFrames(const CZQNodeDispAdder& source, CZQNodeDispAdder& target);
