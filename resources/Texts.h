// Texts the program shows that are not part of a dialog resource.
#pragma once

namespace text {

constexpr char kAppCaption[] = "Pinboard Wall";
constexpr char kLoadErrorCaption[] = "画像展開エラー";
// Range message of integer fields: the lowest and the highest allowed value.
constexpr char kIntegerRangeFormat[] = "%d から %d までの整数を入力してください。";

}  // namespace text
