// Decodes each JPEG named on the command line with the report's decoder and
// writes its pixels beside it, FILE.rgba: the picture as 8-bit RGBA rows,
// after a line "WIDTH HEIGHT"; of a file cut short, the rows as the browser
// draws them. A decoder that fails writes nothing for it.
//
//   jpeg_rows [--budget BYTES] FILE.jpg...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/jpeg_rows.h"

namespace {

using tintframe::image::JpegHeader;

class Rgba final : public tintframe::image::JpegRowSink {
public:
    bool Start(const JpegHeader& header) override {
        header_ = header;
        pixels_.assign(std::size_t{header.width} * header.height * 4, 0);
        return true;
    }
    bool Rows(std::uint32_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
              std::size_t stride) override {
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t x = 0; x < header_.width; ++x) {
                const std::uint8_t* from = &bgra[r * stride + x * 4];
                std::uint8_t* to = &pixels_[((y + r) * header_.width + x) * 4];
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = from[3];
            }
        }
        return true;
    }
    const JpegHeader& Header() const { return header_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    JpegHeader header_;
    std::vector<std::uint8_t> pixels_;
};

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

}  // namespace

int main(int argc, char** argv) {
    std::size_t budget = tintframe::image::kJpegCoefficientBytes;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--budget") == 0 && i + 1 < argc) {
            budget = std::strtoul(argv[++i], nullptr, 10);
            continue;
        }
        const File in(std::fopen(argv[i], "rb"));
        if (!in) {
            std::fprintf(stderr, "jpeg_rows: cannot open %s\n", argv[i]);
            return 2;
        }
        Rgba sink;
        const tintframe::image::JpegRows read = tintframe::image::ReadJpegRows(
            [&](std::span<std::uint8_t> out) {
                return std::fread(out.data(), 1, out.size(), in.get());
            },
            [&] { std::fseek(in.get(), 0, SEEK_SET); }, sink, budget);
        // A file cut short gives its rows too, as the browser draws them.
        const bool cut = read.read == tintframe::image::JpegRead::kCut;
        if (read.read != tintframe::image::JpegRead::kDone && !cut) {
            std::fprintf(stderr, "jpeg_rows: %s does not decode (%d)\n", argv[i],
                         static_cast<int>(read.read));
            ++failures;
            continue;
        }
        const File out(std::fopen((std::string(argv[i]) + ".rgba").c_str(), "wb"));
        std::fprintf(out.get(), "%u %u\n", sink.Header().width, sink.Header().height);
        std::fwrite(sink.Pixels().data(), 1, sink.Pixels().size(), out.get());
    }
    return failures > 0 ? 1 : 0;
}
