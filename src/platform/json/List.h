#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/Text.h"

// A record shared between holders: the catalogue, a course page and a cache may hold the same
// season, and a refreshed catalogue never leaves anyone with a dangling pointer.
template <class T>
using Shared = std::shared_ptr<T>;

namespace json::detail {
template <class T>
inline constexpr bool kHeldByValue = std::is_same_v<T, Text> || std::is_arithmetic_v<T>;
}

// A list field of a record. It may be absent (the key was missing or `null`), which is distinct
// from an empty list; reading an absent list behaves as empty, so `for (auto& x : list)` and
// size() never need a guard. Texts and numbers are held by value, records by shared reference.
// Copying a List copies the references, not the records.
template <class T>
class List {
public:
    using value_type = std::conditional_t<json::detail::kHeldByValue<T>, T, Shared<T>>;
    using Vector = std::vector<value_type>;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;

    List() = default;  // absent
    List(std::nullopt_t) {}
    List(std::initializer_list<value_type> items) : items_(std::in_place, items) {}
    explicit List(Vector items) : items_(std::move(items)) {}

    static List Empty() {
        List l;
        l.items_.emplace();
        return l;
    }

    bool HasValue() const { return items_.has_value(); }
    bool IsAbsent() const { return !items_.has_value(); }
    void Reset() { items_.reset(); }  // back to absent

    // The items; an absent list reads as empty. The mutable form makes the list present.
    const Vector& Items() const { return items_ ? *items_ : EmptyVector(); }
    Vector& Items() {
        if (!items_) items_.emplace();
        return *items_;
    }

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return !items_ || items_->empty(); }

    // Value-initialised iterators compare equal, so an absent list is an empty range.
    iterator begin() { return items_ ? items_->begin() : iterator{}; }
    iterator end() { return items_ ? items_->end() : iterator{}; }
    const_iterator begin() const { return items_ ? items_->cbegin() : const_iterator{}; }
    const_iterator end() const { return items_ ? items_->cend() : const_iterator{}; }

    // Unchecked, as for a vector. (Through Items(): GCC's -O3 flow analysis warns falsely on a
    // bare dereference of the optional.)
    value_type& operator[](std::size_t i) { return Items()[i]; }
    const value_type& operator[](std::size_t i) const { return Items()[i]; }
    value_type& at(std::size_t i) {
        if (!items_) throw std::out_of_range("List::at on an absent list");
        return Items().at(i);
    }
    const value_type& at(std::size_t i) const { return Items().at(i); }
    value_type& front() { return Items().front(); }
    value_type& back() { return Items().back(); }
    const value_type& front() const { return Items().front(); }
    const value_type& back() const { return Items().back(); }

    // Mutations make an absent list present first.
    void clear() { Items().clear(); }
    void reserve(std::size_t n) { Items().reserve(n); }
    void push_back(value_type v) { Items().push_back(std::move(v)); }
    iterator insert(const_iterator pos, value_type v) {
        if (!items_) {  // pos can only be this empty range's end
            items_.emplace();
            return items_->insert(items_->end(), std::move(v));
        }
        return items_->insert(pos, std::move(v));
    }
    iterator erase(const_iterator pos) { return items_->erase(pos); }
    iterator erase(const_iterator first, const_iterator last) {
        if (!items_) return iterator{};
        return items_->erase(first, last);
    }
    template <class Pred>
    std::size_t RemoveIf(Pred pred) {
        if (!items_) return 0;
        return std::erase_if(*items_, pred);
    }

    // A new record at the end, with its constructor defaults.
    template <class U = T>
        requires(!json::detail::kHeldByValue<U>)
    U& Add() {
        auto item = std::make_shared<U>();
        U& ref = *item;
        Items().push_back(std::move(item));
        return ref;
    }

    // Deep: same presence, same length, equal items (records compared by content).
    friend bool operator==(const List& a, const List& b) {
        if (a.HasValue() != b.HasValue()) return false;
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if constexpr (json::detail::kHeldByValue<T>) {
                if (!(a.Items()[i] == b.Items()[i])) return false;
            } else {
                const auto& x = a.Items()[i];
                const auto& y = b.Items()[i];
                if (x == y) continue;
                if (!x || !y || !(*x == *y)) return false;
            }
        }
        return true;
    }

    friend std::ostream& operator<<(std::ostream& os, const List& l) {
        if (!l.items_) return os << "<absent list>";
        return os << "[" << l.size() << " items]";
    }

private:
    static const Vector& EmptyVector() {
        static const Vector empty;
        return empty;
    }
    std::optional<Vector> items_;
};

template <class T>
bool IsNullOrEmpty(const List<T>& l) {
    return l.empty();
}
