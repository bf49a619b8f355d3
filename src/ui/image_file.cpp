#include "ui/image_file.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "ui/com_ptr.h"
#include "ui/error.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

bool IsWin32(HRESULT result, DWORD error) {
    return result == HRESULT_FROM_WIN32(error);
}

ImageFailure FailureOf(HRESULT result) {
    if (IsWin32(result, ERROR_FILE_NOT_FOUND) || IsWin32(result, ERROR_PATH_NOT_FOUND) ||
        IsWin32(result, ERROR_INVALID_NAME) || IsWin32(result, ERROR_INVALID_DRIVE) ||
        IsWin32(result, ERROR_BAD_NETPATH)) {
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

// Within the largest side, in the picture's proportions, at least a pixel each way.
std::uint64_t FittedSide(std::uint64_t side, std::uint64_t longer) {
    if (longer <= kLargestImageSide) return side;
    return std::max<std::uint64_t>(1, (side * kLargestImageSide + longer / 2) / longer);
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

ImageFileRead Failed(HRESULT result) {
    ImageFileRead read;
    read.failure = FailureOf(result);
    return read;
}

}  // namespace

ImageFileRead ReadImageFile(const std::wstring& path) {
    const ComPtr<IWICImagingFactory> factory = ImagingFactory();
    const std::wstring asked = LongFormPath(path);
    ComPtr<IWICBitmapDecoder> decoder;
    HRESULT result = factory->CreateDecoderFromFilename(
        asked.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, decoder.Put());
    const bool noDecoderTookIt =
        result == WINCODEC_ERR_COMPONENTNOTFOUND || result == WINCODEC_ERR_UNKNOWNIMAGEFORMAT;
    if (noDecoderTookIt && SomeDecoderKnows(*factory.Get(), asked)) {
        return Failed(WINCODEC_ERR_BADIMAGE);
    }
    if (FAILED(result)) return Failed(result);
    // An animation shows its first frame first; an icon its first image.
    ComPtr<IWICBitmapFrameDecode> frame;
    result = decoder->GetFrame(0, frame.Put());
    if (FAILED(result)) return Failed(result);

    ComPtr<IWICFormatConverter> converter;
    result = factory->CreateFormatConverter(converter.Put());
    if (SUCCEEDED(result)) {
        result = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                       WICBitmapDitherTypeNone, nullptr, 0.0,
                                       WICBitmapPaletteTypeCustom);
    }
    if (FAILED(result)) return Failed(result);
    UINT fileWidth = 0;
    UINT fileHeight = 0;
    result = converter->GetSize(&fileWidth, &fileHeight);
    if (FAILED(result)) return Failed(result);
    if (fileWidth == 0 || fileHeight == 0) return Failed(WINCODEC_ERR_BADIMAGE);

    // Nearest neighbour keeps every pixel one of the picture's own colours:
    // averaging would soften the darkest and the lightest, which the report
    // is about.
    IWICBitmapSource* source = converter.Get();
    const std::uint64_t longer = std::max(fileWidth, fileHeight);
    const auto width = static_cast<UINT>(FittedSide(fileWidth, longer));
    const auto height = static_cast<UINT>(FittedSide(fileHeight, longer));
    ComPtr<IWICBitmapScaler> scaler;
    if (width != fileWidth || height != fileHeight) {
        result = factory->CreateBitmapScaler(scaler.Put());
        if (SUCCEEDED(result)) {
            result = scaler->Initialize(converter.Get(), width, height,
                                        WICBitmapInterpolationModeNearestNeighbor);
        }
        if (FAILED(result)) return Failed(result);
        source = scaler.Get();
    }

    ImageFileRead read;
    BgraImage& image = read.image;
    image.width = width;
    image.height = height;
    image.stride = std::size_t{width} * 4;
    image.fileWidth = fileWidth;
    image.fileHeight = fileHeight;
    image.pixels.resize(image.stride * height);
    result = source->CopyPixels(nullptr, static_cast<UINT>(image.stride),
                                static_cast<UINT>(image.pixels.size()), image.pixels.data());
    if (FAILED(result)) return Failed(result);
    return read;
}

}  // namespace tintframe::ui
