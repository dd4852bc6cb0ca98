/*
 * Keeps the tree of objects and mirrors it in Qt widgets. Each list of children owns its objects,
 * and its order decides the place of their widgets, so SetParent and SetSiblingIndex first move
 * the object between or within lists and then call AttachWidget. Changes of the active state pass
 * through HierarchyActiveChanged, which lets every component below refresh itself. Objects without
 * a widget are allowed: their children's widgets go into the nearest ancestor that has one, or
 * into the scene widget.
 */
#include <QBoxLayout>
#include <QLayout>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/WidgetContainer.h"

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Object::~Object() {
    // Children first: their widgets live inside ours.
    children_.clear();
    components_.clear();
    delete widget_.data();
}

void Object::SetName(std::string name) {
    name_ = std::move(name);
    if (widget_) widget_->setObjectName(QString::fromStdString(name_));
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || !o->Alive()) return false;
    return true;
}

// Stricter than activeInHierarchy: a disabled layer hides the object here, although its components
// go on running.
bool Object::shownInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || !o->layer_ || !o->Alive()) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active == active_ || !Alive()) return;
    const bool before = activeInHierarchy();
    active_ = active;
    UpdateWidgetVisibility();
    // Under an inactive parent the flag changes but the effective state does not, so components
    // hear nothing until the parent is activated.
    if (before != activeInHierarchy()) HierarchyActiveChanged();
}

void Object::SetLayerEnabled(bool on) {
    if (on == layer_) return;
    layer_ = on;
    UpdateWidgetVisibility();
}

void Object::UpdateWidgetVisibility() {
    if (widget_) widget_->setVisible(active_ && layer_ && widgetHolds_ == 0);
}

void Object::HoldWidgetHidden(bool hold) {
    // A release without a matching hold is ignored, so the count never goes below zero.
    if (!hold && widgetHolds_ == 0) return;
    widgetHolds_ += hold ? 1 : -1;
    // Holds nest: the first hides the widget, a second changes nothing, and only the release that
    // brings the count back to 0 can show it again.
    if (widgetHolds_ <= 1) UpdateWidgetVisibility();
}

WidgetHiddenDuring::WidgetHiddenDuring(Object* object)
    : object_(object && object->widget() && object->widget()->isVisible() ? object : nullptr) {
    // A widget not on screen lays nothing out meanwhile; hiding and showing it would lay it out.
    if (Object* o = object_.get()) o->HoldWidgetHidden(true);
}

WidgetHiddenDuring::~WidgetHiddenDuring() {
    // The object may have been destroyed during the hold; the weak reference then reads empty and
    // nothing is released.
    if (Object* o = object_.get()) o->HoldWidgetHidden(false);
}

// Visits a parent before its children. The children are listed after fn has run on the parent, so
// those it adds are visited too, and weak references skip any destroyed on the way.
void Object::ForEachSelfAndDescendant(const std::function<void(Object&)>& fn) {
    Ref<Object> self(this);
    fn(*this);
    if (!self) return;
    std::vector<Ref<Object>> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (Object* o = k.get()) o->ForEachSelfAndDescendant(fn);
}

void Object::HierarchyActiveChanged() {
    ForEachSelfAndDescendant([](Object& o) {
        const bool active = o.activeInHierarchy();
        std::vector<Ref<Component>> comps;
        for (auto& c : o.components_) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            // Deactivation ends routines for good: activating the object again does not resume
            // them. Delayed calls are not cancelled here and still run while the object is
            // inactive.
            if (!active) c->StopAllRoutines();
            c->RefreshState();
        }
    });
}

Object* Object::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::Child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Follows child names split at slashes: "a/b" finds child a, then its child b. An empty path gives
// the object itself, and a missing part gives null.
Object* Object::FindPath(std::string_view path) const {
    const Object* cur = this;
    while (cur && !path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        cur = cur->Child(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::vector<Object*> Object::children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

// The list that owns this object: the parent's children, or for a root either the kept roots or
// the scene's.
std::vector<std::unique_ptr<Object>>& Object::SiblingList() {
    if (parent_) return parent_->children_;
    for (auto& k : engine_->keptRoots_)
        if (k.get() == this) return engine_->keptRoots_;
    return engine_->roots_;
}

int Object::siblingIndex() const {
    const auto& list = const_cast<Object*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // Reached once Engine::Destroy has taken the object out of its list; SetSiblingIndex and
    // SetParent then do nothing.
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = siblingIndex();
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    int to = index < 0 ? 0 : (index > last ? last : index);
    if (to == from) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index is the final position, counted after the removal: moving A to 2 in A, B, C leaves
    // B, C, then inserts at the end for B, C, A.
    list.insert(list.begin() + to, std::move(self));
    AttachWidget();
}

// Larger than any real list, so it is clamped to the last position.
void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

void Object::SetParent(Object* parent, int index) {
    if (parent == this) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the move, since the new ancestors may differ in their active state.
    const bool before = activeInHierarchy();
    auto& from = SiblingList();
    const int at = siblingIndex();
    if (at < 0) return;
    auto self = std::move(from[at]);
    from.erase(from.begin() + at);
    // Without a parent the object joins the scene's roots, even if it was a kept root before, so
    // the next scene load destroys it.
    auto& to = parent ? parent->children_ : engine_->roots_;
    if (index < 0 || index > static_cast<int>(to.size())) index = static_cast<int>(to.size());
    to.insert(to.begin() + index, std::move(self));
    parent_ = parent;
    AttachWidget();
    if (before != activeInHierarchy()) HierarchyActiveChanged();
}

Object* Object::CreateChild(std::string name) { return engine_->CreateObject(std::move(name), this); }

Component* Object::AddComponentImpl(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set and the component stored before the engine hears of it, because Awake may
    // run inside that call and use both.
    raw->object_ = this;
    components_.push_back(std::move(c));
    engine_->OnComponentAdded(raw);
    return raw;
}

QWidget* Object::WidgetParentForChildren() const {
    if (widget_) {
        // A container widget can name an inner widget to hold the children, such as the content of
        // a scrolling area.
        if (auto* wc = dynamic_cast<WidgetContainer*>(widget_.data()))
            if (QWidget* inner = wc->ChildContainer()) return inner;
        return widget_;
    }
    return parent_ ? parent_->WidgetParentForChildren() : engine_->sceneWidget();
}

void Object::SetWidgetImpl(QWidget* widget) {
    if (widget_ == widget) return;
    // The object owns its widget, so the old one is deleted, and passing null just removes it.
    delete widget_.data();
    widget_ = widget;
    if (!widget_) return;
    if (widget_->objectName().isEmpty()) widget_->setObjectName(QString::fromStdString(name_));
    AttachWidget();
    UpdateWidgetVisibility();
}

void Object::AttachWidget() {
    if (!widget_) {
        // Children with widgets are placed relative to the nearest ancestor that has one.
        for (auto& c : children_) c->AttachWidget();
        return;
    }
    QWidget* container = parent_ ? parent_->WidgetParentForChildren() : engine_->sceneWidget();
    if (QWidget* old = widget_->parentWidget())
        if (QLayout* l = old->layout()) l->removeWidget(widget_);
    widget_->setParent(container);
    // SceneRootWidget reads this mark to decide which children to resize with itself; it is
    // written on every attach, so moving deeper clears it.
    widget_->setProperty("escolaSceneRoot", container == engine_->sceneWidget());

    // Position among the siblings that draw into the same container.
    const auto& siblings = SiblingList();
    // The newest child goes after every widget of a box: no walk over a long list's siblings.
    if (!siblings.empty() && siblings.back().get() == this)
        if (auto* box = qobject_cast<QBoxLayout*>(container->layout())) {
            // Steps back over trailing items that are not widgets: with card, card, stretch the
            // position goes from 3 to 2, and the new widget lands before the stretch.
            int pos = box->count();
            while (pos > 0 && !box->itemAt(pos - 1)->widget()) --pos;
            box->insertWidget(pos, widget_);
            UpdateWidgetVisibility();  // setParent hides a widget
            return;
        }
    // Counts the widgets that come earlier in this container and finds the first that comes later;
    // siblings without a widget or drawn elsewhere do not count.
    int before = 0;
    QWidget* next = nullptr;
    bool seenSelf = false;
    for (const auto& s : siblings) {
        if (s.get() == this) {
            seenSelf = true;
            continue;
        }
        if (!s->widget_ || s->widget_->parentWidget() != container) continue;
        if (!seenSelf) {
            ++before;
        } else if (!next) {
            next = s->widget_;
        }
    }
    if (QLayout* layout = container->layout()) {
        if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            // With the items stretch, A, B and one earlier sibling, the walk passes the stretch
            // and A and stops at 2, so the widget goes between A and B.
            int pos = 0, seen = 0;
            // Count layout items up to the `before`-th sibling widget so extra items (stretches)
            // the container added itself stay where they are.
            for (; pos < box->count() && seen < before; ++pos)
                if (box->itemAt(pos)->widget()) ++seen;
            box->insertWidget(pos, widget_);
        } else {
            layout->addWidget(widget_);
        }
    } else {
        if (container == engine_->sceneWidget()) widget_->setGeometry(container->rect());
        // Without a layout, sibling order is drawing order: later siblings lie on top, so the
        // widget goes just beneath the next one, or to the front if none follows.
        if (next) widget_->stackUnder(next);
        else widget_->raise();
    }
    UpdateWidgetVisibility();  // setParent hides a widget
}

