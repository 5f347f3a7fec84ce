/*
 * Spells numbered key names: prefix "ADD_FOLDER" with index 7 gives "ADD_FOLDER_07".
 */
#include "services/core/SettingsSchema.h"

#include <cstdio>

namespace settings {

std::string NumberedKeyName(const NumberedKeys& keys, int index) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d", keys.prefix, index);
    return name;
}

}  // namespace settings
