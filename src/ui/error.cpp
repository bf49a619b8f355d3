#include "ui/error.h"

#include "ui/wide_text.h"

namespace tintframe::ui {

Error::Error(std::wstring message)
    : std::runtime_error("tintframe error"), message_(std::move(message)) {}

std::wstring ExceptionText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->Message();
    // Anything else is no failure we foresaw: said as such in Japanese, with
    // the library's own words (ASCII, a subset of every ANSI code page) beneath.
    return FromUtf8("予期しないエラーが発生しました") + L"\n" + FromAnsi(error.what());
}

}  // namespace tintframe::ui
