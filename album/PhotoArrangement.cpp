/*
 * Gathers the panels in use, has LayOutToFill work out every place first, and moves panels only
 * once a layout has come back.
 */
#include "album/PhotoArrangement.h"

#include <vector>

#include "album/core/FillLayout.h"

bool ArrangeToFill(const PhotoSlots& slots, PhotoSize screen, int gap) {
    std::vector<CPhotoPanel*> panels;
    std::vector<FillPhoto> photos;
    for (const std::unique_ptr<CPhotoPanel>& panel : slots) {
        if (!panel || !panel->InUse()) continue;
        // Both lists grow together, so one index means the same panel in each.
        panels.push_back(panel.get());
        photos.push_back({panel->BaseSize(), panel->frameWidth});
    }
    const std::vector<FillPlace> places = LayOutToFill(photos, screen, gap);
    if (places.empty()) return false;
    for (size_t i = 0; i < places.size(); ++i) panels[i]->ShowAt(places[i].origin, places[i].picture);
    return true;
}
