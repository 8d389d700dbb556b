#pragma once
// Coroutine: the standard coroutine names (std::coroutine_handle, std::suspend_always, ...) on
// every compiler the game is built with. The browser build's library (emscripten 3.1.6, clang 14)
// has no <coroutine>, only <experimental/coroutine>, whose names this brings into std; clang 14
// itself looks the promise machinery up in std::experimental, where that header defines it.
// Include this instead of <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
