#pragma once
// LoginType: the login services of the platform; the value is what the plugin's "login" takes
// and what OnLogin reports in `type`.

namespace NimboFramework {

enum class LoginType { NONE = 0, WECHAT = 1, ALIPAY = 2 };

}  // namespace NimboFramework
