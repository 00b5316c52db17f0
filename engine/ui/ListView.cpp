/*
 * Keeps the order of the children in the scroll view's inner container and stacks them from the
 * top down. The container owns the nodes; the list holds plain pointers beside weak life tokens,
 * so reads and changes run prune() first to drop entries that died or moved elsewhere. Changes
 * then call forceDoLayout(), which sizes the container before it places the items, since their
 * positions count down from its top.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ListView::ListView() = default;

ListView::~ListView() = default;

void ListView::prune() const {
    const Node* inner = getInnerContainer();
    std::erase_if(items_, [&](const Item& item) {
        // The life token is tested first: after it expires the node pointer dangles and
        // getParent() must not be reached.
        return item.life.expired() || item.node->getParent() != inner;
    });
    itemNodes_.clear();
    for (const Item& item : items_)
        itemNodes_.push_back(item.node);
}

const std::vector<Node*>& ListView::getItems() const {
    prune();
    // The reference is to a cache that the next prune() rebuilds, so iterators into it do not
    // survive another call on the list.
    return itemNodes_;
}

Node* ListView::getItem(std::size_t index) const {
    prune();
    return index < items_.size() ? items_[index].node : nullptr;
}

std::ptrdiff_t ListView::getIndex(const Node* node) const {
    prune();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].node == node)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void ListView::insertItem(std::unique_ptr<Node> item, std::size_t index) {
    if (!item || item->getParent())
        return;
    prune();
    Node* raw = item.get();
    std::weak_ptr<const void> life = raw->lifeToken();
    getInnerContainer()->addChildNode(std::move(item), raw->getLocalZOrder(), raw->getTag());
    // Clamped after pruning, so kEnd and indices past the end append.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), Item{raw, std::move(life)});
    forceDoLayout();
}

void ListView::removeItem(std::size_t index) {
    prune();
    if (index >= items_.size())
        return;
    Node* node = items_[index].node;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(node, true);
    forceDoLayout();
}

void ListView::removeLastItem() {
    prune();
    if (!items_.empty())
        removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    prune();
    // The records are moved out first, so items_ is already empty while the children are being
    // removed.
    std::vector<Item> items = std::move(items_);
    items_.clear();
    for (const Item& item : items)
        getInnerContainer()->removeChild(item.node, true);
    forceDoLayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    forceDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    forceDoLayout();
}

void ListView::setContentSize(Size size) {
    ScrollView::setContentSize(size);
    forceDoLayout();
}

void ListView::refreshLayout() {
    if (layoutDirty_ && !inLayout_)
        forceDoLayout();
}

void ListView::forceDoLayout() {
    // Resizing the container can send ContainerMoved, and a callback that changes the list would
    // otherwise start a layout inside this one.
    if (inLayout_)
        return;
    inLayout_ = true;
    prune();
    float total = 0;
    for (const Item& item : items_)
        total += item.node->getContentSize().height * std::abs(item.node->getScaleY());
    // The check matters because size() - 1 wraps around for an empty list.
    if (!items_.empty())
        total += margin_ * static_cast<float>(items_.size() - 1);
    setInnerContainerSize(Size(getContentSize().width, total));

    // Read back rather than taken from total, because the container is kept at least as tall as
    // the view.
    const Size inner = getInnerContainerSize();
    float cursor = inner.height;  // the top of the next item
    for (const Item& item : items_) {
        Node* node = item.node;
        const Size size = node->getContentSize();
        const float w = size.width * std::abs(node->getScaleX());
        const float h = size.height * std::abs(node->getScaleY());
        const Vec2 anchor = node->getAnchorPoint();
        float left = 0;
        if (gravity_ == Gravity::CenterHorizontal) {
            left = (inner.width - w) / 2;
        } else if (gravity_ == Gravity::Right) {
            left = inner.width - w;
        }
        // With inner height 300, an item 50 tall and anchor y 0.5, y is 300 - 50 + 25 = 275; a
        // margin of 10 puts the next top at 240.
        node->setPosition(left + anchor.x * w, cursor - h + anchor.y * h);
        cursor -= h + margin_;
    }
    layoutDirty_ = false;
    inLayout_ = false;
}

}  // namespace engine::ui
