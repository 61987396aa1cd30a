#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class GridLayoutGroup;
class RectTransform;
}  // namespace eng

namespace Veldrin::Interface {

// The base of the scrolling item grids: cells copied from a template on demand, named by their place,
// never destroyed while the window lives (a grid that shrinks switches its surplus cells off).
class FillScrollBox : public eng::Component {
    ENGINE_COMPONENT(FillScrollBox)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    eng::Ref<eng::GridLayoutGroup> _GridGroup;
    int itemCountFill = 10;
    int itemCountAll = 6;
    int itemCountLoad = 0;
    std::vector<eng::Ref<eng::GameObject>> childObject;

    // Sizes the content area for itemCountAll cells (plus otherElement places), switches the cells on
    // and off, and makes the missing ones.
    void FillItems(int otherElement);
    void ActivateChild();
    void AddNewPanelTemplate();

protected:
    // The grid's layout on the content area; null (and one log line) when the content has none.
    eng::GridLayoutGroup* grid();
    int columns();

private:
    bool gridMissingLogged_ = false;
};

}  // namespace Veldrin::Interface
