#pragma once
// A reduced read of a non-interlaced PNG: its rows, inflated once and checked
// as they come, are unfiltered and averaged block by block in whole numbers
// while they stream, so that a photo of tens of megapixels costs its inflater
// and one pass over its bytes rather than a scaling of every pixel.

#include "QuendralFoundation/ImageTypes.h"
#include "QuendralFoundation/PhotoStructure.h"

namespace quendral::png {

/// The picture `layout` describes (a walk of `checkPng`), top row first, its
/// rows taken from `rows` and reduced `shrink` times on each side: each
/// pixel the mean of its block, colour weighted by alpha, 8 bits a sample
/// (a 16-bit sample by its high byte, as the image library narrows it).
/// Throws ImageError for rows its reader refuses (a filter no PNG has, a
/// palette image without a palette) and whatever `rows` throws.
RgbaImage decodeReduced(photo_structure::PngWithStoredRows& rows, const photo_structure::PngLayout& layout, int shrink);

/// Whether the picture has alpha: an alpha channel, or a transparency
/// chunk its reader takes; without, every pixel `decodeReduced` gives is opaque.
bool hasAlpha(const photo_structure::PngLayout& layout);

} // namespace quendral::png
