#include "image/jpeg_bands.h"

#include <algorithm>

#include "image/jpeg_pixels.h"

namespace tintframe::image {

void JpegBands::Prepare(const JpegFrame& frame) {
    frame_ = &frame;
    rings_.clear();
    for (const JpegComponent& k : frame_->components) {
        Ring ring;
        ring.stride = k.blocksWide * 8;
        ring.rows = 3 * 8 * static_cast<std::size_t>(k.v);
        ring.samples.assign(ring.stride * ring.rows, 0);
        rings_.push_back(std::move(ring));
    }
    const std::size_t wide = frame_->mcusWide * 8 * static_cast<std::size_t>(frame_->hMax);
    for (auto& row : upsampled_) row.clear();
    for (std::size_t c = 0; c < frame_->components.size(); ++c) upsampled_[c].assign(wide, 0);
    band_.assign(frame_->BandRows() * frame_->width * 4, 0);
}

void JpegBands::Draw(std::size_t row, JpegCoefficients& coefficients) {
    for (std::size_t c = 0; c < frame_->components.size(); ++c) {
        const JpegComponent& k = frame_->components[c];
        Ring& ring = rings_[c];
        const auto v = static_cast<std::size_t>(k.v);
        for (std::size_t y = row * v; y < (row + 1) * v; ++y) {
            std::uint8_t* to = &ring.samples[(y * 8 % ring.rows) * ring.stride];
            for (std::size_t x = 0; x < k.blocksWide; ++x) {
                const std::int16_t* block = coefficients.Block(c, x, y);
                InverseDct(std::span<const std::int16_t, 64>(block, 64), k.quantisers, to + x * 8,
                           ring.stride);
            }
        }
    }
}

const std::uint8_t* JpegBands::SampleRow(std::size_t c, std::ptrdiff_t y) const {
    const JpegComponent& k = frame_->components[c];
    const Ring& ring = rings_[c];
    const auto last = static_cast<std::ptrdiff_t>(k.sampleHeight) - 1;
    const auto at = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(y, 0, last));
    return &ring.samples[(at % ring.rows) * ring.stride];
}

const std::uint8_t* JpegBands::Upsampled(std::size_t c, std::size_t y) {
    const JpegComponent& k = frame_->components[c];
    const int across = frame_->hMax / k.h;
    const int down = frame_->vMax / k.v;
    const auto row = static_cast<std::ptrdiff_t>(y / static_cast<std::size_t>(down));
    const std::uint8_t* near = SampleRow(c, row);
    if (across == 1 && down == 1) return near;
    std::uint8_t* out = upsampled_[c].data();
    const std::size_t width = k.sampleWidth;
    const bool upper = y % 2 == 0;
    const std::uint8_t* far = SampleRow(c, upper ? row - 1 : row + 1);
    if (across == 2 && down == 1 && width > 2) {
        UpsampleRowH2V1(near, width, out);
    } else if (across == 2 && down == 2 && width > 2) {
        UpsampleRowH2V2(near, far, width, out, upper);
    } else if (across == 1 && down == 2) {
        UpsampleRowH1V2(near, far, width, out, upper);
    } else {
        for (std::size_t x = 0; x < frame_->width; ++x) {
            out[x] = near[x / static_cast<std::size_t>(across)];
        }
    }
    return out;
}

bool JpegBands::Emit(std::size_t row, std::uint32_t drawn, JpegRowSink& sink) {
    const std::size_t band = frame_->BandRows();
    const std::size_t top = row * band;
    if (top >= frame_->height) return true;
    const std::size_t rows = std::min<std::size_t>(band, frame_->height - top);
    const std::size_t stride = std::size_t{frame_->width} * 4;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::size_t y = top + i;
        std::uint8_t* out = &band_[i * stride];
        if (y >= drawn) {
            std::fill(out, out + stride, 0);
            continue;
        }
        std::array<const std::uint8_t*, 4> p{};
        for (std::size_t c = 0; c < frame_->components.size(); ++c) p[c] = Upsampled(c, y);
        switch (frame_->colours) {
            case JpegColours::kGrey: GreyToBgra(p[0], frame_->width, out); break;
            case JpegColours::kYCbCr: YCbCrToBgra(p[0], p[1], p[2], frame_->width, out); break;
            case JpegColours::kRgb: RgbToBgra(p[0], p[1], p[2], frame_->width, out); break;
            case JpegColours::kCmyk:
                InvertedCmykToBgra(p[0], p[1], p[2], p[3], frame_->width, out);
                break;
            case JpegColours::kYcck: YcckToBgra(p[0], p[1], p[2], p[3], frame_->width, out); break;
        }
    }
    return sink.Rows(static_cast<std::uint32_t>(top), rows,
                     std::span<const std::uint8_t>(band_.data(), rows * stride), stride);
}

}  // namespace tintframe::image
