/*
 * Builds page objects for the quests of each group and shows one page at a time. Show builds the
 * pages first and then forces a PageIndex notification, because that subscription reads
 * QuestPagesList to switch pages and to work out StartPage and EndPage, which in turn enable or
 * disable the two buttons. A button click only moves PageIndex, so a page change runs through the
 * same subscription. Hide destroys the pages and empties the list.
 */
#include "game/devtools/PanelQuestAdmin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/ParseObjects.h"
#include "game/devtools/AdminQuestContainer.h"
#include "game/persistence/SaveController.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"

ENGINE_REGISTER_COMPONENT(PanelQuestAdmin, eng::Component)

using Veldrin::Incendent::Incendent;
using Veldrin::Incendent::IncendentChecker;

void PanelQuestAdmin::reflect(eng::Reflector& r) {
    r.field("QuestAdminPrefab", &PanelQuestAdmin::QuestAdminPrefab)
        .field("QuestContainerPrefab", &PanelQuestAdmin::QuestContainerPrefab)
        .field("PageNumText", &PanelQuestAdmin::PageNumText)
        .field("PrevButton", &PanelQuestAdmin::PrevButton)
        .field("NextButton", &PanelQuestAdmin::NextButton)
        .field("PagesContainer", &PanelQuestAdmin::PagesContainer)
        .method("Show", &PanelQuestAdmin::Show)
        .method("Hide", &PanelQuestAdmin::Hide)
        .method("PrevBtnClick", &PanelQuestAdmin::PrevBtnClick)
        .method("NextBtnClick", &PanelQuestAdmin::NextBtnClick);
}

void PanelQuestAdmin::Awake() {
    PageIndex
        .Subscribe([this](int index) {
            StartPage.setValue(index <= 0);
            // The index counts from 0: with three pages the last is index 2, as 3 == 2 + 1.
            EndPage.setValue(static_cast<int>(QuestPagesList.size()) == index + 1);
            paging(index);
        })
        .AddTo(this);
    StartPage
        .Subscribe([this](bool start) {
            if (PrevButton) {
                PrevButton->setInteractable(!start);
            }
        })
        .AddTo(this);
    EndPage
        .Subscribe([this](bool end) {
            if (NextButton) {
                NextButton->setInteractable(!end);
            }
        })
        .AddTo(this);
}

void PanelQuestAdmin::Show() {
    gameObject()->SetActive(true);
    UpdateQuest();
    // The pages are new even when the index is already 0, so the notification is forced. It must
    // follow UpdateQuest, since the subscription reads the page list.
    PageIndex.SetValueAndForceNotify(0);
    StartPage.SetValueAndForceNotify(true);
}

void PanelQuestAdmin::Hide() {
    gameObject()->SetActive(false);
    for (auto it = QuestPagesList.rbegin(); it != QuestPagesList.rend(); ++it) {
        if (*it) {
            eng::Destroy(it->get());
        }
    }
    QuestPagesList.clear();
}

void PanelQuestAdmin::PrevBtnClick() {
    // Not clamped here: at index 0 the StartPage subscription has already made the button
    // non-interactable.
    PageIndex.setValue(PageIndex.value() - 1);
}

void PanelQuestAdmin::NextBtnClick() {
    PageIndex.setValue(PageIndex.value() + 1);
}

// Goes over the group twice with the same test, so each entry lands in exactly one part. For A, B,
// C with only C completed the result is C, A, B. Without slot lists the test fails for every
// entry, which leaves definition order; null entries go to the second part.
std::vector<std::shared_ptr<Incendent>> PanelQuestAdmin::Ordered(
    const std::vector<std::shared_ptr<Incendent>>& group) {
    std::optional<IncendentChecker::SlotLists> lists = IncendentChecker::CurrentSlotLists();
    auto held = [&](const std::shared_ptr<Incendent>& incident) {
        if (!incident || !lists) {
            return false;
        }
        for (const auto* list : {&lists->started, &lists->completed}) {
            for (const auto& entry : *list) {
                // Compared by name, so a slot's entry matches even when it is a different object
                // from the definition.
                if (entry && entry->Name == incident->Name) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<std::shared_ptr<Incendent>> ordered;
    for (const std::shared_ptr<Incendent>& incident : group) {
        if (held(incident)) {
            ordered.push_back(incident);
        }
    }
    for (const std::shared_ptr<Incendent>& incident : group) {
        if (!held(incident)) {
            ordered.push_back(incident);
        }
    }
    return ordered;
}

void PanelQuestAdmin::UpdateQuest() {
    const int slot = SaveController::CurrentSlot();
    if (slot < 0 || slot >= SaveController::kSlotCount) {
        return;
    }
    QuestPagesList.clear();
    std::shared_ptr<Veldrin::Incendent::IncendentConfigCollection> definitions =
        ParseObjects::instance().incendent();
    if (!definitions) {
        return;
    }
    for (const Veldrin::Incendent::IncendentList& group : definitions->Incindents) {
        const std::vector<std::shared_ptr<Incendent>> incidents = Ordered(group.Incindents);
        // The a == 0 case gives an empty group one page too. With 29 rows to a page, 29 quests
        // stop after one page, while 60 give three, for a = 0, 1 and 2.
        for (int a = 0; a == 0 || a * AdminQuestContainer::kPageSize < static_cast<int>(incidents.size());
             ++a) {
            eng::GameObject* page = eng::Instantiate(QuestContainerPrefab, PagesContainer.get());
            if (!page) {
                // A page that cannot be made ends the whole build; those already listed stay.
                return;
            }
            // Named before it is added and counted across all groups, so the number equals the
            // page's PageIndex, while a restarts at 0 in each group.
            page->setName("Page " + std::to_string(QuestPagesList.size()));
            QuestPagesList.emplace_back(page);
            if (auto* container = page->GetComponent<AdminQuestContainer>()) {
                container->UpdateQuest(QuestAdminPrefab, incidents, a);
            }
        }
    }
}

void PanelQuestAdmin::paging(int index) {
    if (QuestPagesList.empty()) {
        return;
    }
    // Every page is switched off first, so at most one is on afterwards; an index outside the list
    // leaves none on.
    for (const eng::Ref<eng::GameObject>& page : QuestPagesList) {
        if (page) {
            page->SetActive(false);
        }
    }
    if (index >= 0 && index < static_cast<int>(QuestPagesList.size()) && QuestPagesList[index]) {
        QuestPagesList[static_cast<std::size_t>(index)]->SetActive(true);
    }
    if (PageNumText) {
        PageNumText->setText(std::to_string(index));
    }
}
