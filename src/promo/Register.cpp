/*
 * Registers the shared statics of the promotion canvas, button and anchor in one call.
 */
#include "promo/Register.h"

#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoTransform.h"

namespace cl {

void RegisterPromo() {
    AppPromoCanvas::RegisterStatics();
    AppPromoButton::RegisterStatics();
    AppPromoTransform::RegisterStatics();
}

}  // namespace cl
