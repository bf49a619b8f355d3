#include "ui/error.h"

#include "ui/wide_text.h"

namespace tintframe::ui {

Error::Error(std::wstring message)
    : std::runtime_error("tintframe error"), message_(std::move(message)) {}

std::wstring ExceptionText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->Message();
    // Library exceptions speak ASCII; the ANSI code page is a superset of it.
    return FromAnsi(error.what());
}

}  // namespace tintframe::ui
