#pragma once
// The open chat's bubbles by uuid. Every push brings the whole cached doubt in step with the
// chat, one lookup per message: on a chat of thousands of bubbles a node-based map had each
// lookup chase its node, its key's text and the bubble's liveness token through memory. Here a
// lookup reads one flat slot array and the bubble's own uuid, which the refill reads anyway.
// A bubble leaves the index when it is destroyed (Chat_Card_Message::OnDestroy), so the index
// never holds a dead bubble.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

template <class Bubble>
class BubbleIndex {
public:
    // The bubble with this uuid; the one indexed last when several share it.
    Bubble* Find(std::string_view uuid) const {
        if (slots_.empty() || uuid.empty()) return nullptr;
        const std::size_t h = Hash(uuid);
        for (std::size_t i = h & Mask();; i = (i + 1) & Mask()) {
            const Slot& s = slots_[i];
            if (!s.bubble && !s.erased) return nullptr;
            if (s.bubble && s.hash == h && std::string_view(s.bubble->uuid) == uuid) return s.bubble;
        }
    }

    // Indexes the bubble under its current uuid; an empty uuid is not indexed.
    void Insert(Bubble* bubble) {
        if (!bubble || bubble->uuid.empty()) return;
        if ((used_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : (live_ + 1) * 4);
        const std::size_t h = Hash(bubble->uuid);
        Slot* free = nullptr;
        for (std::size_t i = h & Mask();; i = (i + 1) & Mask()) {
            Slot& s = slots_[i];
            if (s.bubble && s.hash == h && s.bubble->uuid == bubble->uuid) {
                s.bubble = bubble;
                ++version_;
                return;
            }
            if (!s.bubble && !free) free = &s;
            if (!s.bubble && !s.erased) break;
        }
        if (!free->erased) ++used_;
        *free = Slot{h, bubble, false};
        ++live_;
        ++version_;
    }

    // Drops the bubble if the index holds it (not when a later bubble took its uuid).
    void Erase(const Bubble* bubble) {
        if (slots_.empty() || !bubble || bubble->uuid.empty()) return;
        const std::size_t h = Hash(bubble->uuid);
        for (std::size_t i = h & Mask();; i = (i + 1) & Mask()) {
            Slot& s = slots_[i];
            if (!s.bubble && !s.erased) return;
            if (s.bubble == bubble) {
                s = Slot{0, nullptr, true};
                --live_;
                ++version_;
                return;
            }
        }
    }

    void Clear() {
        slots_.clear();
        used_ = live_ = 0;
        ++version_;
    }
    std::size_t size() const { return live_; }
    // Changes whenever a bubble comes or goes: lookups made under one version still hold.
    std::size_t version() const { return version_; }

private:
    struct Slot {
        std::size_t hash = 0;
        Bubble* bubble = nullptr;
        bool erased = false;  // a slot freed by Erase: lookups go on past it
    };

    static std::size_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }
    std::size_t Mask() const { return slots_.size() - 1; }

    void Rehash(std::size_t atLeast) {
        std::size_t capacity = 16;
        while (capacity < atLeast) capacity *= 2;
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        used_ = live_ = 0;
        for (const Slot& s : old) {
            if (!s.bubble) continue;
            std::size_t i = s.hash & Mask();
            while (slots_[i].bubble) i = (i + 1) & Mask();
            slots_[i] = s;
            ++used_;
            ++live_;
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;  // slots taken or erased: probes stop only at a never-used one
    std::size_t live_ = 0;
    std::size_t version_ = 0;
};
