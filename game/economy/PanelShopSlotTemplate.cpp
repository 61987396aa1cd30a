/*
 * Draws one shop entry on a card, runs its slide and fade animations, and carries out the purchase
 * when the card is clicked. SetTemplate is the centre: it stores the entry, picks a picture or a
 * model preview, sets price and buttons by currency, then lets CheckActive adjust the result by
 * the entry's conduct and saved purchase row. The switching methods wrap SetTemplate in tweens and
 * share _position, _fadedOut and _isActive, so StartPosition has to run before a card is moved.
 * ClickItem branches by currency: bank currencies are charged inside a save generation, real money
 * goes to the store, and a video grants its entry from a callback.
 */
#include "game/economy/PanelShopSlotTemplate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/animals/PetUIModel.h"
#include "game/core/Balance.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/WorldEvents.h"
#include "game/economy/EssencesBonusManager.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PurchaseTemplate.h"
#include "game/economy/ShopReward.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SavePurchases.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionReports.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyAppodeal.h"
#include "game/services/MyIAP.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopSlotTemplate, eng::Component,
                                "PanelShopSlotTemplate")

namespace Veldrin::Interface::Game::Shop {

namespace {

constexpr const char* kPreviewFolder = "prefab/NPC_UI/";
constexpr const char* kVideoPlacement = "Free_Template";
// How far a card travels while sliding out or in, in the rect's anchored units;
// SwitchWithAnimation makes it negative for Left.
constexpr float kSlide = 80;

// A null object is skipped, so a card may leave optional widgets unassigned and callers need no
// check of their own.
void setActive(eng::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    setActive(object.get(), on);
}

template <class T>
void setActive(const eng::Ref<T>& component, bool on) {
    if (component) {
        component->gameObject()->SetActive(on);
    }
}

// The object holding the widget: the timer box of the countdown, the description box of its text.
template <class T>
eng::GameObject* parentOf(const eng::Ref<T>& component) {
    // Null comes back both for an unset widget and for one without a parent; setActive takes
    // either result.
    if (!component) {
        return nullptr;
    }
    eng::Transform* parent = component->gameObject()->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void setText(const eng::Ref<eng::Text>& text, std::string value) {
    if (text) {
        text->setText(std::move(value));
    }
}

std::shared_ptr<eng::Sprite> currencyIcon(Currency currency) {
    // The path is built from the enumerator's own name, so a currency shown on a card needs a
    // sprite under that name in the icon folder.
    return eng::Resources::Load<eng::Sprite>("icon/" + std::string(eng::enumName(currency)));
}

// When the row's cool-down ends.
plat::DateTime coolDownEnd(const PurchaseTemplate& row, const ShopTemplate& entry) {
    // The entry's time counts as minutes: a row stamped 10:00 with a time of 30 ends its cool-down
    // at 10:30.
    return row.dateTime.addMinutes(entry.time);
}

PanelShop* window() {
    // Can be null, so callers test it before use.
    return PanelShop::Current();
}

}  // namespace

void PanelShopSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelShop", &PanelShopSlotTemplate::panelShop)
        .field("itemIconTemplateButton", &PanelShopSlotTemplate::itemIconTemplateButton)
        .field("textCurrencyAdd", &PanelShopSlotTemplate::textCurrencyAdd)
        .field("textCost", &PanelShopSlotTemplate::textCost)
        .field("imgCost", &PanelShopSlotTemplate::imgCost)
        .field("imgItem", &PanelShopSlotTemplate::imgItem)
        .field("imgCurrency", &PanelShopSlotTemplate::imgCurrency)
        .field("RawImageItem", &PanelShopSlotTemplate::RawImageItem)
        .field("BonusRibbon", &PanelShopSlotTemplate::BonusRibbon)
        .field("BonusText", &PanelShopSlotTemplate::BonusText)
        .field("TimerText", &PanelShopSlotTemplate::TimerText)
        .field("FreeText", &PanelShopSlotTemplate::FreeText)
        .field("DescriptionText", &PanelShopSlotTemplate::DescriptionText)
        .field("thisBtn", &PanelShopSlotTemplate::thisBtn)
        .field("bestPurchase", &PanelShopSlotTemplate::bestPurchase)
        .field("GroundBack", &PanelShopSlotTemplate::GroundBack)
        .field("CloudsBack", &PanelShopSlotTemplate::CloudsBack)
        .field("panelSnuck", &PanelShopSlotTemplate::panelSnuck)
        .method("ClickItem", &PanelShopSlotTemplate::ClickItem);
}

// StartPosition also calls this when the layout element is still unset, so each step first checks
// whether its field is already filled.
void PanelShopSlotTemplate::Start() {
    // The pages clone the card: a clone finds the tab it serves above it.
    if (!panelShop) {
        panelShop = gameObject()->GetComponentInParent<PanelShopGold>();
    }
    if (!_layoutElement) {
        _layoutElement = gameObject()->GetComponent<eng::LayoutElement>();
    }
    if (!_layoutElement) {
        _layoutElement = gameObject()->AddComponent<eng::LayoutElement>();
    }
}

void PanelShopSlotTemplate::OnDestroy() {
    // The countdown's callback holds a plain this pointer, so it has to be unsubscribed before the
    // card goes away.
    _timerDispose.Clear();
    _disposable.Clear();
}

// Fills the card for an entry; null hides it. Cards are reused, so ribbons and boxes left by the
// previous entry are reset before the new ones are chosen. The type decides name, currency icon
// and bonus, the currency decides price and button, and conduct has the last word through
// CheckActive.
void PanelShopSlotTemplate::SetTemplate(std::shared_ptr<ShopTemplate> entry) {
    if (!entry) {
        Hide();
        return;
    }
    // Stored before anything is drawn, because SetView hands template_ to CreateModel, and SetBtn
    // and CheckActive read it too.
    template_ = std::move(entry);
    const ShopTemplate& shown = *template_;
    // Switched on here, since Hide or an owned INVENTORY entry may have turned it off; CheckActive
    // can turn it off again at the end.
    gameObject()->SetActive(true);
    setActive(BonusRibbon, false);
    SetView(shown);
    setText(textCurrencyAdd, shown.properties.name);
    setActive(imgCurrency, true);
    setActive(panelSnuck, false);
    for (const auto& ribbon : bestPurchase) {
        setActive(ribbon, false);
    }
    if (shown.ribbon != ShopRibbon::NONE) {
        // NONE has no picture, so the list starts at the ribbon with value 1: that one lights
        // bestPurchase[0]. A ribbon beyond the end of the list shows nothing.
        const auto index = static_cast<std::size_t>(shown.ribbon) - 1;
        if (index < bestPurchase.size()) {
            setActive(bestPurchase[index], true);
        }
    }

    switch (shown.type) {
        case ShopItemType::SPECIAL:
            // Replaces the raw name written above with its localized text; the other types keep
            // the raw one.
            setText(textCurrencyAdd, Localization::GetText(shown.properties.name));
            setActive(imgCurrency, false);
            SetTimerActive(false);
            break;
        case ShopItemType::GOLD:
        case ShopItemType::SAPPHIRE: {
            const Currency bank = shown.type == ShopItemType::GOLD ? Currency::GOLD : Currency::SAPPHIRE;
            if (imgCurrency) {
                imgCurrency->setSprite(currencyIcon(bank));
            }
            SetTimerActive(false);
            const std::optional<float> bonus =
                CheckBonus(shown.type == ShopItemType::GOLD ? ShopCategory::GOLD : ShopCategory::SAPPHIRE);
            if (bonus && !shown.money.empty()) {
                setActive(BonusRibbon, true);
                // The bonus is a factor on the whole amount, so the part above 1 is the extra. A
                // factor of 1.25 on 50 gives 0.25 * 50 = 12.5, floored to a ribbon reading +12.
                const int extra = static_cast<int>(
                    std::floor((*bonus - 1) * static_cast<float>(shown.money.front().amount)));
                setText(BonusText, "+" + std::to_string(extra));
            }
            break;
        }
        default:
            break;
    }

    switch (shown.currency) {
        case Currency::GOLD:
        case Currency::SAPPHIRE:
            SetBtn(true, true);
            setActive(imgCost, true);
            if (imgCost) {
                imgCost->setSprite(currencyIcon(shown.currency));
            }
            // Truncated to a whole number in the same way as the price in ClickItem, so the figure
            // shown is the figure charged: 9.9 reads and costs 9.
            setText(textCost, std::to_string(static_cast<int>(shown.cost)));
            break;
        case Currency::REAL: {
            setActive(imgCost, false);
            const MyIAP& store = MyIAP::instance();
            // The store supplies the price text, so until it knows the product the card shows a
            // notice and its buttons stay off.
            if (store.GetProductIsInit(shown.name)) {
                setText(textCost, store.GetLocalizedPriceString(shown.name));
                SetBtn(true, true);
            } else {
                setText(textCost, Localization::GetText("#ShopNotWork"));
                SetBtn(false, true);
            }
            break;
        }
        case Currency::ADS:
            setActive(imgCost, true);
            if (imgCost) {
                imgCost->setSprite(currencyIcon(Currency::ADS));
            }
            setText(textCost, Localization::GetText("#Free"));
            SetBtn(true, true);
            break;
        case Currency::SNUCK:
            setActive(panelSnuck, true);
            break;
        default:
            break;
    }

    if (!shown.properties.text.empty()) {
        setText(DescriptionText, Localization::GetText(shown.properties.text));
        setActive(parentOf(DescriptionText), true);
    } else {
        // The whole box goes, not just the text, so that no empty frame is left from an earlier
        // entry.
        setActive(parentOf(DescriptionText), false);
    }
    // Has to come last: a running cool-down or a past purchase must override the button state and
    // price text that the currency switch has just set.
    CheckActive();
}

// Shows either the flat picture or the model's render with its backdrop, and turns the other one
// off. The backdrop is the parent of RawImageItem, so both have to be active for a model to be
// seen.
void PanelShopSlotTemplate::SetView(const ShopTemplate& entry) {
    eng::GameObject* backdrop = parentOf(RawImageItem);
    if (entry.properties.view == TypeView::MODEL) {
        setActive(imgItem, false);
        setActive(backdrop, true);
        if (eng::Image* back = backdrop ? backdrop->GetComponent<eng::Image>() : nullptr) {
            back->setSprite(entry.name == "dino_pteranodon" ? CloudsBack : GroundBack);
        }
        setActive(RawImageItem, true);
        CreateModel(template_);
        return;
    }
    setActive(RawImageItem, false);
    setActive(backdrop, false);
    if (imgItem) {
        std::shared_ptr<eng::Sprite> picture = entry.GetShopIcon();
        imgItem->setSprite(picture);
        // An entry without a picture hides the image object, as an image with no sprite would
        // otherwise still be drawn.
        imgItem->gameObject()->SetActive(picture != nullptr);
    }
}

// Previews are shared through the shop window's NpcPrefabs list. A preview already made for an
// entry of the same name is shown again; otherwise the model is loaded, created and added to the
// list. With no entry, window or raw image, nothing happens.
void PanelShopSlotTemplate::CreateModel(const std::shared_ptr<ShopTemplate>& entry) {
    PanelShop* shop = window();
    if (!entry || !shop || !RawImageItem) {
        return;
    }
    for (const auto& preview : shop->NpcPrefabs) {
        if (preview && preview->Template && preview->Template->name == entry->name) {
            preview->Show(*RawImageItem);
            _preview = preview;
            return;
        }
    }
    // An icon named "fox" gives "prefab/NPC_UI/foxShop", to which the quality suffix is added for
    // the first load.
    const std::string name = kPreviewFolder + entry->properties.icon + "Shop";
    std::shared_ptr<eng::Template> model =
        eng::Resources::Load<eng::Template>(name + QualityManager::prefixScene());
    // On low quality the model may exist without the suffix, so the plain name is tried as well.
    // Other qualities go straight to the warning.
    if (!model && QualityManager::isLow) {
        model = eng::Resources::Load<eng::Template>(name);
    }
    if (!model) {
        eng::Log::warning("shop card: no preview " + name + " for " + entry->name);
        return;
    }
    auto preview = std::make_shared<Veldrin::Interface::Game::Pet::PetUIModel>();
    // Counted from 1: the pet window's own model stands at 0.
    preview->Create(entry, *model, static_cast<int>(shop->NpcPrefabs.size()) + 1);
    preview->Show(*RawImageItem);
    _preview = preview;
    // Adding it also moves the next index on: with an empty list the first preview gets 1, the
    // next one 2.
    shop->NpcPrefabs.push_back(preview);
}

// Sets whether the card can buy, on both buttons. With animated, the card also fades to full or
// half alpha; without it the alpha is left alone, which HideAnimation needs.
void PanelShopSlotTemplate::SetBtn(bool value, bool animated) {
    if (!thisBtn) {
        thisBtn = gameObject()->GetComponent<eng::Button>();
    }
    if (thisBtn) {
        thisBtn->setInteractable(value);
    }
    // The picture buys too: it follows the card, so that a card cooling down or bought is not bought
    // through it, and the next entry shown on the card is.
    if (itemIconTemplateButton) {
        itemIconTemplateButton->setInteractable(value);
    }
    // For a TIMER entry this also shows or hides the timer box, to match value. CheckActive wants
    // the opposite, so it sets the box after calling here.
    if (template_ && template_->conduct == Conduct::TIMER) {
        setActive(parentOf(TimerText), value);
    }
    // slideIn reads this to decide whether the card may fade up to full alpha.
    _isActive = value;
    if (animated) {
        FadeSlot(value ? 1.0f : 0.5f, 0.3f, eng::Ease::Linear);
    }
}

void PanelShopSlotTemplate::SetTimerActive(bool active) {
    // The text object stays on and its parent alone decides whether the countdown is seen.
    setActive(TimerText, true);
    setActive(parentOf(TimerText), active);
    // Only the banks' free packs show the box.
    if (active && template_) {
        setText(FreeText, Localization::GetText("#Free" + std::string(eng::enumName(template_->type))));
    }
}

// Applies the entry's conduct on top of what SetTemplate set up. It runs again when a countdown
// ends and after a video, so every branch works from the current saved rows. STATIC leaves the
// card as it is.
void PanelShopSlotTemplate::CheckActive() {
    if (!template_) {
        return;
    }
    const ShopTemplate& entry = *template_;
    std::shared_ptr<Veldrin::Save::SavePurchases> rows = ParseObjects::instance().PurchasesSave();
    std::optional<PurchaseTemplate> row;
    if (rows) {
        for (const PurchaseTemplate& r : rows->Items) {
            if (r.name == entry.name) {
                // The first row with the entry's name counts. It is copied, so the code below does
                // not depend on the list.
                row = r;
                break;
            }
        }
    }
    switch (entry.conduct) {
        case Conduct::STATIC:
            break;
        case Conduct::TIMER:
            // Drops the countdown of an earlier call or entry, so two of them never write to the
            // same text.
            _timerDispose.Clear();
            if (!Veldrin::Save::SavePurchases::CanStamp(entry)) {
                // Its cool-down cannot be kept until the network clock answers.
                SetBtn(false, true);
                setActive(parentOf(TimerText), false);
            } else if (row && coolDownEnd(*row, entry) > MyNetworkTime::Instance().GetTimeUTC()) {
                SetBtn(false, true);
                // Must follow SetBtn, which has just hidden the box for a TIMER entry.
                setActive(parentOf(TimerText), true);
                // The callback owns this copy, so the end time stays fixed until CheckActive
                // subscribes again with a newer row.
                const PurchaseTemplate held = *row;
                eng::Observables::Interval(1, eng::TimeKind::Real)
                    .Subscribe([this, held](std::int64_t) { UpdateTimer(held); })
                    .AddTo(_timerDispose);
            } else {
                SetBtn(true, true);
                setActive(parentOf(TimerText), false);
            }
            break;
        case Conduct::INVENTORY:
            // Owning any one of the entry's items hides the whole card; otherwise it is shown
            // again.
            gameObject()->SetActive(!HasItem());
            setActive(parentOf(TimerText), false);
            break;
        case Conduct::PURCHASED:
            // Bought once, it sells no more; never bought, it sells as its currency says.
            if (row) {
                showPurchased();
            }
            break;
        case Conduct::DINO:
            if (HasDino()) {
                showPurchased();
            } else {
                gameObject()->SetActive(true);
            }
            setActive(parentOf(TimerText), false);
            break;
    }
}

// Changes the price text and the buttons without going through SetBtn, so neither the alpha nor
// _isActive changes. A bought card therefore still fades in fully when its currency case left it
// active.
void PanelShopSlotTemplate::showPurchased() {
    setText(textCost, Localization::GetText("#Purchased"));
    // Both buttons buy: neither may sell what the card reads as bought.
    if (itemIconTemplateButton) {
        itemIconTemplateButton->setInteractable(false);
    }
    if (thisBtn) {
        thisBtn->setInteractable(false);
    }
}

void PanelShopSlotTemplate::UpdateTimer(const PurchaseTemplate& row) {
    if (!template_) {
        _timerDispose.Clear();
        return;
    }
    const plat::TimeSpan remaining = coolDownEnd(row, *template_) - MyNetworkTime::Instance().GetTimeUTC();
    // Under one second the text would read 0, so the countdown stops and CheckActive decides
    // again. With half a second left it still finds the end ahead and subscribes a new countdown,
    // and a later tick opens the card.
    if (remaining.totalSeconds() < 1) {
        // The row passed in belongs to the callback being dropped here, so nothing after this line
        // may read it.
        _timerDispose.Clear();
        CheckActive();
        return;
    }
    setText(TimerText, TimerFormat(remaining));
}

// Leading parts that are zero are left out, but minutes stay once there are hours, so the places
// keep their meaning. 45 seconds gives "45", 750 gives 12 and 30, so "12:30", and 3600 gives
// "1:0:0".
std::string PanelShopSlotTemplate::TimerFormat(plat::TimeSpan span) {
    const auto total = static_cast<std::int64_t>(std::floor(span.totalSeconds()));
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total % 3600 / 60;
    const std::int64_t seconds = total % 60;
    std::string text;
    if (hours >= 1) {
        text += std::to_string(hours) + ":";
    }
    if (minutes > 0 || hours >= 1) {
        text += std::to_string(minutes) + ":";
    }
    return text + std::to_string(seconds);
}

std::optional<float> PanelShopSlotTemplate::CheckBonus(ShopCategory category) const {
    return PanelShopGold::CheckBonus(category);
}

// One matching item is enough. An entry that lists no items is never owned, so its card stays
// visible.
bool PanelShopSlotTemplate::HasItem() const {
    if (!template_) {
        return false;
    }
    const PlayerItemsColection& bag = MyPlayer::instance().items;
    return std::any_of(
        template_->items.begin(), template_->items.end(),
        [&](const ShopTemplateActionsItems& line) { return bag.GetItemWithName(line.name) != nullptr; });
}

// One tamed pet from the entry's list is enough; an empty list counts as not owned.
bool PanelShopSlotTemplate::HasDino() const {
    if (!template_) {
        return false;
    }
    const PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    return std::any_of(template_->pet.begin(), template_->pet.end(),
                       [&](const ShopTemplateActionsPet& line) { return pets.isTame(line.name); });
}

void PanelShopSlotTemplate::ClickItem() {
    if (!template_) {
        return;
    }
    // A shared copy keeps this entry alive and unchanged for the video callback, even if the card
    // shows another one by then.
    const std::shared_ptr<ShopTemplate> entry = template_;
    PanelShop* shop = window();
    if (shop) {
        shop->SelectedShopTemplate = entry;
    }
    namespace ActionReports = Veldrin::Incendent::ActionReports;
    using Veldrin::Incendent::ActionEntityWhereFromShop;
    switch (entry->currency) {
        case Currency::GOLD:
        case Currency::SAPPHIRE: {
            const Currency currency = entry->currency;
            const int price = static_cast<int>(entry->cost);
            // A balance that is too small opens the tab selling that currency and leaves before
            // anything is charged or reported. A balance equal to the price is enough.
            if (Balance::Get(currency) < static_cast<float>(price)) {
                if (shop) {
                    shop->SetSelectType(currency == Currency::GOLD ? ShopItemType::GOLD
                                                                   : ShopItemType::SAPPHIRE);
                }
                return;
            }
            const ShopTemplate granted = EssencesBonusManager::Instance().CheckForBonus(
                entry->items, entry->money, entry->pet, EssenceSourceEnum::shop);
            if (currency == Currency::SAPPHIRE) {
                MyAnalytics::BuyInapp(entry->name);
            }
            {
                // The price and the reward waiting for its claim commit together.
                Veldrin::SaveGeneration generation;
                // The queue is read back as it is on disk when the save fails: the price comes back.
                Veldrin::SaveGeneration::onClose([currency, price](bool committed) {
                    if (!committed) {
                        Balance::Add(currency, static_cast<float>(price));
                    }
                });
                // Charged after the close handler is registered, so a failed commit can undo it:
                // with 120 held and a price of 50, the balance drops to 70 and the handler brings
                // it back to 120.
                Balance::Add(currency, static_cast<float>(-price));
                ActionReports::Spend(currency, static_cast<float>(price),
                                     ActionReports::Named<ActionEntityWhereFromShop>(entry->name));
                // Hands over what CheckForBonus returned, not the entry's own lists, while the
                // purchase below is recorded under the entry itself.
                ShowReward(granted.items, granted.money, granted.pet, currency,
                           ActionEntityWhereFromShop(entry->name));
                PanelShopGold::RecordPurchase(*entry);
                // Called while the generation is still open, so the player's state is saved within
                // the same scope as the price and reward.
                MyPlayer::instance().SaveAllInGame();
            }
            if (currency == Currency::GOLD) {
                MyAnalytics::BuyInapp(entry->name);
            }
            break;
        }
        case Currency::REAL:
            if (panelShop) {
                // The tab handles the purchase when the card has one; a card outside a tab goes to
                // the store directly.
                panelShop->BuyItem(*entry);
            } else {
                MyIAP::SetPlace("Shop");
                MyIAP::instance().Buy(entry->name);
            }
            break;
        case Currency::ADS: {
            // Checked before the video starts, because a video watched now could not have its
            // cool-down recorded.
            if (!Veldrin::Save::SavePurchases::CanStamp(*entry)) {
                eng::Log::info("Shop: \"" + entry->name + "\" waits for network time to keep its cool-down");
                return;
            }
            // The video ends later, when this card may be gone, so the callback holds a reference
            // it can test. The reward does not depend on the card.
            eng::Ref<PanelShopSlotTemplate> self(this);
            Extention::OnShowAds(MyAppodeal::ShowRewardedVideo(kVideoPlacement), [self, entry](bool shown) {
                if (!shown) {
                    WorldEvents::VideoNotLoad("Free_" + entry->name);
                    return;
                }
                PanelShop* current = PanelShop::Current();
                if (current) {
                    current->AdsCategory = "Bank";
                    current->ShopCategory.clear();
                }
                if (PanelInteraction* hud = PanelInteraction::instance()) {
                    hud->UpdateIndicator();
                }
                // The row has to be stamped before CheckActive below, which reads it to start the
                // cool-down.
                if (std::shared_ptr<Veldrin::Save::SavePurchases> rows =
                        ParseObjects::instance().PurchasesSave()) {
                    (void)rows->AddPurchase(*entry);
                }
                // A card that has moved on to another entry already reflects that entry's state,
                // so it is left alone.
                if (self && self->template_ == entry) {
                    self->CheckActive();
                }
                // The grant is of the entry whose video this was, not whatever is selected by now.
                if (current) {
                    current->OnAdsShow(entry);
                }
            });
            // Leaves before the selection reports below, which cover the bank currencies and real
            // money.
            return;
        }
        default:
            break;
    }
    if (entry->type == ShopItemType::SPECIAL) {
        MyAnalytics::SelectOffer(entry->name);
    } else {
        MyAnalytics::SelectInapp(entry->name);
    }
}

// Records the card's resting place in _position. The parent's layout is forced first, so that an
// offset left by a slide is not taken for the resting place.
void PanelShopSlotTemplate::StartPosition() {
    // A hidden row has no layout to take a place from (the pages hide theirs as the menu closes).
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    if (!_layoutElement) {
        Start();
    }
    // The layout runs only when something changes, so a card slides within it, and its resting place is
    // read fresh each time: the row's layout puts every card there, one mid-slide included.
    if (eng::Transform* parent = gameObject()->transform()->parent()) {
        if (auto* parentRect = parent->gameObject()->GetComponent<eng::RectTransform>()) {
            eng::LayoutRebuilder::ForceRebuildLayoutImmediate(parentRect);
        }
    }
    _position = restingPlace();
    // Tells SwitchWithAnimation and the delayed step in HideAnimation that _position holds a
    // measured place.
    _isInit = true;
}

eng::Vector3 PanelShopSlotTemplate::restingPlace() const {
    // A card moves by its rect: its Transform does not move what is drawn.
    if (const auto* rect = gameObject()->GetComponent<eng::RectTransform>()) {
        const eng::Vector2 at = rect->anchoredPosition();
        return {at.x, at.y, 0};
    }
    return gameObject()->transform()->position();
}

// Moves the card sideways and takes the height from _position, so StartPosition must have measured
// it first.
void PanelShopSlotTemplate::placeAt(float x) {
    if (auto* rect = gameObject()->GetComponent<eng::RectTransform>()) {
        rect->setAnchoredPosition({x, _position.y});
    }
}

// Slides the old entry out while fading it, then lets slideIn bring in the new one. For Left with
// a resting x of 200, the offset is -80: the card leaves towards 120, jumps to 280 and comes back
// to 200, so both halves move left.
void PanelShopSlotTemplate::SwitchWithAnimation(std::shared_ptr<ShopTemplate> entry, eng::RectTransform*,
                                                ScrollDirection direction) {
    StartPosition();
    // Cancels the delayed placing from HideAnimation, which would otherwise pull the card back in
    // the middle of the slide.
    _disposable.Clear();
    auto* rect = gameObject()->GetComponent<eng::RectTransform>();
    if (!_isInit || !rect) {
        SetTemplate(std::move(entry));  // hidden: nothing to slide
        return;
    }
    const float offset = direction == ScrollDirection::Left ? -kSlide : kSlide;
    // Stops a slide still running, as two moves would compete for the same position.
    eng::Tweens::Kill(*rect);
    if (_fadedOut) {
        // Nothing shows to slide away (the shop has just opened): the new entry comes in at once.
        slideIn(std::move(entry), offset);
        return;
    }
    FadeSlot(0, 0.15f, eng::Ease::Linear);
    const eng::Vector2 now = rect->anchoredPosition();
    eng::Ref<PanelShopSlotTemplate> self(this);
    eng::UiTweens::AnchorMove(*rect, {now.x + offset, now.y}, 0.15f)
        .SetEase(eng::Ease::InSine)
        .SetUpdate(eng::TimeKind::Real)
        .OnComplete([self, entry, offset] {
            if (self) {
                self->slideIn(entry, offset);
            }
        });
}

// Second half of a switch. It expects a card with a RectTransform, which SwitchWithAnimation has
// checked.
void PanelShopSlotTemplate::slideIn(std::shared_ptr<ShopTemplate> entry, float offset) {
    auto* rect = gameObject()->GetComponent<eng::RectTransform>();
    // Read again: the row's other cards may have come in since the slide began.
    StartPosition();
    const eng::Vector3 rest = _position;
    // Subtracting the offset starts the card on the side opposite to where the old entry left.
    placeAt(rest.x - offset);
    eng::EaseCurve curve;
    curve.ease = eng::Ease::OutElastic;
    curve.amplitude = 4;
    curve.period = 1;
    eng::UiTweens::AnchorMove(*rect, {rest.x, rest.y}, 0.3f).SetEase(curve).SetUpdate(eng::TimeKind::Real);
    SetTemplate(std::move(entry));
    // SetBtn starts its own fade inside SetTemplate, but a currency case such as SNUCK does not
    // call it, so an active card is faded in here. A card that is off keeps its half alpha.
    if (_isActive) {
        FadeSlot(1, 0.3f, eng::Ease::Linear);
    }
}

void PanelShopSlotTemplate::SetTemplateHidden(std::shared_ptr<ShopTemplate> entry) {
    SetTemplate(std::move(entry));
    // Comes after SetTemplate so that it replaces the fades started there. It also sets _fadedOut,
    // so the next switch brings its entry in without sliding this one away.
    FadeSlot(0, 0, eng::Ease::Linear);
}

void PanelShopSlotTemplate::HideAnimation(ScrollDirection) {
    StartPosition();
    FadeSlot(0, 0.1f, eng::Ease::Linear);
    // Not animated: a fade to half alpha would replace the fade to zero started just above.
    SetBtn(false, false);
    _disposable.Clear();
    eng::Ref<PanelShopSlotTemplate> self(this);
    // Half a second is longer than the 0.1 fade and than a full slide of 0.15 + 0.3 = 0.45, so the
    // card is put back in place after those have run.
    eng::Observables::Timer(0.5f, eng::TimeKind::Real)
        .Subscribe([self](std::int64_t) {
            if (self && self->_isInit) {
                self->placeAt(self->_position.x);
            }
        })
        .AddTo(_disposable);
    setActive(RawImageItem, false);
}

void PanelShopSlotTemplate::Hide() {
    if (imgItem) {
        imgItem->setSprite(nullptr);
    }
    _timerDispose.Clear();
    // A hidden card has nothing to slide away, so its next entry comes in directly.
    _fadedOut = true;
    gameObject()->SetActive(false);
}

// Fades every graphic under the card, inactive ones included, so that a widget switched on later
// matches the rest. The earlier fade on each graphic is stopped first, which means the latest call
// wins.
void PanelShopSlotTemplate::FadeSlot(float alpha, float seconds, eng::Ease ease) {
    _fadedOut = alpha <= 0;
    for (eng::Graphic* graphic : gameObject()->GetComponentsInChildren<eng::Graphic>(true)) {
        eng::Tweens::Kill(*graphic);
        eng::UiTweens::Fade(*graphic, alpha, seconds).SetEase(ease).SetUpdate(eng::TimeKind::Real);
    }
}

}  // namespace Veldrin::Interface::Game::Shop
