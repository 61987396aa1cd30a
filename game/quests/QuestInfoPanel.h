#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace Veldrin::Incendent {

class Incendent;

// The quest detail panel. Its contents come with the quest windows; the engine opens it on a quest
// and closes it.
class QuestInfoPanel : public eng::Component {
    ENGINE_COMPONENT(QuestInfoPanel)
public:
    static void reflect(eng::Reflector& r);

    // The quest shown; null while none is.
    std::shared_ptr<Incendent> incendent;

    void Show(std::shared_ptr<Incendent> quest);
    void Hide();
};

}  // namespace Veldrin::Incendent
