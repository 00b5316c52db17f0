#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

// A vertical scroll view whose inner container holds a list of items stacked from the
// top down, each as tall as its content height times its vertical scale, with the
// items margin (0 unless set) between neighbours. The inner container is as tall as
// the items together, and at least as tall as the view (short lists then start at the
// top). Items may be widgets or plain nodes; the list owns them.
//
// Adding, inserting and removing items lays the list out at once. An item that changes
// its size later needs requestDoLayout() (laid out before the next frame is drawn, or
// before the next jump or drag) or forceDoLayout() (now).
//
// Horizontal placement follows the gravity: left edges at 0 (the default), centred,
// or right edges at the inner container's width. Items removed from the inner
// container by other means (removeFromParent) simply leave the list.
class ListView : public ScrollView {
  public:
    enum class Gravity { Left, CenterHorizontal, Right };

    ListView();
    ~ListView() override;

    static std::unique_ptr<ListView> create() { return std::make_unique<ListView>(); }

    template <class T>
    T* pushBackCustomItem(std::unique_ptr<T> item) {
        T* raw = item.get();
        insertItem(std::unique_ptr<Node>(std::move(item)), kEnd);
        return raw;
    }
    // index past the end appends.
    template <class T>
    T* insertCustomItem(std::unique_ptr<T> item, std::size_t index) {
        T* raw = item.get();
        insertItem(std::unique_ptr<Node>(std::move(item)), index);
        return raw;
    }
    // Removes the item (with cleanup; it is released at the end of the frame).
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();

    const std::vector<Node*>& getItems() const;
    // nullptr past the end.
    Node* getItem(std::size_t index) const;
    // -1 when node is not an item.
    std::ptrdiff_t getIndex(const Node* node) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }

    void requestDoLayout() { layoutDirty_ = true; }
    void forceDoLayout();

    void setContentSize(Size size) override;

  protected:
    void refreshLayout() override;

  private:
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

    void insertItem(std::unique_ptr<Node> item, std::size_t index);
    // Drops items that were released or moved out of the inner container.
    void prune() const;

    struct Item {
        Node* node;
        std::weak_ptr<const void> life;
    };
    mutable std::vector<Item> items_;
    mutable std::vector<Node*> itemNodes_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::Left;
    bool layoutDirty_ = false;
    bool inLayout_ = false;
};

}  // namespace engine::ui
