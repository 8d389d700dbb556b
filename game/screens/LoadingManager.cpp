/*
 * Runs a scene load as a routine and reports it through static events. LoadScene notes the request
 * by index or by name before starting the routine, and OnSceneLoaded compares loaded scenes with
 * that note to raise LoadEndEvent. There is one note, so a later request replaces the earlier one.
 */
#include "game/screens/LoadingManager.h"

namespace NimboFramework {

namespace {
// Gives an event one empty handler from the start, so it has a handler before anyone subscribes.
template <class... A>
engine::Event<A...> WithNoOp() {
  engine::Event<A...> e;
  e.Add([](A...) {});
  return e;
}
}  // namespace

engine::Event<> LoadingManager::LoadStartEvent = WithNoOp<>();
engine::Event<> LoadingManager::LoadEndEvent = WithNoOp<>();
engine::Event<float> LoadingManager::LoadProcessEvent = WithNoOp<float>();

void LoadingManager::OnStart() {
  engine::SceneGraph::Instance().SceneLoaded.Add(this, &LoadingManager::OnSceneLoaded);
  subscribed_ = true;
}

void LoadingManager::OnDestroy() {
  // An object destroyed before OnStart ran has no subscription to remove.
  if (subscribed_) engine::SceneGraph::Instance().SceneLoaded.Remove(this, &LoadingManager::OnSceneLoaded);
}

void LoadingManager::LoadScene(int index) {
  const engine::SceneInfo target = engine::SceneGraph::Instance().FindScene(index);
  if (index < 0 || !target.IsValid()) return;
  _byName = false;
  _index = index;
  StartRoutine(LoadRoutine(target));
}

void LoadingManager::LoadScene(const std::string& sceneName) {
  if (sceneName.empty()) return;
  _byName = true;
  _sceneName = sceneName;
  StartRoutine(LoadRoutine(engine::SceneGraph::Instance().FindScene(sceneName)));
}

engine::Routine LoadingManager::LoadRoutine(engine::SceneInfo target) {
  // 1.
  LoadStartEvent.Raise();
  // 2. The load in the background, held before activation.
  auto load = engine::SceneGraph::Instance().LoadSceneAsync(target.buildIndex);
  // Without a load the routine ends here: LoadStartEvent has been raised, but no progress follows.
  if (!load) co_return;
  load->allowSceneActivation = false;
  int nowProcess = 0;
  for (;;) {
    // 3. One percent a frame towards the load's own progress.
    const int goal = load->Progress() >= 0.9f ? 100 : static_cast<int>(load->Progress() * 100);
    // At a progress of 0.45 the goal is 45: the value climbs by one a frame and waits there until
    // the load moves on.
    if (nowProcess < goal) ++nowProcess;
    LoadProcessEvent.Raise(static_cast<float>(nowProcess) / 100.f);
    // 4.
    if (nowProcess == 100) {
      load->allowSceneActivation = true;
      // (the routine's frame keeps the load alive; the test holds no share of it)
      engine::AsyncSceneLoad* raw = load.get();
      co_await engine::WaitUntil([raw] { return raw->IsDone(); });
      co_await engine::NextFrame();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void LoadingManager::OnSceneLoaded(engine::SceneInfo scene) {
  if (_byName ? scene.name == _sceneName : scene.buildIndex == _index) LoadEndEvent.Raise();
}

}  // namespace NimboFramework
