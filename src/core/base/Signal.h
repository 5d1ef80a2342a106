#pragma once
// A notification that features subscribe to, so the code that raises it
// need not know who listens. Listeners run in the order they subscribed.
#include <functional>
#include <utility>
#include <vector>

namespace kelp {

template <class... Args>
class Signal {
 public:
  void Connect(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
  void Emit(Args... args) const {
    for (const auto& l : listeners_) l(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace kelp
