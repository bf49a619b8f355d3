#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <utility>

namespace tintframe::ui {

// Owns one system handle and lets go of it the way its kind needs. Traits
// give the empty value and the release, which tells whether it succeeded.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = decltype(Traits::Empty());

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, Traits::Empty())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Release(); }

    Handle Get() const { return handle_; }
    bool Valid() const { return handle_ != Traits::Empty(); }
    // Lets go now; false when the system refused (a failed close of a written file).
    bool Release() {
        if (!Valid()) return true;
        return Traits::Release(std::exchange(handle_, Traits::Empty()));
    }

private:
    Handle handle_ = Traits::Empty();
};

struct FileHandleTraits {
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static bool Release(HANDLE handle) { return CloseHandle(handle) != FALSE; }
};
struct FindHandleTraits {
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static bool Release(HANDLE handle) { return FindClose(handle) != FALSE; }
};
struct DropHandleTraits {
    static HDROP Empty() { return nullptr; }
    static bool Release(HDROP handle) {
        DragFinish(handle);
        return true;
    }
};

struct GdiObjectTraits {
    static HGDIOBJ Empty() { return nullptr; }
    static bool Release(HGDIOBJ object) { return DeleteObject(object) != FALSE; }
};
struct IconTraits {
    static HICON Empty() { return nullptr; }
    static bool Release(HICON icon) { return DestroyIcon(icon) != FALSE; }
};

using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using DropHandle = UniqueHandle<DropHandleTraits>;
// A brush, pen, bitmap or font we made; never one that is selected into a DC.
using GdiObject = UniqueHandle<GdiObjectTraits>;
using IconHandle = UniqueHandle<IconTraits>;

}  // namespace tintframe::ui
