// The data built into the executable (the source is generated from data/ by
// cmake/Resources.cmake): the Turkish catalogue of Tk's dialogs, as the text
// of data/msgs/tr.msg, and the program's icon as PNGs of several sizes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace yanitor {

struct GomuluSimge {
    int boyut;  // width and height in pixels
    const unsigned char* veri;
    std::size_t uzunluk;
};

std::string_view turkce_katalog();
std::span<const GomuluSimge> program_simgeleri();

}  // namespace yanitor
