#pragma once
// PurchaseCatalog: one product of the purchase catalogue; `price` is the display price, and
// `priceAmount` the amount in `priceCurrencyCode`.
#include <string>

namespace NimboFramework {

struct PurchaseCatalog {
  std::string productID;
  std::string title;
  std::string description;
  std::string price;
  float priceAmount = 0;
  std::string priceCurrencyCode;

  template <class V>
  void VisitFields(V& v) {
    v("productID", productID);
    v("title", title);
    v("description", description);
    v("price", price);
    v("priceAmount", priceAmount);
    v("priceCurrencyCode", priceCurrencyCode);
  }
  bool operator==(const PurchaseCatalog&) const = default;
};

}  // namespace NimboFramework
