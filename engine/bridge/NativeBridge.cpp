/*
 * Forwards calls to the installed plugin and queues messages for the scene until DeliverPending()
 * drains them. A message is offered to the live roots of its name, component by component, until
 * one OnMessage returns true; later ones do not see it. A message nobody handles is dropped after
 * the log line, not queued again.
 */
#include "engine/bridge/NativeBridge.h"

#include "engine/core/Redraw.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"

namespace engine {

NativeBridge& NativeBridge::Instance() {
  static NativeBridge b;
  return b;
}

void NativeBridge::CallStatic(const std::string& cls, const std::string& method, const NativeArgs& args) {
  if (plugin_) plugin_->Call(cls, method, args);
}

bool NativeBridge::CallStaticBool(const std::string& cls, const std::string& method, const NativeArgs& args) {
  return plugin_ ? plugin_->CallBool(cls, method, args) : false;
}

std::string NativeBridge::CallStaticText(const std::string& cls, const std::string& method, const NativeArgs& args) {
  return plugin_ ? plugin_->CallText(cls, method, args) : std::string();
}

void NativeBridge::SendMessage(std::string objectName, std::string method, std::string text) {
  pending_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

int NativeBridge::DeliverPending() {
  int handled = 0;
  // Messages sent while delivering wait for the next frame.
  std::deque<Message> batch;
  // Swapping also keeps the loop valid: a handler that calls SendMessage grows `pending_`, not the
  // deque being walked.
  batch.swap(pending_);
  for (auto& m : batch) {
    bool done = false;
    for (SceneObject* root : SceneGraph::Instance().Roots()) {
      if (root->Name() != m.object || root->IsDestroyed()) continue;
      // The size is read again on each pass and components are reached by index, so no iterator is
      // held across OnMessage.
      for (size_t i = 0; i < root->Components().size() && !done; ++i)
        done = root->Components()[i]->OnMessage(m.method, m.text);
      if (done) break;
    }
    if (done) {
      ++handled;
      Redraw::Mark();
    } else {
      LogWarn("native message " + m.object + "." + m.method + " has no handler; the text was: " + m.text);
    }
  }
  return handled;
}

std::string ToString(const NativeArg& a) {
  if (auto* i = std::get_if<int64_t>(&a)) return std::to_string(*i);
  return std::get<std::string>(a);
}

}  // namespace engine
