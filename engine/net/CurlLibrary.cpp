/*
 * Opens libcurl at run time and gathers the functions the HTTP client calls into one table of
 * pointers. Load() resolves them by name through Find(), runs curl's global set-up and hands the
 * table out only when every pointer is set, so callers test one pointer and not each member.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/util/Log.h"

namespace engine {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

// Fills `member` with the library's function `name`; false when it has none.
template <class F>
bool Find(void* library, const char* name, F& member) {
  member = reinterpret_cast<F>(dlsym(library, name));
  return member != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load() {
  // The initialiser of a static runs once, so a failure is kept as well: later calls get the same
  // null without another dlopen or log line.
  static const CurlLibrary* loaded = [] () -> const CurlLibrary* {
    // RTLD_NOW makes unresolved functions fail here, where it can be reported, and not in the
    // middle of a request.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      LogError(std::string("http: cannot load ") + kLibrary + " (" + (why ? why : "?") +
               "); every request will fail. Install libcurl4");
      return nullptr;
    }
    auto* c = new CurlLibrary();  // kept for the run, like the library
    // The chain stops at the first missing name and leaves the later members null, so a partial
    // table must not get out.
    bool all = Find(library, "curl_global_init", c->global_init) && Find(library, "curl_easy_init", c->easy_init) &&
               Find(library, "curl_easy_setopt", c->easy_setopt) && Find(library, "curl_easy_getinfo", c->easy_getinfo) &&
               Find(library, "curl_easy_cleanup", c->easy_cleanup) &&
               Find(library, "curl_easy_strerror", c->easy_strerror) &&
               Find(library, "curl_slist_append", c->slist_append) &&
               Find(library, "curl_slist_free_all", c->slist_free_all) &&
               Find(library, "curl_multi_init", c->multi_init) && Find(library, "curl_multi_setopt", c->multi_setopt) &&
               Find(library, "curl_multi_add_handle", c->multi_add_handle) &&
               Find(library, "curl_multi_remove_handle", c->multi_remove_handle) &&
               Find(library, "curl_multi_perform", c->multi_perform) &&
               Find(library, "curl_multi_info_read", c->multi_info_read) &&
               Find(library, "curl_multi_timeout", c->multi_timeout) && Find(library, "curl_multi_poll", c->multi_poll) &&
               Find(library, "curl_multi_cleanup", c->multi_cleanup);
    if (!all) {
      LogError(std::string("http: ") + kLibrary + " lacks a function the game needs (curl 7.66 or later is); " +
               "every request will fail");
      delete c;
      return nullptr;
    }
    // Has to come before any handle is made; no caller holds the table yet.
    c->global_init(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return loaded;
}

}  // namespace engine
