// The layout editor's twenty photo slots, numbered 0 to 19. Every slot holds
// a panel object for the editor's lifetime; a slot is in use while its
// panel's path is not empty, and the lowest free slot takes the next photo.
#pragma once

#include <array>
#include <memory>

#include "album/PhotoPanel.h"

constexpr int kPhotoSlots = 20;

using PhotoSlots = std::array<std::unique_ptr<CPhotoPanel>, kPhotoSlots>;
