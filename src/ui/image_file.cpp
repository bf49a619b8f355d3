#include "ui/image_file.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "image/animation_canvas.h"
#include "image/icon_entries.h"
#include "image/jpeg_end.h"
#include "image/jpeg_rows.h"
#include "image/orientation.h"
#include "image/png_animation.h"
#include "image/png_rows.h"
#include "ui/com_ptr.h"
#include "ui/error.h"
#include "ui/files.h"
#include "ui/unique_handle.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

using image::ImageFormat;

// About this many bytes of pixels a band: small enough to stay in the cache
// and to stop soon when asked, large enough to cost little per call.
constexpr std::size_t kBandBytes = std::size_t{1} << 18;
// Icons are read whole to choose their entry; none of this size is real.
constexpr LONGLONG kLargestIconFile = LONGLONG{64} << 20;
// The most pixels counted over all frames: the histogram's counts are 32 bits.
constexpr std::uint64_t kMostPixels = 0xFFFFFFFFu;

bool IsWin32(HRESULT result, DWORD error) {
    return result == HRESULT_FROM_WIN32(error);
}

ImageFailure FailureOf(HRESULT result) {
    if (IsWin32(result, ERROR_FILE_NOT_FOUND) || IsWin32(result, ERROR_PATH_NOT_FOUND) ||
        IsWin32(result, ERROR_INVALID_NAME) || IsWin32(result, ERROR_INVALID_DRIVE) ||
        IsWin32(result, ERROR_BAD_NETPATH) || IsWin32(result, ERROR_DIRECTORY)) {
        return ImageFailure::kNotFound;
    }
    if (result == E_ACCESSDENIED || IsWin32(result, ERROR_SHARING_VIOLATION) ||
        IsWin32(result, ERROR_LOCK_VIOLATION)) {
        return ImageFailure::kCannotOpen;
    }
    if (result == WINCODEC_ERR_COMPONENTNOTFOUND || result == WINCODEC_ERR_UNKNOWNIMAGEFORMAT ||
        result == WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT ||
        result == WINCODEC_ERR_UNSUPPORTEDOPERATION || result == E_NOTIMPL) {
        return ImageFailure::kUnknownFormat;
    }
    if (result == E_OUTOFMEMORY) throw std::bad_alloc();
    return ImageFailure::kDamaged;
}

// Carries a failure out of the depths of a read.
struct Failed {
    ImageFailure failure;
};

void Check(HRESULT result) {
    if (FAILED(result)) throw Failed{FailureOf(result)};
}

ComPtr<IWICImagingFactory> ImagingFactory() {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.PutVoid()))) {
        throw Error(FromUtf8("画像を読むための Windows Imaging Component を使えません。"));
    }
    return factory;
}

// Whether some decoder knows the file by its first bytes. Wine tries every
// decoder whose pattern matches and, when all fail, reports the format
// unknown or no decoder found: a file a decoder knows is damaged, not of an
// unknown kind.
bool SomeDecoderKnows(IWICImagingFactory& factory, const std::wstring& path) {
    ComPtr<IWICStream> stream;
    ComPtr<IEnumUnknown> decoders;
    if (FAILED(factory.CreateStream(stream.Put())) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_READ)) ||
        FAILED(factory.CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault,
                                                 decoders.Put()))) {
        return false;
    }
    ComPtr<IUnknown> component;
    ULONG fetched = 0;
    while (decoders->Next(1, component.Put(), &fetched) == S_OK && fetched == 1) {
        ComPtr<IWICBitmapDecoderInfo> decoder;
        BOOL matches = FALSE;
        const LARGE_INTEGER start{};
        if (SUCCEEDED(component->QueryInterface(IID_IWICBitmapDecoderInfo, decoder.PutVoid())) &&
            SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) &&
            SUCCEEDED(decoder->MatchesPattern(stream.Get(), &matches)) && matches) {
            return true;
        }
    }
    return false;
}

// The decoder the system has for the file; a failure names why there is none.
ComPtr<IWICBitmapDecoder> DecoderFor(IWICImagingFactory& factory, const std::wstring& path) {
    ComPtr<IWICBitmapDecoder> decoder;
    const HRESULT result = factory.CreateDecoderFromFilename(
        path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, decoder.Put());
    const bool noDecoderTookIt =
        result == WINCODEC_ERR_COMPONENTNOTFOUND || result == WINCODEC_ERR_UNKNOWNIMAGEFORMAT;
    if (noDecoderTookIt && SomeDecoderKnows(factory, path)) throw Failed{ImageFailure::kDamaged};
    Check(result);
    return decoder;
}

ComPtr<IWICFormatConverter> AsBgra(IWICImagingFactory& factory, IWICBitmapSource* source) {
    ComPtr<IWICFormatConverter> converter;
    Check(factory.CreateFormatConverter(converter.Put()));
    Check(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom));
    return converter;
}

std::uint64_t CheckedPixels(std::uint64_t width, std::uint64_t height, std::uint64_t frames) {
    if (width == 0 || height == 0 || frames == 0) throw Failed{ImageFailure::kDamaged};
    if (width * height > kMostPixels / frames) throw Failed{ImageFailure::kTooManyPixels};
    return width * height * frames;
}

void Start(PictureSink& sink, const PictureInfo& info) {
    CheckedPixels(info.width, info.height, info.frames);
    if (!sink.Start(info)) throw Failed{ImageFailure::kStopped};
}

// Hands a still picture to the sink in bands, never holding it whole.
void SendInBands(IWICImagingFactory& factory, IWICBitmapSource* frame, ImageFormat format,
                 PictureSink& sink) {
    const ComPtr<IWICFormatConverter> bgra = AsBgra(factory, frame);
    UINT width = 0;
    UINT height = 0;
    Check(bgra->GetSize(&width, &height));
    Start(sink, {format, width, height, 1});
    const std::size_t stride = std::size_t{width} * 4;
    const UINT bandRows =
        static_cast<UINT>(std::clamp<std::size_t>(kBandBytes / stride, 1, height));
    std::vector<std::uint8_t> band(stride * bandRows);
    for (UINT y = 0; y < height; y += bandRows) {
        const UINT rows = std::min(bandRows, height - y);
        const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(rows)};
        Check(bgra->CopyPixels(&rect, static_cast<UINT>(stride), static_cast<UINT>(stride * rows),
                               band.data()));
        if (!sink.Rows(0, y, 0, 1, width, rows, band, stride)) throw Failed{ImageFailure::kStopped};
    }
}

// Passes the rows on as they are shown: the size turned, each band of
// stored rows as the block it turns into.
class Oriented final : public PictureSink {
public:
    Oriented(image::Orientation orientation, PictureSink& sink)
        : orientation_(orientation), sink_(sink) {}
    bool Start(const PictureInfo& info) override {
        stored_ = info;
        PictureInfo shown = info;
        if (image::SwapsSides(orientation_)) std::swap(shown.width, shown.height);
        return sink_.Start(shown);
    }
    bool Rows(std::uint32_t frame, std::uint32_t y, std::uint32_t x0, std::uint32_t step,
              std::size_t count, std::size_t rows, std::span<const std::uint8_t> bgra,
              std::size_t stride) override {
        // Bands of whole rows are all a still picture gives.
        if (x0 != 0 || step != 1 || count != stored_.width) throw Failed{ImageFailure::kDamaged};
        const image::ShownBlock block =
            image::ShowRows(orientation_, stored_.width, stored_.height, y, rows, bgra, stride);
        return sink_.Rows(frame, block.y, block.x, 1, block.width, block.height, block.pixels,
                          block.width * 4);
    }
    bool GoOn() override { return sink_.GoOn(); }

private:
    image::Orientation orientation_;
    PictureSink& sink_;
    PictureInfo stored_;
};

// A number of the metadata, or `otherwise` when it has none.
UINT MetadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name, UINT otherwise) {
    if (!reader) return otherwise;
    PROPVARIANT value;
    PropVariantInit(&value);
    UINT number = otherwise;
    if (SUCCEEDED(reader->GetMetadataByName(name, &value))) {
        switch (value.vt) {
            case VT_UI1: number = value.bVal; break;
            case VT_UI2: number = value.uiVal; break;
            case VT_UI4: number = value.ulVal; break;
            default: break;
        }
    }
    PropVariantClear(&value);
    return number;
}

ComPtr<IWICMetadataQueryReader> MetadataOf(IWICBitmapDecoder* decoder) {
    ComPtr<IWICMetadataQueryReader> reader;
    if (FAILED(decoder->GetMetadataQueryReader(reader.Put()))) reader.Reset();
    return reader;
}
ComPtr<IWICMetadataQueryReader> MetadataOf(IWICBitmapFrameDecode* frame) {
    ComPtr<IWICMetadataQueryReader> reader;
    if (FAILED(frame->GetMetadataQueryReader(reader.Put()))) reader.Reset();
    return reader;
}

// A frame of an animation, drawn on its canvas, handed to the sink whole.
void SendCanvas(std::uint32_t index, const image::AnimationCanvas& canvas, PictureSink& sink) {
    const std::size_t stride = canvas.Stride();
    const std::size_t height = canvas.Height();
    const std::size_t bandRows = std::clamp<std::size_t>(kBandBytes / stride, 1, height);
    const std::span<const std::uint8_t> drawn = canvas.Pixels();
    for (std::size_t y = 0; y < height; y += bandRows) {
        const std::size_t rows = std::min(bandRows, height - y);
        if (!sink.Rows(index, static_cast<std::uint32_t>(y), 0, 1, canvas.Width(), rows,
                       drawn.subspan(y * stride), stride)) {
            throw Failed{ImageFailure::kStopped};
        }
    }
}

// Every frame of a GIF drawn on its logical screen with its disposal, and
// each canvas so drawn handed to the sink whole.
void SendGif(IWICImagingFactory& factory, IWICBitmapDecoder& decoder, PictureSink& sink) {
    UINT frames = 0;
    Check(decoder.GetFrameCount(&frames));
    if (frames == 0) throw Failed{ImageFailure::kDamaged};
    const ComPtr<IWICMetadataQueryReader> screen = MetadataOf(&decoder);
    UINT width = MetadataNumber(screen.Get(), L"/logscrdesc/Width", 0);
    UINT height = MetadataNumber(screen.Get(), L"/logscrdesc/Height", 0);
    if (width == 0 || height == 0) {
        ComPtr<IWICBitmapFrameDecode> first;
        Check(decoder.GetFrame(0, first.Put()));
        Check(first->GetSize(&width, &height));
    }
    Start(sink, {ImageFormat::kGif, width, height, frames});
    image::AnimationCanvas canvas(width, height);
    std::vector<std::uint8_t> pixels;
    for (UINT index = 0; index < frames; ++index) {
        ComPtr<IWICBitmapFrameDecode> frame;
        Check(decoder.GetFrame(index, frame.Put()));
        const ComPtr<IWICMetadataQueryReader> about = MetadataOf(frame.Get());
        const ComPtr<IWICFormatConverter> bgra = AsBgra(factory, frame.Get());
        UINT frameWidth = 0;
        UINT frameHeight = 0;
        Check(bgra->GetSize(&frameWidth, &frameHeight));
        pixels.resize(std::size_t{frameWidth} * frameHeight * 4);
        Check(bgra->CopyPixels(nullptr, frameWidth * 4, static_cast<UINT>(pixels.size()),
                               pixels.data()));
        const image::FrameRect rect{MetadataNumber(about.Get(), L"/imgdesc/Left", 0),
                                    MetadataNumber(about.Get(), L"/imgdesc/Top", 0), frameWidth,
                                    frameHeight};
        const UINT disposal = MetadataNumber(about.Get(), L"/grctlext/Disposal", 0);
        canvas.Draw(
            rect, pixels, std::size_t{frameWidth} * 4,
            disposal <= 3 ? static_cast<image::Disposal>(disposal) : image::Disposal::kNone);
        SendCanvas(index, canvas, sink);
    }
}

// An open file, read from its start.
class OpenFile {
public:
    explicit OpenFile(const std::wstring& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
        if (!handle_.Valid()) throw Failed{FailureOf(HRESULT_FROM_WIN32(GetLastError()))};
    }
    std::size_t Read(std::span<std::uint8_t> out) {
        DWORD got = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(out.size(), 1u << 30));
        if (!ReadFile(handle_.Get(), out.data(), asked, &got, nullptr)) {
            throw Failed{FailureOf(HRESULT_FROM_WIN32(GetLastError()))};
        }
        return got;
    }
    LONGLONG Size() const {
        LARGE_INTEGER size{};
        return GetFileSizeEx(handle_.Get(), &size) ? size.QuadPart : -1;
    }
    void Rewind() {
        const LARGE_INTEGER start{};
        SetFilePointerEx(handle_.Get(), start, nullptr, FILE_BEGIN);
    }

private:
    FileHandle handle_;
};

// Our own PNG reader's rows, passed on as they come.
class PngRowsToPicture final : public image::PngRowSink {
public:
    explicit PngRowsToPicture(PictureSink& sink) : sink_(sink) {}
    bool Start(const image::PngHeader& header) override {
        ui::Start(sink_, {ImageFormat::kPng, header.width, header.height, 1});
        return true;
    }
    bool Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
             std::span<const std::uint8_t> bgra) override {
        return sink_.Rows(0, y, x0, step, bgra.size() / 4, 1, bgra, bgra.size());
    }

private:
    PictureSink& sink_;
};

void CheckPngRead(image::PngRead read) {
    switch (read) {
        case image::PngRead::kDone: return;
        case image::PngRead::kStopped: throw Failed{ImageFailure::kStopped};
        case image::PngRead::kNotPng:
        case image::PngRead::kDamaged: throw Failed{ImageFailure::kDamaged};
    }
}

// A still PNG row by row; an animated one's frames that the browser plays,
// counted first, each drawn on the canvas and handed on whole.
void SendPng(OpenFile& file, PictureSink& sink) {
    const image::ByteReader read = [&](std::span<std::uint8_t> out) { return file.Read(out); };
    const image::PngFrames count = image::CountPngFrames(read, [&] { return sink.GoOn(); });
    CheckPngRead(count.read);
    file.Rewind();
    if (!count.animated) {
        PngRowsToPicture rows(sink);
        CheckPngRead(image::ReadPngRows(read, rows));
        return;
    }
    image::PngAnimation animation(
        [&](const image::PngHeader& header) {
            ui::Start(sink, {ImageFormat::kPng, header.width, header.height, count.frames});
            return true;
        },
        [&](std::uint32_t index, const image::AnimationCanvas& canvas) {
            SendCanvas(index, canvas, sink);
            return true;
        });
    CheckPngRead(image::ReadPngRows(read, animation, count.frames));
}

// The entry the browser draws, decoded from a one-entry icon in memory.
void SendIcon(IWICImagingFactory& factory, OpenFile& file, PictureSink& sink) {
    const LONGLONG size = file.Size();
    if (size < 6 || size > kLargestIconFile) throw Failed{ImageFailure::kDamaged};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t have = 0;
    while (have < bytes.size()) {
        const std::size_t got = file.Read(std::span(bytes).subspan(have));
        if (got == 0) throw Failed{ImageFailure::kDamaged};
        have += got;
    }
    const auto entries = image::ReadIconEntries(bytes);
    if (!entries) throw Failed{ImageFailure::kDamaged};
    std::string icon =
        image::SingleEntryIcon(bytes, (*entries)[image::EntryTheBrowserDraws(*entries)]);
    bytes.clear();
    ComPtr<IWICStream> stream;
    Check(factory.CreateStream(stream.Put()));
    Check(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(icon.data()),
                                       static_cast<DWORD>(icon.size())));
    ComPtr<IWICBitmapDecoder> decoder;
    const HRESULT made = factory.CreateDecoderFromStream(
        stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put());
    if (FAILED(made)) throw Failed{ImageFailure::kDamaged};
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.Put()));
    SendInBands(factory, frame.Get(), ImageFormat::kIcon, sink);
}

// Our own JPEG reader's bands, passed on as they come.
class JpegRowsToPicture final : public image::JpegRowSink {
public:
    JpegRowsToPicture(PictureSink& sink, Arrival arrival) : sink_(sink), arrival_(arrival) {}
    bool Start(const image::JpegHeader& header) override {
        ui::Start(sink_, {ImageFormat::kJpeg, header.width, header.height, 1, arrival_});
        width_ = header.width;
        return true;
    }
    bool Rows(std::uint32_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
              std::size_t stride) override {
        return sink_.Rows(0, y, 0, 1, width_, rows, bgra, stride);
    }
    bool GoOn() override { return sink_.GoOn(); }

private:
    PictureSink& sink_;
    Arrival arrival_;
    std::uint32_t width_ = 0;
};

// A JPEG as the browser shows it: turned as its Exif orientation says, its
// size told before the decoder starts, and a file cut short drawn as far as
// it goes (a progressive one whole from the scans there). Kinds of JPEG the
// browser does not draw either (lossless, arithmetic-coded, 12-bit) go to
// the system's decoder, which may know them.
void SendJpeg(IWICImagingFactory& factory, OpenFile& file, const std::wstring& path,
              PictureSink& sink) {
    const image::ByteReader read = [&](std::span<std::uint8_t> out) { return file.Read(out); };
    const image::JpegStructure structure = image::ReadJpegStructure(read);
    file.Rewind();
    const image::Orientation orientation = image::JpegOrientation(read);
    if (structure.width > 0 && structure.height > 0) {
        const bool swaps = image::SwapsSides(orientation);
        sink.SizeKnown(swaps ? structure.height : structure.width,
                       swaps ? structure.width : structure.height);
    }
    Oriented oriented(orientation, sink);
    PictureSink& shown =
        orientation == image::Orientation::kAsStored ? sink : static_cast<PictureSink&>(oriented);
    const Arrival arrival = structure.complete      ? Arrival::kWhole
                            : structure.progressive ? Arrival::kScansCut
                                                    : Arrival::kRowsCut;
    JpegRowsToPicture rows(shown, arrival);
    file.Rewind();
    const image::JpegRows decoded = image::ReadJpegRows(
        read, [&] { file.Rewind(); }, rows);
    switch (decoded.read) {
        case image::JpegRead::kDone:
        case image::JpegRead::kCut: return;
        case image::JpegRead::kNoPicture: throw Failed{ImageFailure::kCut};
        case image::JpegRead::kStopped: throw Failed{ImageFailure::kStopped};
        case image::JpegRead::kNotJpeg:
        case image::JpegRead::kDamaged: throw Failed{ImageFailure::kDamaged};
        case image::JpegRead::kUnsupported: break;
    }
    if (!structure.complete) throw Failed{ImageFailure::kDamaged};
    const ComPtr<IWICBitmapDecoder> decoder = DecoderFor(factory, path);
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.Put()));
    SendInBands(factory, frame.Get(), ImageFormat::kJpeg, shown);
}

// Lower-case ASCII extension with its dot; empty when there is none.
std::string ExtensionOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
    std::string extension;
    for (std::size_t i = dot; i < path.size(); ++i) {
        const wchar_t c = path[i];
        if (c > 0x7F) return {};
        extension += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    }
    return extension;
}

}  // namespace

ImageFailure ReadPicture(const std::wstring& path, PictureSink& sink) {
    const std::wstring asked = LongFormPath(path);
    try {
        OpenFile file(asked);
        // Nothing to tell its format by: say what it is.
        if (file.Size() == 0) return ImageFailure::kEmpty;
        std::uint8_t head[16]{};
        std::size_t have = 0;
        for (std::size_t got = 1; have < sizeof head && got > 0; have += got) {
            got = file.Read(std::span(head).subspan(have));
        }
        const ImageFormat format =
            image::SniffImageFormat(std::span(head, have), ExtensionOf(path));
        file.Rewind();
        if (format == ImageFormat::kPng) {
            SendPng(file, sink);
            return ImageFailure::kNone;
        }
        if (format == ImageFormat::kSvg) return ImageFailure::kNotRasterised;
        if (!image::BrowsersShow(format) && format != ImageFormat::kUnknown) {
            return ImageFailure::kNotShown;
        }
        const ComPtr<IWICImagingFactory> factory = ImagingFactory();
        if (format == ImageFormat::kIcon) {
            SendIcon(*factory.Get(), file, sink);
            return ImageFailure::kNone;
        }
        if (format == ImageFormat::kJpeg) {
            SendJpeg(*factory.Get(), file, asked, sink);
            return ImageFailure::kNone;
        }
        ComPtr<IWICBitmapDecoder> decoder;
        try {
            decoder = DecoderFor(*factory.Get(), asked);
        } catch (const Failed& failed) {
            const bool browserFormat = format == ImageFormat::kWebP || format == ImageFormat::kAvif;
            if (browserFormat && failed.failure == ImageFailure::kUnknownFormat) {
                return ImageFailure::kNoCodec;
            }
            throw;
        }
        // Something the system decodes that no browser shows.
        if (format == ImageFormat::kUnknown) return ImageFailure::kNotShown;
        if (format == ImageFormat::kGif) {
            SendGif(*factory.Get(), *decoder.Get(), sink);
            return ImageFailure::kNone;
        }
        ComPtr<IWICBitmapFrameDecode> frame;
        Check(decoder->GetFrame(0, frame.Put()));
        SendInBands(*factory.Get(), frame.Get(), format, sink);
        return ImageFailure::kNone;
    } catch (const Failed& failed) {
        return failed.failure;
    }
}

}  // namespace tintframe::ui
