/*
 * Counts the folder's plug-in files first, so that the bar's length is known before the scan, then
 * lets the loader report into that same bar.
 */
#include "services/PluginLoadProgress.h"

#include "services/BarProgress.h"

namespace {

// The scan's positions, after the caller's own steps on the same bar.
class OffsetProgress : public Progress {
public:
    OffsetProgress(HWND bar, int offset) : bar_(bar), offset_(offset) {}
    // With 2 steps before and 5 files the bar runs 0..7, and the scan's position 3 shows as 5.
    void Range(int high) override { bar_.Range(high + offset_); }
    void Position(int position, int remainder) override { bar_.Position(position + offset_, remainder); }

private:
    BarProgress bar_;
    int offset_;
};

}  // namespace

// The members are initialised in the order they are declared: files_ is counted from folder_, so
// folder_ must stay declared before it.
CPluginLoadProgress::CPluginLoadProgress(const CSettingIO& settings, const char* text, HWND centreOver,
                                         int stepsBefore)
    : window_(text, centreOver),
      folder_(settings.ReadText(settings::kSpiFold)),
      stepsBefore_(stepsBefore),
      files_(CImageLoader::CountPluginFiles(folder_.c_str())) {
    SetBarRange(window_.Bar(), stepsBefore_ + files_);
    ShowStep(0);
}

void CPluginLoadProgress::ShowStep(int step) { SetBarPosition(window_.Bar(), step); }

int CPluginLoadProgress::Load(CImageLoader& loader) {
    OffsetProgress progress(window_.Bar(), stepsBefore_);
    return loader.ScanPlugins(folder_.c_str(), &progress);
}

void CPluginLoadProgress::ShowEnd() { ShowStep(stepsBefore_ + files_); }

void CPluginLoadProgress::Close() { window_.DestroyWindow(); }
