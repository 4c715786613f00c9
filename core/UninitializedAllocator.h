#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// A std::allocator whose vectors leave new elements of trivial types
// uninitialised on resize: a large stream buffer that is always written before
// it is read then costs no pass over its memory, and its pages are only
// touched (and so only become resident) as far as they are used.
template <typename T>
class UninitializedAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };

  UninitializedAllocator() noexcept = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>& other) noexcept : std::allocator<T>(other) {}

  // Value-less construction default-initialises: nothing for trivial types.
  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};
