/*
 * Binds the concrete sale classes to the names that mark them in XML, finds a sale's name from its
 * runtime type, and sorts shop categories into the tabs a sale can concern.
 */
#include "game/economy/Sale.h"

#include <typeindex>

namespace Veldrin::Interface::Game::Sales {

std::string Sale::KindName() const {
    RegisterXmlKinds();
    // Sale is polymorphic, so typeid gives the derived class; a plain Sale is not registered and
    // gets the fallback.
    const auto* kind = plat::XmlPolymorphic<Sale>::find(typeid(*this));
    return kind ? kind->name : "sale";
}

void Sale::RegisterXmlKinds() {
    // The static's initialiser runs once, so repeated calls add nothing twice.
    static const bool registered = [] {
        plat::XmlPolymorphic<Sale>::add<GroupDiscountGoodSale>(GroupDiscountGoodSale::xmlType);
        plat::XmlPolymorphic<Sale>::add<GroupBonusGoodSale>(GroupBonusGoodSale::xmlType);
        plat::XmlPolymorphic<Sale>::add<CategoryDiscountSale>(CategoryDiscountSale::xmlType);
        plat::XmlPolymorphic<Sale>::add<CategoryBonusSale>(CategoryBonusSale::xmlType);
        return true;
    }();
    (void)registered;
}

SaleType SaleTypeOf(ShopCategory category) {
    switch (category) {
        case ShopCategory::GOLD:
            return SaleType::Gold;
        case ShopCategory::SAPPHIRE:
            return SaleType::Egg;
        default:
            return SaleType::Item;
    }
}

}  // namespace Veldrin::Interface::Game::Sales
