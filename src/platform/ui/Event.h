#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace ui {

// An ordered list of listeners, like the engine's events. Listeners run in the order they
// were added; a listener may add or remove listeners (or destroy the widget that owns the event)
// while it runs: the call works on a copy taken before the first listener runs.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener fn) {
        if (!fn) return 0;
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Replaces every listener by this one (none when fn is empty).
    ListenerId SetListener(Listener fn) {
        listeners_.clear();
        return AddListener(std::move(fn));
    }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace ui
