#pragma once

#include <stdexcept>
#include <string>

namespace tintframe::ui {

// A failure the user is told about in the program's own words. The text is
// kept as UTF-16 so that Japanese messages and ANSI paths both survive.
class Error : public std::runtime_error {
public:
    explicit Error(std::wstring message);
    const std::wstring& Message() const noexcept { return message_; }

private:
    std::wstring message_;
};

// What a message box shows for any exception that reached a handler.
std::wstring ExceptionText(const std::exception& error);

}  // namespace tintframe::ui
