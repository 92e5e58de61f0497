#pragma once

#include <string>
#include <vector>

#include "platform/OperatorText.h"
#include "text/GlyphStoreFormat.h"

// The glyph store: "HZIDX.LIB" maps a GB2312 pair to a record of "HZSML.LIB", which holds its
// 16 x 16 bitmap. Used by the text painter only, always as open, any number of fetches, close;
// no file stays open between brackets. A code without a bitmap is given a new blank record on
// first use, so the store lists every code it has been asked for.
//
// Every file operation is one step under the failure rule (core/Failure.h): once failures are
// skipped, a failing operation is abandoned and the store goes on with the next one.
namespace peklar {

// Opens both files; an empty or missing index is created with kIndexRecords zero entries, and
// whatever "HZSML.LIB" held is deleted first. An empty index that may not be written (a
// read-only file or medium, a link) is not made anew, and the bitmap file is kept.
void OpenGlyphStore();

// Fills `bitmap` with the glyph of the pair (lead, trail). A code whose index entry is 0 or less
// gets a new blank record appended (its index entry then names it; an index that may not be
// written gets none, as its entry could never name it) and comes back blank; so does
// any fetch whose reads are abandoned. A record number past the index (codes outside GB2312 with
// lead bytes 0xF8-0xFF) comes back blank and nothing is written; a record number of 0 or less is
// failure 63 from the file layer.
void FetchGlyph(int lead, int trail, GlyphBitmap& bitmap);

// Closes the bitmap file, then the index file.
void CloseGlyphStore();

// Closes whatever the store still holds open, ignoring failures; for a failure that leaves the
// painter before its closing step.
void AbandonGlyphStore();

// For the start-up check of the run directory: why a store file that exists could not take new
// characters (a link, a read-only file), in words for the operator in both languages. Changes
// nothing.
std::vector<OperatorText> GlyphStoreGrowthProblems();

}  // namespace peklar
