// Reads "DefaultData"/"Probe" through the settings store and exits with it,
// so a test can tell which PinWall.ini a copy of this program reads.
#include "services/SettingIO.h"

int main() { return CSettingIO().ReadInt(settings::kDefaultData, "Probe", -1); }
