#pragma once
// Event<Args...>: a multicast callback list.
//
// A listener is added either as (object, member function), which gives it an identity by which it
// can be removed later, or as a free callable with an optional key. Remove takes the most recently
// added matching entry. Raise calls the list as it stood when raising began: listeners added or
// removed by a listener take effect from the next Raise.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    entries_.push_back(std::make_shared<Entry>(Entry{KeyOf(object, method),
        [object, method](Args... a) { (object->*method)(a...); }}));
  }
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) { RemoveKey(KeyOf(object, method)); }

  // A callable listener; `key` (any pointer, usually the owner) makes it removable.
  void Add(Fn fn, const void* key = nullptr) {
    Key k;
    k.object = key;
    entries_.push_back(std::make_shared<Entry>(Entry{k, std::move(fn)}));
  }
  void Remove(const void* key) {
    Key k;
    k.object = key;
    RemoveKey(k);
  }

  // An event that starts holding one listener that does nothing, so raising it never meets an
  // empty list.
  static Event WithOneListenerThatDoesNothing() {
    Event event;
    event.Add([](Args...) {});
    return event;
  }

  void Raise(Args... args) const {
    auto snapshot = entries_;  // the list as it stood when raising began
    for (auto& e : snapshot) e->fn(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Key {
    const void* object = nullptr;
    unsigned char method[sizeof(void (Key::*)())] = {};
    bool operator==(const Key& o) const {
      return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
    }
  };
  struct Entry {
    Key key;
    Fn fn;
  };
  template <class T, class M>
  static Key KeyOf(T* object, M method) {
    static_assert(sizeof(M) <= sizeof(Key::method));
    Key k;
    k.object = object;
    std::memcpy(k.method, &method, sizeof(M));
    return k;
  }
  void RemoveKey(const Key& k) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->key == k) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
