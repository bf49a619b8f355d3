#include "legibility/measure/luminance_histogram.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

// A colour's counter is found by its Morton key, the bits of red, green and
// blue interleaved, so that colours close to each other share a block of
// counters: neighbouring pixels of a photograph then mostly hit memory the
// cache already holds. Blocks are made only for the colours an image has.
constexpr std::array<std::uint32_t, 256> kSpread = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t level = 0; level < 256; ++level) {
        for (int bit = 0; bit < 8; ++bit) table[level] |= (level >> bit & 1u) << (3 * bit);
    }
    return table;
}();

constexpr std::uint32_t MortonKey(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return kSpread[red] << 2 | kSpread[green] << 1 | kSpread[blue];
}

constexpr std::uint32_t Compact(std::uint32_t spread) {
    std::uint32_t level = 0;
    for (int bit = 0; bit < 8; ++bit) level |= (spread >> (3 * bit) & 1u) << bit;
    return level;
}

// Weighted pixels a builder keeps as a list before it makes its counters.
constexpr std::size_t kMostSparse = std::size_t{1} << 16;

constexpr std::uint32_t RgbOfKey(std::uint32_t key) {
    return Compact(key >> 2) << 16 | Compact(key >> 1) << 8 | Compact(key);
}

// Straight alpha as Chromium draws it over an opaque colour: the level is
// premultiplied and rounded, then the background is added, scaled by
// (256 - alpha) / 256 and cut down. Fitted to every level and alpha of its
// screenshots over three page colours.
constexpr std::uint32_t Over(std::uint32_t level, std::uint32_t alpha, std::uint32_t background) {
    return (level * alpha + 127) / 255 + (background * (256 - alpha) >> 8);
}

// 8-bit counters, 512 colours (an 8 x 8 x 8 cube) to a block: half the
// memory of 16-bit ones, and so half the cache misses and page faults of the
// pass over the pixels, which is most of its time. A counter that wraps past
// 255 leaves its key in `wrapped_`, once for each 256.
class ColourCounter {
public:
    static constexpr int kBlockBits = 9;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    static constexpr std::array<std::uint32_t, kBlockSize> kLowBits = [] {
        std::array<std::uint32_t, kBlockSize> table{};
        for (std::uint32_t i = 0; i < kBlockSize; ++i) table[i] = RgbOfKey(i);
        return table;
    }();

    ColourCounter() : blocks_(std::size_t{1} << (24 - kBlockBits), nullptr) {}

    void Count(std::uint32_t key) {
        std::uint8_t* block = blocks_[key >> kBlockBits];
        if (block == nullptr) block = NewBlock(key >> kBlockBits);
        if (++block[key & (kBlockSize - 1)] == 0) wrapped_.push_back(key);
    }

    // Counts `key` `weight` times.
    void Count(std::uint32_t key, std::uint32_t weight) {
        std::uint8_t* block = blocks_[key >> kBlockBits];
        if (block == nullptr) block = NewBlock(key >> kBlockBits);
        std::uint8_t& counter = block[key & (kBlockSize - 1)];
        const std::uint32_t sum = counter + weight;
        counter = static_cast<std::uint8_t>(sum);
        for (std::uint32_t wraps = sum >> 8; wraps > 0; --wraps) wrapped_.push_back(key);
    }

    // Calls visit(rgb, count) for each colour counted, in key order.
    template <typename Visit>
    void ForEachColour(Visit visit) {
        std::sort(wrapped_.begin(), wrapped_.end());
        auto wrapped = wrapped_.begin();
        for (std::uint32_t b = 0; b < blocks_.size(); ++b) {
            const std::uint8_t* block = blocks_[b];
            if (block == nullptr) continue;
            // A block's key holds the high bits of each channel, the index
            // within it the low three.
            const std::uint32_t high = RgbOfKey(b << kBlockBits);
            for (std::uint32_t i = 0; i < kBlockSize; ++i) {
                std::uint32_t count = block[i];
                for (; wrapped != wrapped_.end() && *wrapped == (b << kBlockBits | i); ++wrapped) {
                    count += 256;
                }
                if (count != 0) visit(high | kLowBits[i], count);
            }
        }
    }

private:
    // Blocks come out of larger chunks: fewer allocations, and memory that
    // is touched only as colours appear.
    static constexpr std::size_t kChunkSize = std::size_t{1} << 16;

    std::uint8_t* NewBlock(std::uint32_t index) {
        if (chunks_.empty() || chunkUsed_ == kChunkSize) {
            chunks_.push_back(std::make_unique<std::uint8_t[]>(kChunkSize));
            chunkUsed_ = 0;
        }
        std::uint8_t* block = chunks_.back().get() + chunkUsed_;
        chunkUsed_ += kBlockSize;
        blocks_[index] = block;
        return block;
    }

    std::vector<std::uint8_t*> blocks_;  // into chunks_
    std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
    std::size_t chunkUsed_ = 0;
    std::vector<std::uint32_t> wrapped_;
};

// Which of `slices` equal parts of [0, 1] a colour's luminance falls in.
// Scaling by a power of two is exact, so slices keep luminance order.
std::size_t Slice(std::uint32_t rgb, std::size_t slices) {
    const double scaled = RelativeLuminance(Unpacked(rgb)) * static_cast<double>(slices);
    return std::min(static_cast<std::size_t>(scaled), slices - 1);
}

// Where each slice's colours begin among all colours sorted by slice; one
// more at the end for the number of colours.
std::vector<std::uint32_t> SliceStarts(ColourCounter& counter, std::size_t slices) {
    std::vector<std::uint32_t> start(slices + 1, 0);
    counter.ForEachColour(
        [&](std::uint32_t rgb, std::uint32_t) { ++start[Slice(rgb, slices) + 1]; });
    for (std::size_t s = 0; s < slices; ++s) start[s + 1] += start[s];
    return start;
}

// Sorts the few colours within each slice by luminance, equal ones by colour.
template <typename Entry>
void SortEachSlice(std::vector<Entry>& entries, const std::vector<std::uint32_t>& sliceStart) {
    std::vector<std::pair<double, Entry>> slice;
    for (std::size_t s = 0; s + 1 < sliceStart.size(); ++s) {
        if (sliceStart[s + 1] - sliceStart[s] < 2) continue;
        slice.clear();
        for (std::uint32_t i = sliceStart[s]; i < sliceStart[s + 1]; ++i) {
            slice.emplace_back(RelativeLuminance(Unpacked(entries[i].rgb)), entries[i]);
        }
        std::sort(slice.begin(), slice.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.rgb < b.second.rgb;
        });
        for (std::size_t k = 0; k < slice.size(); ++k) entries[sliceStart[s] + k] = slice[k].second;
    }
}

void CheckShape(std::span<const std::uint8_t> pixels, std::size_t width, std::size_t rows,
                std::size_t stride) {
    if (stride / 4 < width) throw std::invalid_argument("stride shorter than a row");
    if (rows == 0 || width == 0) return;
    if (pixels.size() < width * 4 || (pixels.size() - width * 4) / stride < rows - 1) {
        throw std::invalid_argument("fewer bytes than the rows need");
    }
}

// The key of a BGRA pixel as the browser shows it: laid over the page's
// colour where it is not opaque.
inline std::uint32_t KeyOver(const std::uint8_t* pixel, Rgb background) {
    std::uint32_t blue = pixel[0];
    std::uint32_t green = pixel[1];
    std::uint32_t red = pixel[2];
    const std::uint32_t alpha = pixel[3];
    if (alpha != 255) {
        blue = Over(blue, alpha, background.blue);
        green = Over(green, alpha, background.green);
        red = Over(red, alpha, background.red);
    }
    return MortonKey(red, green, blue);
}

// The one pass over the pixels.
void CountPixels(ColourCounter& counter, std::span<const std::uint8_t> pixels, std::size_t width,
                 std::size_t rows, std::size_t stride, Rgb background) {
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* pixel = pixels.data() + y * stride;
        for (std::size_t x = 0; x < width; ++x, pixel += 4) {
            counter.Count(KeyOver(pixel, background));
        }
    }
}

}  // namespace

class LuminanceHistogram::Builder::Counter {
public:
    ColourCounter colours;
};

LuminanceHistogram::Builder::Builder(Rgb background) : background_(background) {}
LuminanceHistogram::Builder::Builder(Builder&&) noexcept = default;
LuminanceHistogram::Builder& LuminanceHistogram::Builder::operator=(Builder&&) noexcept = default;
LuminanceHistogram::Builder::~Builder() = default;

void LuminanceHistogram::Builder::Reserve(std::uint64_t pixels) {
    if (pixels > kMostPixels - pixelCount_) {
        throw std::invalid_argument("image of more than 2^32 - 1 pixels");
    }
}

LuminanceHistogram::Builder::Counter& LuminanceHistogram::Builder::Dense() {
    if (!counter_) {
        counter_ = std::make_unique<Counter>();
        for (const auto& [key, weight] : sparse_) counter_->colours.Count(key, weight);
        sparse_.clear();
        sparse_.shrink_to_fit();
    }
    return *counter_;
}

void LuminanceHistogram::Builder::AddBgraRows(std::span<const std::uint8_t> pixels,
                                              std::size_t width, std::size_t rows,
                                              std::size_t stride) {
    CheckShape(pixels, width, rows, stride);
    if (width != 0 && rows > kMostPixels / width) {
        throw std::invalid_argument("image of more than 2^32 - 1 pixels");
    }
    Reserve(std::uint64_t{width} * rows);
    CountPixels(Dense().colours, pixels, width, rows, stride, background_);
    pixelCount_ += std::uint64_t{width} * rows;
}

void LuminanceHistogram::Builder::AddWeightedBgra(std::span<const std::uint8_t> pixels,
                                                  std::uint32_t weight) {
    const std::size_t count = pixels.size() / 4;
    if (weight != 0 && count > kMostPixels / weight) {
        throw std::invalid_argument("image of more than 2^32 - 1 pixels");
    }
    Reserve(std::uint64_t{count} * weight);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = pixels.data() + 4 * i;
        if (weight == 0) continue;
        const std::uint32_t key = KeyOver(pixel, background_);
        if (!counter_ && sparse_.size() < kMostSparse) {
            sparse_.emplace_back(key, weight);
        } else {
            Dense().colours.Count(key, weight);
        }
    }
    pixelCount_ += std::uint64_t{count} * weight;
}

void LuminanceHistogram::Builder::AddOpaque(Rgb colour, std::uint64_t count) {
    Reserve(count);
    const std::uint32_t key = MortonKey(colour.red, colour.green, colour.blue);
    ColourCounter& colours = Dense().colours;
    for (std::uint64_t i = 0; i < count; ++i) colours.Count(key);
    pixelCount_ += count;
}

LuminanceHistogram LuminanceHistogram::Builder::Finish() {
    if (pixelCount_ == 0) throw std::invalid_argument("image without pixels");
    if (!counter_) return FinishSparse();
    ColourCounter& counter = counter_->colours;

    // A counting sort into slices of luminance, about eight colours to a
    // slice (and few enough slices to stay in the cache), then a sort of each.
    std::size_t colourCount = 0;
    counter.ForEachColour([&](std::uint32_t, std::uint32_t) { ++colourCount; });
    const std::size_t slices = std::clamp<std::size_t>(std::bit_ceil(colourCount) / 8, 1, 1 << 17);
    const std::vector<std::uint32_t> sliceStart = SliceStarts(counter, slices);
    std::vector<Entry> entries(colourCount);
    std::vector<std::uint32_t> next(sliceStart.begin(), sliceStart.end() - 1);
    counter.ForEachColour([&](std::uint32_t rgb, std::uint32_t count) {
        entries[next[Slice(rgb, slices)]++] = {rgb, count};  // the count, for now
    });
    SortEachSlice(entries, sliceStart);
    counter_.reset();
    pixelCount_ = 0;

    std::uint32_t before = 0;
    for (Entry& entry : entries) {
        const std::uint32_t count = entry.pixelsBefore;
        entry.pixelsBefore = before;
        before += count;
    }
    return LuminanceHistogram(std::move(entries), before);
}

LuminanceHistogram LuminanceHistogram::Builder::FinishSparse() {
    std::sort(sparse_.begin(), sparse_.end());
    // Darkest first, equal luminances by colour, as the slices give them.
    std::vector<std::pair<double, Entry>> colours;
    for (std::size_t i = 0; i < sparse_.size();) {
        std::uint32_t count = 0;
        std::size_t same = i;
        for (; same < sparse_.size() && sparse_[same].first == sparse_[i].first; ++same) {
            count += sparse_[same].second;
        }
        const std::uint32_t rgb = RgbOfKey(sparse_[i].first);
        colours.emplace_back(RelativeLuminance(Unpacked(rgb)), Entry{rgb, count});
        i = same;
    }
    std::sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.rgb < b.second.rgb;
    });
    sparse_.clear();
    pixelCount_ = 0;
    std::vector<Entry> entries;
    entries.reserve(colours.size());
    std::uint32_t before = 0;
    for (const auto& [luminance, entry] : colours) {
        entries.push_back({entry.rgb, before});
        before += entry.pixelsBefore;  // the count, for now
    }
    return LuminanceHistogram(std::move(entries), before);
}

LuminanceHistogram LuminanceHistogram::FromBgra(std::span<const std::uint8_t> pixels,
                                                std::size_t width, std::size_t height,
                                                std::size_t stride, Rgb background) {
    if (width == 0 || height == 0) throw std::invalid_argument("image without pixels");
    Builder builder(background);
    builder.AddBgraRows(pixels, width, height, stride);
    return builder.Finish();
}

// Against text of luminance t, the ratio falls as a darker pixel's luminance
// rises towards t and rises with a lighter pixel's luminance beyond t. Adding
// 0.05 and dividing are monotonic in floating point too, so each side can be
// searched by the very ratio a single pixel would be judged by.
std::size_t LuminanceHistogram::FirstNotDarkerThan(double luminance) const {
    return static_cast<std::size_t>(
        std::partition_point(entries_.begin(), entries_.end(),
                             [&](const Entry& entry) {
                                 return RelativeLuminance(Unpacked(entry.rgb)) < luminance;
                             }) -
        entries_.begin());
}

std::uint32_t LuminanceHistogram::PixelsBefore(std::size_t index) const {
    return index == entries_.size() ? pixelCount_ : entries_[index].pixelsBefore;
}

double LuminanceHistogram::LowestRatio(Rgb text) const {
    const double luminance = RelativeLuminance(text);
    const std::size_t split = FirstNotDarkerThan(luminance);
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t index : {split - 1, split}) {
        if (index < entries_.size()) {
            lowest = std::min(
                lowest, ContrastRatio(luminance, RelativeLuminance(Unpacked(entries_[index].rgb))));
        }
    }
    return lowest;
}

double LuminanceHistogram::HighestRatio(Rgb text) const {
    const double luminance = RelativeLuminance(text);
    return std::max(ContrastRatio(luminance, RelativeLuminance(Darkest())),
                    ContrastRatio(luminance, RelativeLuminance(Lightest())));
}

std::uint32_t LuminanceHistogram::PixelsReaching(Rgb text, double ratio) const {
    const double luminance = RelativeLuminance(text);
    const auto reaches = [&](const Entry& entry) {
        return ContrastRatio(luminance, RelativeLuminance(Unpacked(entry.rgb))) >= ratio;
    };
    const auto split =
        entries_.begin() + static_cast<std::ptrdiff_t>(FirstNotDarkerThan(luminance));
    const auto darkEnd = std::partition_point(entries_.begin(), split, reaches);
    const auto lightStart =
        std::partition_point(split, entries_.end(), [&](const Entry& e) { return !reaches(e); });
    return PixelsBefore(static_cast<std::size_t>(darkEnd - entries_.begin())) +
           (pixelCount_ - PixelsBefore(static_cast<std::size_t>(lightStart - entries_.begin())));
}

}  // namespace tintframe
