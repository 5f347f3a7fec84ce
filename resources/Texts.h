// Texts the program shows that are not part of a dialog resource.
#pragma once

namespace text {

constexpr char kAppCaption[] = "Pinboard Wall";
constexpr char kLoadErrorCaption[] = "画像展開エラー";

}  // namespace text
