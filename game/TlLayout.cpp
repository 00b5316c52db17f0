#include "game/TlLayout.h"

TlLayout::~TlLayout() = default;

std::unique_ptr<TlLayout> TlLayout::create() {
    auto layout = std::make_unique<TlLayout>();
    if (!layout->init()) {
        return nullptr;
    }
    return layout;
}

bool TlLayout::init() {
    // The panel is fully set up by its constructor.
    return true;
}
