/*
 * Holds the constant table that ties each mode command to its mode, tip and failure message, and
 * answers lookups in it. Callers get pointers into that static table, which stay valid for the
 * whole run and must not be freed.
 */
#include "shell/core/ModeTable.h"

#include <iterator>

namespace {

constexpr char kChangerWorkTip[] = "PinboardWall【壁紙チェンジャー処理中】";

// Rows without a last value get ChangerOperation::Next from the struct's default. Several commands
// share Mode::ChangerWork, so a mode alone does not identify a row.
constexpr ModeCommand kModeCommands[] = {
    {32782, Mode::AlbumCreation, "PinboardWall【アルバム作成中】", "アルバム作成画面の展開に失敗しました。"},
    {32781, Mode::AlbumList, "PinboardWall【アルバム閲覧中】", nullptr},
    {32799, Mode::Direct, "PinboardWall【壁紙ダイレクト起動中】", nullptr},
    {32823, Mode::Calendar, "PinboardWall【カレンダー作成中】", "rudovudaの起動に失敗しました。"},
    {32862, Mode::IconColours, "PinboardWall【アイコン透過設定中】", nullptr},
    {32772, Mode::Version, "PinboardWall【Version情報表示中】", nullptr},
    {32789, Mode::Settings, "PinboardWall【環境設定中】", nullptr},
    {32865, Mode::ChangerWork, "PinboardWall【壁紙チェンジャー設定中】", nullptr, ChangerOperation::Settings},
    {32866, Mode::ChangerWork, kChangerWorkTip, nullptr, ChangerOperation::Next},
    {32867, Mode::ChangerWork, kChangerWorkTip, nullptr, ChangerOperation::Previous},
    {32868, Mode::ChangerWork, kChangerWorkTip, nullptr, ChangerOperation::Random},
    {32869, Mode::ChangerWork, kChangerWorkTip, nullptr, ChangerOperation::RebuildList},
    {kTimedChangeCommand, Mode::ChangerWork, kChangerWorkTip, nullptr, ChangerOperation::Next},
};

}  // namespace

const ModeCommand* ModeCommands(std::size_t& count) {
    count = std::size(kModeCommands);
    return kModeCommands;
}

const ModeCommand* FindModeCommand(int command) {
    // The timed change is found like a menu command, through its own row with number -1.
    for (const ModeCommand& entry : kModeCommands)
        if (entry.command == command) return &entry;
    return nullptr;
}

bool ModeFlags::IsIdle() const {
    for (bool on : set_)
        if (on) return false;
    return true;
}
