// Picks the standard coroutine header, or the experimental one where only that exists
// (emscripten's libc++).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace zel::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zel::coro
#else
#include <experimental/coroutine>
namespace zel::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zel::coro
#endif
