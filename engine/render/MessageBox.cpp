/*
 * Builds a modal SDL warning box from a list of button labels and turns SDL's answer into an index
 * into that list.
 */
#include "engine/render/MessageBox.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

bool showMessageBox(const std::string& title, const std::string& text) {
    return askMessageBox(title, text, {"OK"}) == 0;
}

int askMessageBox(const std::string& title, const std::string& text,
                  const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // With a single button both flags land on it, so Return and Escape alike answer 0.
        if (i + 1 == buttons.size())
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The index doubles as SDL's button id, so the id SDL reports back needs no lookup.
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = kMessageBoxClosed;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        logWarning("MessageBox", "cannot show \"%s\": %s", title.c_str(), SDL_GetError());
        return kMessageBoxNotShown;
    }
    return pressed < 0 ? kMessageBoxClosed : pressed;
}

}  // namespace engine
