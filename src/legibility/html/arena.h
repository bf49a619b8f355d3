#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tintframe::html {

// Storage for the document's names, values, texts and attribute lists, in
// chunks that never move: a view into it stays good as long as the arena
// lives, even while more is added. Nothing in it is destroyed one by one.
class Arena {
public:
    // A copy of `bytes`, with room for `capacity` bytes in all (at least
    // the size of `bytes`) that only the caller may fill, by Extend.
    std::string_view Copy(std::string_view bytes, std::size_t capacity = 0);

    // `held` (a view this arena gave, of `capacity` bytes' room) followed
    // by `more`: in place while it fits there or the arena's free space
    // follows it, moved to twice the room otherwise.
    std::string_view Extend(std::string_view held, std::size_t& capacity, std::string_view more);

    // Room for `count` values of a type that needs no destructor.
    template <typename T>
    std::span<T> Array(std::size_t count) {
        static_assert(std::is_trivially_destructible_v<T>);
        if (count == 0) return {};
        T* const first = reinterpret_cast<T*>(Allocate(count * sizeof(T), alignof(T)));
        std::uninitialized_value_construct_n(first, count);
        return {first, count};
    }

private:
    char* Allocate(std::size_t size, std::size_t alignment = 1);

    std::vector<std::unique_ptr<char[]>> chunks_;
    char* free_ = nullptr;  // the free part of the latest chunk
    std::size_t freeSize_ = 0;
};

}  // namespace tintframe::html
