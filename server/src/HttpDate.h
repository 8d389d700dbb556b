#pragma once
#include <ctime>
#include <string>

namespace gwnet {

// The date of an HTTP answer, such as "Sun, 06 Nov 1994 08:49:37 GMT" (always UTC, English
// names whatever the locale).
std::string HttpDate(std::time_t seconds);

}  // namespace gwnet
