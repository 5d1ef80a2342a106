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

// The phases of showing a note, in the order they run whatever order the
// features subscribed in: first the view that shows it is chosen (text,
// table, picture), then what depends on the view is laid out (the lower
// strip, the move commands), then it is decorated (its colour).
enum class ShowPhase { ChooseView, LayOut, Decorate };

class PhasedSignal {
 public:
  void Connect(ShowPhase phase, std::function<void()> listener) {
    phases_[static_cast<size_t>(phase)].Connect(std::move(listener));
  }
  void Emit() const {
    for (const auto& phase : phases_) phase.Emit();
  }

 private:
  Signal<> phases_[3];
};

}  // namespace kelp
