#pragma once

#include <memory>
#include <string>

#include "engine/ui/Layout.h"

// A row of a tmeet list: a panel that also remembers the packed record it shows, so that
// lists can sort rows by post time and stack them by height.
class TlLayout : public engine::ui::Layout {
  public:
    ~TlLayout() override;

    // A new row, or nullptr when init fails.
    static std::unique_ptr<TlLayout> create();
    // Runs the panel's own initialisation only.
    virtual bool init();

    std::string entry;  // the packed record the row was built from
    int charaId = 0;    // after the cell's substitutions (0: the player, a mob id for mobs)
    int classId = 0;
    int branchId = 0;
    int tmeetIndex = 0;
    int postSeconds = 0;
    bool hasPicture = false;
    float cellHeight = 0;  // the row's final height
};
