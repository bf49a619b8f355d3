#include "legibility/html/arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tintframe::html {

namespace {

// Below what the C library hands out by mapping fresh pages, so that chunks
// come back warm from the heap.
constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

char* Arena::Allocate(std::size_t size, std::size_t alignment) {
    const std::size_t misaligned = reinterpret_cast<std::uintptr_t>(free_) & (alignment - 1);
    const std::size_t padding = misaligned == 0 ? 0 : alignment - misaligned;
    if (size + padding > freeSize_) {
        // A large piece gets a chunk of its own, and the latest chunk's
        // free space stays in use. New chunks are aligned for anything.
        if (size > kChunkSize / 4) {
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            return chunks_.back().get();
        }
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
        free_ = chunks_.back().get();
        freeSize_ = kChunkSize;
    } else {
        free_ += padding;
        freeSize_ -= padding;
    }
    char* const at = free_;
    free_ += size;
    freeSize_ -= size;
    return at;
}

std::string_view Arena::Copy(std::string_view bytes, std::size_t capacity) {
    if (bytes.empty() && capacity == 0) return {};
    char* const at = Allocate(std::max(bytes.size(), capacity));
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    return {at, bytes.size()};
}

std::string_view Arena::Extend(std::string_view held, std::size_t& capacity,
                               std::string_view more) {
    if (more.empty()) return held;
    const std::size_t size = held.size() + more.size();
    if (!held.empty() && size > capacity && held.data() + capacity == free_ &&
        size - capacity <= freeSize_) {
        // The room ends where the free space starts: take what is needed.
        free_ += size - capacity;
        freeSize_ -= size - capacity;
        capacity = size;
    }
    if (size <= capacity && !held.empty()) {
        // The arena's own bytes, which it gave out as a view.
        char* const at = const_cast<char*>(held.data());
        std::memcpy(at + held.size(), more.data(), more.size());
        return {at, size};
    }
    capacity = std::max<std::size_t>(size * 2, 32);
    char* const at = Allocate(capacity);
    if (!held.empty()) std::memcpy(at, held.data(), held.size());
    std::memcpy(at + held.size(), more.data(), more.size());
    return {at, size};
}

}  // namespace tintframe::html
