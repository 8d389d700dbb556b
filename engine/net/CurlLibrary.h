#pragma once
// CurlLibrary: libcurl, loaded when the first request goes out rather than with the program, so
// that its libraries (TLS, Kerberos, LDAP, SSH, ...) cost the start-up nothing.
//
//   if (const CurlLibrary* curl = CurlLibrary::Load()) curl->easy_init();
//
// Load() opens libcurl once; null, with one log line, when it is not installed. The members
// have the types of libcurl's own functions. Frame-loop thread only.
#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
  static const CurlLibrary* Load();

  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_setopt) multi_setopt = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_timeout) multi_timeout = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

}  // namespace engine
