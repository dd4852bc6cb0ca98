#pragma once
#include <memory>
#include <type_traits>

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

// A weak reference to a component or object, or to a component by an interface it offers:
// empty once the target is destroyed. A lower folder holds a higher one's component this way
// without knowing its class.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = TokenOf(target);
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
    static std::weak_ptr<bool> TokenOf(T* target) {
        if constexpr (std::is_base_of_v<Lifetime, T>) {
            return target->Token();
        } else {
            static_assert(std::is_polymorphic_v<T>, "an interface a component offers has a virtual destructor");
            // What offers no liveness token reads empty.
            const auto* alive = dynamic_cast<const Lifetime*>(target);
            return alive ? alive->Token() : std::weak_ptr<bool>();
        }
    }

    T* ptr_ = nullptr;
    std::weak_ptr<bool> token_;
};
