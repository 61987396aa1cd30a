#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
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
    // The cell component of created cell i, kept in `cells` once found; null past the created cells.
    template <class Cell>
    Cell* cellAt(std::map<int, eng::Ref<Cell>>& cells, int i) {
        eng::Ref<Cell>& cell = cells[i];
        if (!cell && i >= 0 && i < static_cast<int>(childObject.size()) && childObject[i]) {
            cell = eng::Ref<Cell>(childObject[i]->template GetComponent<Cell>());
        }
        return cell.get();
    }

    // The grid's layout on the content area; null (and one log line) when the content has none.
    eng::GridLayoutGroup* grid();
    int columns();

private:
    bool gridMissingLogged_ = false;
};

}  // namespace Veldrin::Interface
