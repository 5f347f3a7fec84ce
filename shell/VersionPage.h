// The settings sheet's version page (dialog 105): the program's version from
// its version resource, the linked libraries' versions and the maker's home page.
#pragma once

#include <string>

#include "framework/PropertySheet.h"
#include "services/core/SettingsSchema.h"
#include "services/SettingIO.h"

// The running executable's file version from its version resource, "1.2.3.0";
// empty when it has none.
std::string ProgramFileVersion();

class CVersionPage : public CPropertyPage {
public:
    CVersionPage();

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void OpenHomePage();

    CSettingIO settings_;
};
