#include "engine/util/Log.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

const char* LogLevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Error: return "ERROR";
  }
  return "INFO";
}

void Log(LogLevel level, std::string_view text) {
  // 1. Keep the call on one line.
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // 2. Hand it to the sink, or write it to stderr with its tag.
  if (Sink()) {
    Sink()(level, line);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", LogLevelTag(level), line.c_str());
}

void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
void LogWarn(std::string_view text) { Log(LogLevel::Warn, text); }
void LogError(std::string_view text) { Log(LogLevel::Error, text); }

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace engine
