#pragma once
#include <memory>

// Objects and components carry a liveness token so that weak references read empty once
// their target is destroyed, even while its memory waits for the end of the frame.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { *token_ = false; }

    // Read from the object itself: the engine asks it of every ancestor of every component each
    // frame, and the token is a separate block of memory.
    bool Alive() const { return alive_; }
    std::weak_ptr<bool> Token() const { return token_; }

protected:
    void MarkDead() {
        alive_ = false;
        *token_ = false;
    }

private:
    std::shared_ptr<bool> token_;
    bool alive_ = true;
};

// A weak reference to a component or object: empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->Token();
    }

    T* get() const {
        auto t = token_.lock();
        return (t && *t) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> token_;
};
