#pragma once
// The engine's log: one line per call on stderr, tagged with its level ("[INFO] ", "[WARN] ",
// "[ERROR] "). A sink set with SetLogSink receives the lines instead (tests capture them this way).
// Line breaks inside a text are written as spaces, so every call stays one line.
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warn, Error };

using LogSink = std::function<void(LogLevel level, std::string_view line)>;

void LogInfo(std::string_view text);
void LogWarn(std::string_view text);
void LogError(std::string_view text);
void Log(LogLevel level, std::string_view text);

// Routes every following line to `sink` (an empty sink restores stderr). Returns the sink that was
// in place, so that a test can put it back.
LogSink SetLogSink(LogSink sink);

const char* LogLevelTag(LogLevel level);  // "INFO", "WARN", "ERROR"

}  // namespace engine
