// The owner of one handle of some kind, closed exactly once: the template the
// windowing layer's handle types and our plug-ins' handles share. It names no
// Windows type itself, so it stays portable.
#pragma once

#include <cstdint>
#include <utility>

// One owned handle of some kind; Traits give the empty value and the closer.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Empty(); }
    Handle Release() { return std::exchange(handle_, Traits::Empty()); }
    void Reset(Handle h = Traits::Empty()) {
        if (handle_ != Traits::Empty()) Traits::Close(handle_);
        handle_ = h;
    }
    // For APIs that fill in a handle through a pointer.
    Handle* Receive() {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::Empty();
};

// The traits of a handle kind: its type, the closing call, and whether the
// empty value is INVALID_HANDLE_VALUE (files, searches) rather than null.
enum class EmptyHandle { Null, Invalid };

template <typename H, auto CloseFunction, EmptyHandle empty = EmptyHandle::Null>
struct HandleTraits {
    using Handle = H;
    static Handle Empty() {
        // INVALID_HANDLE_VALUE, spelled without the Windows headers.
        if constexpr (empty == EmptyHandle::Invalid) return reinterpret_cast<Handle>(static_cast<intptr_t>(-1));
        else return nullptr;
    }
    static void Close(Handle h) { CloseFunction(h); }
};

template <typename H, auto CloseFunction, EmptyHandle empty = EmptyHandle::Null>
using Owned = UniqueHandle<HandleTraits<H, CloseFunction, empty>>;
