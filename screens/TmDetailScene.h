#pragma once

#include <memory>

#include "game/Common.h"

// The reply thread under a special tmeet (screen 14): the header, the footer and one
// row per record of the tmeet's detail thread, built for display only.
class TmDetailScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

  private:
    void addThreadRows();
};
