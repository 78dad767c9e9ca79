#include "promo/Register.h"

#include "promo/AppPromoCanvas.h"

namespace cl {

void RegisterPromo() {
    AppPromoCanvas::RegisterStatics();
}

}  // namespace cl
