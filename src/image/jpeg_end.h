#pragma once

#include <cstdint>

#include "image/png_rows.h"

namespace tintframe::image {

// How much of a JPEG's structure its file holds, told from its markers alone.
struct JpegStructure {
    // The file reaches its end marker; a download cut short does not.
    bool complete = false;
    // Its frame is progressive: each scan refines the whole picture.
    bool progressive = false;
    // The most rows a component's block stands for (1 to 4): a band of
    // 8 times as many rows is decoded at once.
    int mostRowsABlock = 1;
    // The stored size its frame gives; 0 before the frame.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads the file through its end marker, stepping over each segment and
// the entropy-coded data of each scan.
JpegStructure ReadJpegStructure(const ByteReader& read);

}  // namespace tintframe::image
