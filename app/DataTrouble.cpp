/*
 * Reports a game file that cannot be used, first on stderr and then, in a windowed run, in a
 * message box that asks for a reinstall and ends with the given message. The fault handler takes
 * the same path and afterwards asks the window loop to quit.
 */
#include "app/DataTrouble.h"

#include <cstdio>

#include "engine/render/MessageBox.h"
#include "engine/render/Window.h"
#include "game/DataFault.h"

namespace {
constexpr const char* kTitle = "Lumora";
}  // namespace

void showUnusableData(const std::string& message) {
    engine::showMessageBox(kTitle,
                           "ゲームのファイルが見つからないか、壊れているため、"
                           "Lumora を続けられません。\n"
                           "Lumora をインストールし直してください。\n\n" +
                               message);
}

void tellUnusableData(bool windowed, const std::string& message) {
    std::fprintf(stderr, "lumora: a file of the game cannot be used: %s\n", message.c_str());
    if (windowed) {
        showUnusableData(message);
    }
}

void installDataFaultHandler(bool windowed) {
    // windowed is captured by value because the handler runs after this function has returned.
    dataFault::setHandler([windowed](const dataFault::Fault& fault) {
        tellUnusableData(windowed, fault.reason);
        if (windowed) {
            engine::Window::requestQuit();
        }
    });
}
